/*
 * Qt Test cases that drive the data module returned by DM() against a fresh TestDatabase built
 * inside each slot. They cover document numbering, stock rows with their ledger rows, number
 * validation, exact summing, saves retried on a taken number, a caller's transaction, and the
 * combo-box models. Assertions read t.db() directly to see what the DM() calls wrote. The shown()
 * helper flattens a model so its texts or its Qt::UserRole IDs can be compared as lists.
 */
#include "TestDatabase.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"
#include "data/NumberedSave.h"
#include "data/PreciseSum.h"
#include "data/TfrmDM.h"

#include <cmath>
#include <limits>

#include <QStandardItemModel>
#include <QtTest>

class TestServices : public QObject {
    Q_OBJECT

    static QStringList shown(QStandardItemModel* m, int role = Qt::DisplayRole) {
        // Reads only column 0 through item(i); the role picks either the shown text or the ID kept
        // under Qt::UserRole, and lookups compares both.
        QStringList out;
        for (int i = 0; i < m->rowCount(); ++i)
            out << m->item(i)->data(role).toString();
        return out;
    }

private slots:
    // Numbers are the working date as yyMMdd followed by the day's count plus one, padded to four
    // digits: with no rows, 2024-04-19 gives 2404190001.
    void numbering() {
        TestDatabase t("2024-04-19");
        TfrmDM& dm = DM();
        QCOMPARE(dm.NewNum("UIn_CG"), QStringLiteral("2404190001"));
        // Deleted rows count; rows of another working date do not, whatever
        // their document date.
        dm.myESQL("INSERT INTO UIn_CG(theNum, theDate, myDate, theDel) VALUES('2404190001', ?, ?, 1)",
                  {"2024-04-19", "2024-01-01"});
        // This row has theDate 2024-04-18, so it is not counted, while the deleted row above has
        // theDate 2024-04-19 and is counted; the column matched against the working date is
        // theDate, not myDate.
        dm.myESQL("INSERT INTO UIn_CG(theNum, theDate, myDate, theDel) VALUES('x', ?, ?, 0)",
                  {"2024-04-18", "2024-04-19"});
        // One counted row gives 0002, and each table keeps its own count, so UOut_LY and UArticle
        // still start at 0001.
        QCOMPARE(dm.NewNum("UIn_CG"), QStringLiteral("2404190002"));
        QCOMPARE(dm.NewNum("UOut_LY"), QStringLiteral("2404190001"));
        QCOMPARE(dm.NewNum("UArticle"), QStringLiteral("2404190001"));

        // The 10000th keeps all five digits.
        Transaction tx(t.db());
        // The 9998 rows are inserted inside one transaction and committed before NewNum counts
        // them, so the next number is 9998 + 1 = 9999.
        for (int i = 0; i < 9998; ++i)
            dm.myESQL("INSERT INTO UDB(theDate) VALUES('2024-04-19')");
        tx.commit();
        QCOMPARE(dm.NewNum("UDB"), QStringLiteral("2404199999"));
        // Once there are 9999 rows, the next number is 10000, which overflows the four-digit
        // padding and makes the number eleven characters long.
        dm.myESQL("INSERT INTO UDB(theDate) VALUES('2024-04-19')");
        QCOMPARE(dm.NewNum("UDB"), QStringLiteral("24041910000"));

        // Only our own tables can be numbered.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.NewNum("SUser; DROP TABLE SUser"));
    }

    // An empty start means no UWare row is inserted. Quantities are text because SaveWare and
    // myRetKCCount take and return strings, and 0.1 + 0.2 must come back as exactly "0.3".
    void stockAndLedger_data() {
        QTest::addColumn<QString>("start"); // empty: no stock row
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("after");
        QTest::newRow("missing row created") << "" << "5" << "5";
        QTest::newRow("missing row, negative") << "" << "-3" << "-3";
        QTest::newRow("added") << "10" << "2.5" << "12.5";
        QTest::newRow("taken") << "10" << "-10" << "0";
        QTest::newRow("no float noise") << "0.1" << "0.2" << "0.3";
    }
    // SaveWare adds change to the stock of item 7 in warehouse 1 and creates the row when it is
    // missing. mySaveUWList then writes a ledger row whose KCCount copies the stock at that
    // moment, and whose UName and theDate are the seeded administrator and the test's working
    // date.
    void stockAndLedger() {
        QFETCH(QString, start);
        QFETCH(QString, change);
        QFETCH(QString, after);
        TestDatabase t;
        TfrmDM& dm = DM();
        if (!start.isEmpty())
            dm.myESQL("INSERT INTO UWare(AID, SID, WCount) VALUES(7, 1, ?)", {start.toDouble()});
        dm.SaveWare("7", change, "1");
        // However the row started, exactly one stock row exists afterwards.
        QCOMPARE(dm.myRetCount("select ID from UWare where AID=7"), 1);
        QCOMPARE(dm.myRetKCCount("1", "7"), after);
        dm.mySaveUWList("采购入库", "2404190001", "1", "7", change, "0");
        RowSet row = t.db().query("select * from UWList");
        QCOMPARE(row.text("KCCount"), after); // the stock after the change
        QCOMPARE(row.text("theType"), QStringLiteral("采购入库"));
        QCOMPARE(row.text("UName"), QStringLiteral("系统管理员"));
        QCOMPARE(row.text("theDate"), QStringLiteral("2024-04-19"));
    }

    void emptyArgumentsAndMissingRows() {
        TestDatabase t;
        TfrmDM& dm = DM();
        // An empty item, quantity or warehouse makes SaveWare return without writing or throwing,
        // whereas a quantity that is not a number throws.
        dm.SaveWare("", "5", "1");
        dm.SaveWare("7", "", "1");
        dm.SaveWare("7", "5", "");
        QCOMPARE(dm.myRetCount("select ID from UWare"), 0);
        QCOMPARE(dm.myRetKCCount("1", "7"), QStringLiteral("0"));
        // A ledger row where the item has no stock row records 0.
        dm.mySaveUWList("库存调整", "", "1", "7", "0", "1");
        QCOMPARE(t.db().scalar("select KCCount from UWList").toDouble(), 0.0);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.SaveWare("7", "abc", "1"));

        // myRetAF builds a file name from the item ID and the FType of its UAFiles row, and
        // returns an empty string when there is no such row.
        QCOMPARE(dm.myRetAF("7"), QString());
        dm.myESQL("INSERT INTO UAFiles(AID, FType, FSize) VALUES(7, 'pdf', 10)");
        QCOMPARE(dm.myRetAF("7"), QStringLiteral("7.pdf"));
    }

    void oneStockRowPerItemAndWarehouse() {
        TestDatabase t;
        TfrmDM& dm = DM();
        // The numeric overloads add into one row per AID and SID: 1 + 2 gives 3 in warehouse 1,
        // while warehouse 2 gets its own row with 5.
        dm.SaveWare(qint64(8), 1.0, qint64(1));
        dm.SaveWare(qint64(8), 2.0, qint64(1));
        dm.SaveWare(qint64(8), 5.0, qint64(2));
        QCOMPARE(dm.myRetCount("select ID from UWare where AID=8 and SID=1"), 1);
        QCOMPARE(dm.stockOnHand(1, 8), 3.0);
        QCOMPARE(dm.stockOnHand(2, 8), 5.0);
        // The schema itself refuses a second row.
        try {
            dm.myESQL("INSERT INTO UWare(AID, SID, WCount) VALUES(8, 1, 4)");
            QFAIL("a second stock row must be refused");
        } catch (const DatabaseError& e) {
            QVERIFY(e.isUniqueViolation());
        }
        // The refused insert leaves the earlier total of 3 untouched.
        QCOMPARE(dm.myRetKCCount("1", "8"), QStringLiteral("3"));
        // An empty stock takes the next movement as 0 would.
        dm.myESQL("INSERT INTO UWare(AID, SID, WCount) VALUES(9, 1, NULL)");
        dm.SaveWare("9", "5", "1");
        QCOMPARE(dm.myRetKCCount("1", "9"), QStringLiteral("5"));
    }

    void ledgerKeepsTheExactStock() {
        TestDatabase t;
        TfrmDM& dm = DM();
        // The comparison with 1.23456789 is exact, so any rounding on the way from the double
        // overloads into KCCount would fail it.
        dm.SaveWare(qint64(7), 1.23456789, qint64(1));
        dm.mySaveUWList("采购入库", "2404190001", 1, 7, 1.23456789, 0.0);
        QCOMPARE(t.db().scalar("select KCCount from UWList").toDouble(), 1.23456789);
    }

    void onlyFiniteNumbersAreStored_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("nan") << "nan";
        QTest::newRow("inf") << "inf";
        QTest::newRow("-inf") << "-Infinity";
        QTest::newRow("too large") << "1e999";
        QTest::newRow("word") << "abc";
    }
    // Every text must be refused both by finiteNumber and by the two writers, whose messages name
    // the field being checked. Afterwards the stock is still 10 and UWList is empty, so a refused
    // call writes nothing.
    void onlyFiniteNumbersAreStored() {
        QFETCH(QString, text);
        TestDatabase t;
        TfrmDM& dm = DM();
        dm.SaveWare("7", "10", "1");
        QVERIFY(!NumberText::finiteNumber(text));
        try {
            dm.SaveWare("7", text, "1");
            QFAIL("the quantity must be refused");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("数量 不是数字：")),
                     qPrintable(e.message()));
        }
        try {
            dm.mySaveUWList("采购入库", "n", "1", "7", text, "0");
            QFAIL("the quantity must be refused");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("入库数量 不是数字：")),
                     qPrintable(e.message()));
        }
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.SaveWare(qint64(7), nan, qint64(1)));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.mySaveUWList("采购入库", "n", 1, 7, 0.0, inf));
        QCOMPARE(dm.myRetKCCount("1", "7"), QStringLiteral("10"));
        QCOMPARE(dm.myRetCount("select ID from UWList"), 0);
        // finiteNumber trims surrounding spaces before parsing.
        QCOMPARE(NumberText::finiteNumber(" 2.5 "), std::optional<double>(2.5));
    }

    // Many amounts summed keep the digits a plain running sum loses.
    void preciseSumKeepsTheLowDigits() {
        PreciseSum precise;
        double plain = 0;
        // Near 1e16 the gap between doubles is 2, so each plain + 1.0 rounds back to 1e16 and the
        // plain sum ends at 0, while PreciseSum keeps all ten ones.
        precise.add(1e16);
        plain += 1e16;
        for (int i = 0; i < 10; ++i) {
            precise.add(1.0);
            plain += 1.0;
        }
        precise.add(-1e16);
        plain -= 1e16;
        QCOMPARE(plain, 0.0);
        QCOMPARE(precise.value(), 10.0);
        // 400,000 amounts of two decimals: exact to the cent.
        PreciseSum cents;
        // 400000 × 10000.01 is exactly 4000004000; plain() prints it with no decimals, so a single
        // lost cent would change the text.
        for (int i = 0; i < 400000; ++i)
            cents.add(10000.01);
        QCOMPARE(NumberText::plain(cents.value()), QStringLiteral("4000004000"));
    }

    // The proposal starts from the day's row count plus one and steps past codes in use. With two
    // rows left it proposes 0003, which is taken, so it gives 0004; after 0003 is deleted, one row
    // gives 0002, which is taken, so it gives 0003.
    void itemCodeProposalSkipsCodesInUse() {
        TestDatabase t("2024-04-19");
        TfrmDM& dm = DM();
        for (const char* code : {"2404190001", "2404190002", "2404190003"})
            dm.myESQL("INSERT INTO UArticle(theNum, theDate) VALUES(?, '2024-04-19')", {code});
        dm.myESQL("DELETE FROM UArticle WHERE theNum = '2404190001'");
        // Two rows of the day are left; 0003 is taken, 0001 was freed.
        QCOMPARE(dm.NewNum("UArticle"), QStringLiteral("2404190004"));
        dm.myESQL("DELETE FROM UArticle WHERE theNum = '2404190003'");
        QCOMPARE(dm.NewNum("UArticle"), QStringLiteral("2404190003"));
    }

    void numberedSaveTakesTheNextFreeNumber() {
        TestDatabase t("2024-04-19");
        TfrmDM& dm = DM();
        auto insertHeader = [&](const QString& number) {
            dm.myESQL("INSERT INTO UIn_CG(theNum, theDate) VALUES(?, '2024-04-19')", {number});
            dm.myESQL("INSERT INTO UIn_CG_Bill(theNum, AID) VALUES(?, 7)", {number});
        };
        // The schema refuses a second header with one number.
        insertHeader("2404190001");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, insertHeader("2404190001"));

        // A number proposed before another save took it: the attempt is
        // undone (its line too) and the next free number is used.
        QStringList proposals = {"2404190001", "2404190002"};
        int calls = 0;
        // The first lambda supplies each proposal and the second performs the save. Proposal 0001
        // collides on the header's unique number, so that attempt is undone, including the line
        // inserted before it, and 0002 is tried next. A transaction depth of 0 afterwards shows
        // that no transaction is left open.
        const QString used = NumberedSave::withFreshNumber(
            t.db(), "UIn_CG", [&] { return proposals.takeFirst(); },
            [&](const QString& number) {
                ++calls;
                dm.myESQL("INSERT INTO UIn_CG_Bill(theNum, AID) VALUES(?, 8)", {number});
                dm.myESQL("INSERT INTO UIn_CG(theNum, theDate) VALUES(?, '2024-04-19')", {number});
            });
        QCOMPARE(used, QStringLiteral("2404190002"));
        QCOMPARE(calls, 2);
        QCOMPARE(dm.myRetCount("select ID from UIn_CG_Bill where AID=8"), 1);
        QCOMPARE(t.db().transactionDepth(), 0);

        // Through the data module the number comes from NewNum.
        QCOMPARE(dm.saveNumbered("UIn_CG", insertHeader), QStringLiteral("2404190003"));

        // A unique failure on another index is passed on, not retried.
        calls = 0;
        // The second UWare insert breaks the one-row-per-item-and-warehouse rule. That error is
        // rethrown after a single call, and the first UWare insert is undone as well.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, dm.saveNumbered("UIn_CG", [&](const QString&) {
            ++calls;
            dm.myESQL("INSERT INTO UWare(AID, SID, WCount) VALUES(1, 1, 1)");
            dm.myESQL("INSERT INTO UWare(AID, SID, WCount) VALUES(1, 1, 1)");
        }));
        QCOMPARE(calls, 1);
        QCOMPARE(dm.myRetCount("select ID from UWare"), 0);
    }

    void callerTransactionRolledBack() {
        TestDatabase t;
        TfrmDM& dm = DM();
        dm.SaveWare("7", "4", "1");
        // All four calls share the caller's Transaction. The last ledger call throws before
        // commit, so leaving the block undoes the earlier stock changes and ledger row: stock
        // stays at 4, only the first UWare row remains, and UWList is empty.
        try {
            Transaction tx(t.db());
            dm.SaveWare("7", "-1", "1");
            dm.mySaveUWList("领用出库", "n", "1", "7", "0", "1");
            dm.SaveWare("9", "2", "1");
            dm.mySaveUWList("领用出库", "n", "1", "9", "0", "x"); // fails: not a number
            tx.commit();
        } catch (const DatabaseError&) {
        }
        QCOMPARE(dm.myRetKCCount("1", "7"), QStringLiteral("4"));
        QCOMPARE(dm.myRetCount("select ID from UWare"), 1);
        QCOMPARE(dm.myRetCount("select ID from UWList"), 0);
    }

    // Names containing quotes are bound as parameters on insert and passed as the DBComPerson
    // filter, and they must still match.
    void lookups() {
        TestDatabase t;
        TfrmDM& dm = DM();
        dm.myESQL("INSERT INTO SStorage(SName) VALUES(?)", {"O'Brien's 库"});
        dm.myESQL("INSERT INTO SStorage(SName) VALUES('三号库')");
        dm.myESQL("INSERT INTO SDepartment(DName) VALUES(?)", {"财务'部"});
        dm.myESQL("INSERT INTO SPerson(PName, DName) VALUES('张三', ?)", {"财务'部"});
        dm.myESQL("INSERT INTO SPerson(PName, DName) VALUES('李四', '办公室')");

        LoginContext& ctx = LoginContext::current();
        ctx.allowAllStorages();
        QStandardItemModel* storages = dm.DBComStorage();
        QCOMPARE(shown(storages), (QStringList{"物品仓库", "O'Brien's 库", "三号库"}));
        QCOMPARE(shown(storages, Qt::UserRole), (QStringList{"1", "2", "3"}));
        // grantStorages({2, 1}) limits the same model object to the granted warehouses, which are
        // listed in ID order rather than grant order.
        ctx.grantStorages({2, 1});
        QCOMPARE(dm.DBComStorage(), storages); // one shared model, reloaded
        QCOMPARE(shown(storages), (QStringList{"物品仓库", "O'Brien's 库"}));

        QCOMPARE(shown(dm.DBComPerson("财务'部")), QStringList{"张三"});
        QCOMPARE(shown(dm.DBComPersonAll()), (QStringList{"张三", "李四"}));
        QCOMPARE(shown(dm.DBComDepartment()), QStringList{"财务'部"});
        QCOMPARE(shown(dm.DBComSUser()), QStringList{"系统管理员"});
        QCOMPARE(dm.DBComAType()->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestServices)
#include "tst_services.moc"
