#include "TestDatabase.h"
#include "data/DatabaseError.h"
#include "data/DatabaseMigration.h"
#include "data/Dialect.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"

#include <QtTest>

// The move of a database file onto a PostgreSQL server.  Each test takes the
// server database TestDatabase makes, empties it where the test needs an
// empty target, and builds the organisation's file on the shared connection
// in the test's data folder.
class TestDatabaseMigration : public QObject {
    Q_OBJECT

    // Drops every table TestDatabase created: an empty server database.
    static void emptyServer(Database& db) {
        for (const QString& t : db.userTables())
            db.exec(QStringLiteral("DROP TABLE %1").arg(t));
    }

    // The file, on the shared connection: three items bought in and partly
    // issued through the services, the last item deleted again (its key is
    // not to be handed out twice), and a blank text in a number column as
    // the file may hold it.
    static void makeSource(const TestDatabase& t) {
        Database& db = DM().db();
        db.close();
        db.create(t.path(), TestDatabase::key());
        Schema::create(db);
        TfrmDM& dm = DM();
        for (int i = 1; i <= 4; ++i)
            dm.myESQL("INSERT INTO UArticle(theNum, AName, AUnit, APrice) VALUES(?, ?, ?, ?)",
                      {QStringLiteral("A%1").arg(i), QStringLiteral("物品%1").arg(i),
                       QStringLiteral("个"), 2.5 * i});
        dm.myESQL("DELETE FROM UArticle WHERE ID = 4");
        dm.myESQL("UPDATE UArticle SET APrice = '' WHERE ID = 3");
        dm.saveNumbered("UIn_CG", [&](const QString& number) {
            dm.myESQL("INSERT INTO UIn_CG(theNum, myDate, theDate, theUser) VALUES(?, ?, ?, ?)",
                      {number, "2024-04-19", "2024-04-19", "系统管理员"});
            for (qint64 aid = 1; aid <= 3; ++aid) {
                dm.myESQL("INSERT INTO UIn_CG_Bill(theNum, AID, theCount, SID) VALUES(?, ?, 10, 1)",
                          {number, aid});
                dm.SaveWare(aid, 10.0, 1);
                dm.mySaveUWList("采购入库", number, 1, aid, 10.0, 0.0);
            }
        });
        dm.saveNumbered("UOut_LY", [&](const QString& number) {
            dm.myESQL("INSERT INTO UOut_LY(theNum, myDate, theDate, theLYPro) VALUES(?, ?, ?, ?)",
                      {number, "2024-04-19", "2024-04-19", "张三"});
            dm.myESQL("INSERT INTO UOut_LY_Bill(theNum, AID, theCount, SID) VALUES(?, 2, 2.5, 1)",
                      {number});
            dm.SaveWare(qint64(2), -2.5, 1);
            dm.mySaveUWList("领用出库", number, 1, 2, 0.0, 2.5);
        });
    }

    // The usual setting: an empty server database as the target, on a
    // connection of its own, and the file on the shared connection.
    struct Setting {
        TestDatabase t;
        Database target;
        Setting() {
            emptyServer(t.db());
            makeSource(t);
            target.connect(t.conninfo());
        }
    };

    // Every table's rows as the program reads them, in key order.
    static QStringList contents(Database& db) {
        QStringList out;
        QStringList tables = db.userTables();
        for (QString& t : tables)
            t = t.toLower();
        tables.removeAll(QStringLiteral("lansui_version"));
        tables.sort();
        for (const QString& t : std::as_const(tables)) {
            const RowSet rs = db.query(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(t));
            for (int r = 0; r < rs.count(); ++r) {
                QStringList cells;
                for (int c = 0; c < rs.columns().size(); ++c)
                    cells << rs.columns()[c].toLower() + QLatin1Char('=') + rs.text(r, c);
                out << t + QLatin1Char(':') + cells.join(QLatin1Char('|'));
            }
        }
        return out;
    }

    static QMap<QString, qint64> counts(Database& db) {
        QMap<QString, qint64> out;
        for (const QString& t : db.userTables())
            out[t] = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(t)).toLongLong();
        return out;
    }

private slots:
    void init() {
        if (!TestDatabase::onServer())
            QSKIP("needs a PostgreSQL server");
    }

    void copiesEveryRowAndChecksBothSides() {
        Setting s;
        Database& target = s.target;
        DatabaseMigration migration(DM().db(), target);
        migration.setBatchRows(2); // several statements per table
        QStringList progress;
        migration.setProgress([&](const QString& table, qint64 copied, qint64 total) {
            if (table == QLatin1String("UWList"))
                progress << QStringLiteral("%1/%2").arg(copied).arg(total);
        });
        migration.copy();

        const DatabaseMigration::Outcome outcome = migration.verify();
        QVERIFY(outcome.matches());
        QCOMPARE(outcome.sourceDisagreements, 0);
        QCOMPARE(outcome.counts.size(), DM().db().userTables().size());
        QCOMPARE(progress, QStringList({"0/4", "2/4", "4/4"}));
        // Every value as the program reads it; the blank price reads blank.
        const QStringList before = contents(DM().db());
        QCOMPARE(contents(target), before);
        QVERIFY(before.contains(QStringLiteral("uware:id=2|aid=2|sid=1|wcount=7.5")));
        QCOMPARE(target.scalar("SELECT COUNT(*) FROM UArticle WHERE APrice IS NULL").toInt(), 1);
        QCOMPARE(target.schemaVersion(), Schema::currentVersion);
        // New rows continue after the file's keys, the deleted item's too.
        QCOMPARE(Dialect::insertReturningId(target, "INSERT INTO UArticle(AName) VALUES(?)",
                                            {QStringLiteral("新物品")}),
                 qint64(5));
        QCOMPARE(Dialect::insertReturningId(target, "INSERT INTO UWList(theType) VALUES(?)",
                                            {QStringLiteral("采购入库")}),
                 qint64(5));
    }

    void differencesAreFound() {
        // A stock row out of step with the ledger on one side only.
        Setting s;
        Database& target = s.target;
        DatabaseMigration migration(DM().db(), target);
        migration.copy();
        target.exec("UPDATE UWare SET WCount = 9 WHERE AID = 1");
        target.exec("DELETE FROM UOut_LY_Bill");
        const DatabaseMigration::Outcome outcome = migration.verify();
        QVERIFY(!outcome.matches());
        QCOMPARE(outcome.sourceDisagreements, 0);
        QCOMPARE(outcome.targetDisagreements, 1);
        QVERIFY(!outcome.sameDisagreements);
        for (const DatabaseMigration::TableCount& c : outcome.counts)
            QCOMPARE(c.same(), c.table != QLatin1String("UOut_LY_Bill"));
    }

    void occupiedTargetIsRefusedUntouched_data() {
        QTest::addColumn<bool>("wholeSchema");
        QTest::newRow("the program's database") << true;
        QTest::newRow("one table of ours") << false;
    }
    void occupiedTargetIsRefusedUntouched() {
        QFETCH(bool, wholeSchema);
        TestDatabase t;
        Database& server = t.db();
        if (!wholeSchema) {
            emptyServer(server);
            server.exec("CREATE TABLE UWList (ID INTEGER, theNum TEXT)");
        }
        server.exec("INSERT INTO UWList(ID, theNum) VALUES(99, 'kept')");
        const QMap<QString, qint64> before = counts(server);
        makeSource(t);
        Database target;
        target.connect(t.conninfo());
        DatabaseMigration migration(DM().db(), target);
        QCOMPARE(migration.occupiedTables().contains(QStringLiteral("uwlist")), true);
        try {
            migration.copy();
            QFAIL("an occupied database was written to");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(QStringLiteral("已经有本程序的表")),
                     qPrintable(e.message()));
        }
        QCOMPARE(counts(target), before);
        QCOMPARE(target.scalar("SELECT theNum FROM UWList WHERE ID = 99").toString(),
                 QStringLiteral("kept"));
    }

    void failureLeavesTargetEmpty_data() {
        QTest::addColumn<bool>("badValue"); // else the run is stopped from outside
        QTest::newRow("a value that is no number") << true;
        QTest::newRow("stopped after some tables") << false;
    }
    void failureLeavesTargetEmpty() {
        QFETCH(bool, badValue);
        Setting s;
        Database& target = s.target;
        if (badValue)
            DM().db().exec("UPDATE UWList SET theIn = '十' WHERE ID = 3");
        DatabaseMigration migration(DM().db(), target);
        int tables = 0;
        migration.setProgress([&](const QString&, qint64 copied, qint64) {
            if (!badValue && copied == 0 && ++tables == 20)
                throw DatabaseError(QStringLiteral("stopped"));
        });
        try {
            migration.copy();
            QFAIL("the copy went through");
        } catch (const DatabaseError& e) {
            if (badValue)
                QVERIFY2(
                    e.message().contains(QStringLiteral("表 UWList 中 ID 为 3 的记录，theIn 列")),
                    qPrintable(e.message()));
        }
        QCOMPARE(target.userTables(), QStringList());
        QCOMPARE(target.transactionDepth(), 0);
        // The file was only read.
        QCOMPARE(DM().db().transactionDepth(), 0);
        QCOMPARE(DM().db().scalar("SELECT COUNT(*) FROM UWList").toInt(), 4);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseMigration)
#include "tst_databasemigration.moc"
