#include "TestDatabase.h"
#include "data/DatabaseError.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"

#include <QtTest>

class TestSchema : public QObject {
    Q_OBJECT
private slots:
    void initialRows() {
        TestDatabase t;
        Database& db = t.db();
        QCOMPARE(db.schemaVersion(), Schema::currentVersion);

        RowSet admin = db.query("select * from SUser");
        QCOMPARE(admin.count(), 1);
        QCOMPARE(admin.integer("ID"), 1);
        QCOMPARE(admin.text("UName"), QStringLiteral("系统管理员"));
        QCOMPARE(admin.text("thePY"), QStringLiteral("XTGLY"));
        QCOMPARE(admin.text("theM") + admin.text("theD") + admin.text("theE"),
                 QStringLiteral("是是是"));
        // The password column holds a hash of the empty password, never text.
        QVERIFY(admin.text("UPass").startsWith("$argon2"));
        QVERIFY(PasswordHash::verify(admin.text("UPass"), ""));

        QCOMPARE(db.scalar("select count(*) from SMenu").toInt(), Schema::menuCatalogue().size());
        QCOMPARE(db.scalar("select count(*) from SLevel where UID=1").toInt(),
                 Schema::menuCatalogue().size());
        QCOMPARE(db.scalar("select MName from SMenu where MNum='000'").toString(),
                 QStringLiteral("用户管理 "));
        QCOMPARE(db.scalar("select MName from SMenu where MNum='418'").toString(),
                 QStringLiteral("默认项设置 "));
        QCOMPARE(db.scalar("select MName from SMenu where MNum='210'").toString(),
                 QStringLiteral("-"));
        QCOMPARE(db.scalar("select UName from SUnit").toString(), QStringLiteral("岚穗软件"));
        QCOMPARE(db.scalar("select count(*) from SDJ").toInt(), 9);
        QCOMPARE(db.scalar("select theName from SDJ where theT='UIn_CG'").toString(),
                 QStringLiteral("物品采购入库单"));
        RowSet store = db.query("select ID, SName, thePY from SStorage");
        QCOMPARE(store.count(), 1);
        QCOMPARE(store.integer("ID"), 1);
        QCOMPARE(store.text("SName"), QStringLiteral("物品仓库"));
        QCOMPARE(db.scalar("select SName from SLW where UID=1").toString(),
                 QStringLiteral("物品仓库"));
        RowSet mrx = db.query("select * from SMRX");
        QCOMPARE(mrx.count(), 1);
        QCOMPARE(mrx.integer("ID"), 1);
        QCOMPARE(mrx.integer("theCK"), 1);
        QCOMPARE(mrx.boolean("theFKC"), false);
        QCOMPARE(mrx.boolean("theTX"), true);
        QCOMPARE(mrx.integer("theGH"), 7);
        QCOMPARE(mrx.boolean("YJMin"), false);
        QCOMPARE(mrx.boolean("YJMax"), false);

        // Every other table exists and is empty.
        const QStringList seeded = {"SUser", "SMenu", "SLevel", "SUnit", "SDJ",
                                    "SStorage", "SLW", "SMRX"};
        // The server spells names in lower case.
        const QStringList tables = db.userTables();
        QVERIFY(tables.contains("RUser", Qt::CaseInsensitive));
        QVERIFY(tables.contains("UOut_JC_Bill", Qt::CaseInsensitive));
        QVERIFY(tables.contains("UBB", Qt::CaseInsensitive));
        for (const QString& table : tables)
            if (!seeded.contains(table, Qt::CaseInsensitive) && table != "lansui_version")
                QVERIFY2(db.scalar("select count(*) from " + table).toInt() == 0, qPrintable(table));
    }

    void newerFileRefused() {
        TestDatabase t;
        t.db().setSchemaVersion(Schema::currentVersion + 1);
        try {
            Schema::upgrade(t.db());
            QFAIL("a newer file must be refused");
        } catch (const DatabaseError& e) {
            QVERIFY(e.message().contains("比本程序新"));
        }
    }

    // Files of the first layout are upgraded in place (a server database
    // starts at the current layout).
    void upgradeFromVersion1() {
        QTemporaryDir dir;
        const QString indexes = "select name from sqlite_master where type='index' "
                                "and name not like 'sqlite%' order by name";
        RowSet expected;
        {
            Database fresh;
            fresh.create(dir.path() + "/fresh.edb", "k");
            Schema::create(fresh);
            expected = fresh.query(indexes);
        }

        Database db;
        db.create(dir.path() + "/old.edb", "k");
        Schema::create(db, 1);
        QCOMPARE(db.schemaVersion(), 1);
        for (const auto& row : QList<QVariantList>{{7, 1, 2.5},
                                                   {7, 1, 4.0},
                                                   {7, 2, 1.0},
                                                   {7, 1, QVariant()},
                                                   {8, 1, 3.0},
                                                   {QVariant(), 1, 5.0},
                                                   {QVariant(), 1, 6.0}})
            db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(?, ?, ?)", row);
        for (const char* number : {"2404190001", "2404190001", "2404190002"})
            db.exec("INSERT INTO UIn_CG(theNum, theDate) VALUES(?, '2024-04-19')", {number});

        Schema::upgrade(db);
        QCOMPARE(db.schemaVersion(), Schema::currentVersion);
        // Duplicates are summed into the oldest row; rows without both keys
        // stay as they were.
        const RowSet ware = db.query("select ID, AID, SID, WCount from UWare order by ID");
        QCOMPARE(ware.count(), 5);
        QCOMPARE(ware.integer(0, "ID"), 1);
        QCOMPARE(ware.number(0, "WCount"), 6.5);
        QCOMPARE(ware.number(1, "WCount"), 1.0);
        QCOMPARE(ware.integer(2, "AID"), 8);
        QCOMPARE(ware.number(3, "WCount") + ware.number(4, "WCount"), 11.0);
        // A repeated number stays findable, with the header's ID appended.
        const RowSet numbers = db.query("select theNum from UIn_CG order by ID");
        QCOMPARE(numbers.text(0, "theNum"), QStringLiteral("2404190001"));
        QCOMPARE(numbers.text(1, "theNum"), QStringLiteral("2404190001-2"));
        QCOMPARE(numbers.text(2, "theNum"), QStringLiteral("2404190002"));
        // The uniqueness is declared now.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(7, 1, 1)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 db.exec("INSERT INTO UIn_CG(theNum) VALUES('2404190002')"));
        // An upgraded file ends with the indexes of a new one.
        const RowSet upgraded = db.query(indexes);
        QCOMPARE(upgraded.count(), expected.count());
        for (int i = 0; i < expected.count(); ++i)
            QCOMPARE(upgraded.text(i, 0), expected.text(i, 0));
        // Running the upgrade again changes nothing.
        Schema::upgrade(db);
        QCOMPARE(db.schemaVersion(), Schema::currentVersion);
    }

    // Rights by key: grants and the headers that named their warehouse only
    // by text get its key from what the rows say at the upgrade (a header
    // from its lines first); a user holding grants is marked restricted to
    // them.  Users sharing a name are reported and left as they are.
    void upgradeKeysWarehouseRights() {
        QTemporaryDir dir;
        Database db;
        db.create(dir.path() + "/old.edb", "k");
        Schema::create(db, 4);
        db.exec("INSERT INTO SStorage(SName) VALUES('二号库')"); // ID 2
        db.exec("INSERT INTO SUser(UName) VALUES('仓管员'), ('仓管员'), ('会计')"); // 2, 3, 4
        db.exec("INSERT INTO SLW(UID, SName) VALUES(2, '二号库'), (3, '旧名库')");
        // Renamed before the upgrade: the lines still know the warehouse.
        db.exec("INSERT INTO UOut_LY(theNum, SName) VALUES('L1', '旧名库')");
        db.exec("INSERT INTO UOut_LY_Bill(theNum, SID) VALUES('L1', 2)");
        // No lines: by the name.
        db.exec("INSERT INTO UOut_BS(theNum, SName) VALUES('B1', '二号库')");
        db.exec("INSERT INTO UIn_BY(theNum, SName) VALUES('Y1', '无此库')");

        const QStringList notes = Schema::upgrade(db);
        QCOMPARE(notes.size(), 1);
        QVERIFY2(notes[0].contains("仓管员"), qPrintable(notes[0]));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM SUser WHERE UName='仓管员'").toInt(), 2);
        auto column = [&db](const QString& sql) {
            QStringList out;
            const RowSet rs = db.query(sql);
            for (int i = 0; i < rs.count(); ++i)
                out << rs.text(i, 0);
            return out.join(',');
        };
        QCOMPARE(column("SELECT SID FROM SLW ORDER BY UID"), QString("1,2,"));
        QCOMPARE(column("SELECT StorageGrants FROM SUser ORDER BY ID"), QString("1,1,1,0"));
        QCOMPARE(column("SELECT SID FROM UOut_LY"), QString("2"));
        QCOMPARE(column("SELECT SID FROM UOut_BS"), QString("2"));
        QCOMPARE(column("SELECT SID FROM UIn_BY"), QString(""));
        QVERIFY(Schema::upgrade(db).isEmpty());
    }

    // SQLite keeps text of any length, a server engine does not: every
    // column holding a document number must be declared wide enough for the
    // number of a day's 10000th document.
    void documentNumberColumnsHoldTheLongestNumber() {
        TestDatabase t("2024-04-19");
        Transaction tx(t.db());
        for (int i = 0; i < 9999; ++i)
            t.db().exec("INSERT INTO UDB(theDate) VALUES('2024-04-19')");
        tx.commit();
        const QString longest = DM().NewNum("UDB");
        QCOMPARE(longest, QStringLiteral("24041910000"));
        const QRegularExpression width(QStringLiteral("\\((\\d+)\\)"));
        QStringList tables;
        for (const QString& header : Schema::documentTables())
            tables << header << header + "_Bill";
        tables << "UWList";
        for (const QString& table : tables) {
            // The server keeps text unbounded.
            const RowSet columns =
                TestDatabase::onServer()
                    ? t.db().query("select column_name as name, data_type as type "
                                   "from information_schema.columns where table_name = ?",
                                   {table.toLower()})
                    : t.db().query("PRAGMA table_info(" + table + ")");
            bool found = false;
            for (int i = 0; i < columns.count(); ++i) {
                if (columns.text(i, "name").compare("theNum", Qt::CaseInsensitive) != 0)
                    continue;
                found = true;
                const QRegularExpressionMatch m = width.match(columns.text(i, "type"));
                QVERIFY2(!m.hasMatch() || m.captured(1).toInt() >= longest.size(),
                         qPrintable(table + ": " + columns.text(i, "type")));
            }
            QVERIFY2(found, qPrintable(table));
        }
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
