/*
 * Exercises Database on sqlcipher-encrypted SQLite files opened with a key. The tests cover RowSet
 * values and editing, transactions including nesting and failed commits, the kept-statement cache,
 * and the Dialect helpers. When a PostgreSQL server is available, they also cover the server
 * edition's connection rules. OtherConnection opens the same file straight through the sqlite3
 * API, acting as another program that takes locks or writes. Each test builds its file in the
 * shared temporary folder with makeFile, which creates the file and table T. Data-driven tests
 * remove their file first, since each data row runs the same function on the same name.
 */
#include "NonRoot.h"
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Dialect.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <sqlcipher/sqlite3.h>

namespace {
// Another program's connection to the same file, straight on the engine.
struct OtherConnection {
    sqlite3* db = nullptr;
    OtherConnection(const QString& file, const QByteArray& key) {
        sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        exec("PRAGMA key = '" + key + "'");
    }
    ~OtherConnection() { sqlite3_close_v2(db); }
    // Returns the engine's result code, for example SQLITE_OK on success.
    int exec(const QByteArray& sql) {
        return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
};
} // namespace

class TestDatabaseEngine : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path(const char* name) { return dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // AUTOINCREMENT makes the engine add its own sqlite_sequence table, which userTables is
    // expected to leave out.
    void makeFile(Database& db, const QString& file, const QString& key) {
        db.create(file, key);
        db.exec("CREATE TABLE T (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name VARCHAR(20), "
                "Qty REAL, Flag BIT, Note TEXT)");
    }

private slots:
    void openCloseAndEncryption() {
        Database db;
        const QString file = path("a.edb");
        makeFile(db, file, "k1");
        db.exec("INSERT INTO T(Name) VALUES(?)", {QStringLiteral("仓库")});
        db.close();
        QVERIFY(!db.isOpen());

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A plain SQLite file begins with the text "SQLite format 3". An encrypted one does not.
        QVERIFY(!f.read(16).startsWith("SQLite format 3"));

        db.open(file, "k1");
        QCOMPARE(db.userTables(), QStringList{"T"}); // no sqlite_sequence
        QCOMPARE(db.scalar("select Name from T").toString(), QStringLiteral("仓库"));
    }

    void openFailures_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // A wrong key and a file that is not a database produce the same message, because the
        // engine cannot tell them apart.
        QTest::newRow("wrong key") << "good.edb" << "wrong" << "密码错误或不是数据库文件";
        QTest::newRow("missing file") << "none.edb" << "k" << "找不到数据库文件";
        QTest::newRow("not a database") << "junk.edb" << "k" << "密码错误或不是数据库文件";
    }
    void openFailures() {
        QFETCH(QString, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        {
            Database db;
            if (!QFile::exists(path("good.edb")))
                makeFile(db, path("good.edb"), "k");
        }
        QFile junk(path("junk.edb"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
        junk.close();
        // The bytes are taken before the open so the test can check afterwards that a failed open
        // changed nothing. For the missing file the snapshot is empty.
        const QByteArray before = [&] {
            QFile f(path(file.toUtf8().constData()));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();

        Database db;
        try {
            db.open(path(file.toUtf8().constData()), key);
            QFAIL("open should fail");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(expected), qPrintable(e.message()));
        }
        QVERIFY(!db.isOpen());
        QFile after(path(file.toUtf8().constData()));
        if (after.open(QIODevice::ReadOnly))
            QCOMPARE(after.readAll(), before); // nothing changed
    }

    void readOnlyFolderGivesEngineText() {
        // When a value comes back, the test has already run elsewhere and that value is its exit
        // code. The check needs permissions to be enforced, which they are not for root.
        if (const auto code = NonRoot::rerunIfRoot()) {
            QCOMPARE(*code, 0);
            return;
        }
        QTemporaryDir ro;
        // Owner read and execute only, with no write permission, so a database file cannot be
        // created inside.
        QFile::setPermissions(ro.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Database db;
        QVERIFY_THROWS_EXCEPTION(DatabaseError, makeFile(db, ro.path() + "/x.edb", "k"));
    }

    void readingValues() {
        Database db;
        makeFile(db, path("values.edb"), "k");
        db.exec("INSERT INTO T(Name, Qty, Flag, Note) VALUES(?, ?, ?, ?)",
                {QVariant(), 0.1 + 0.2, true, QStringLiteral("note")});
        db.exec("INSERT INTO T(Name, Qty, Flag) VALUES(?, ?, ?)", {"x", 1234.56789, false});
        db.exec("INSERT INTO T(Name, Qty) VALUES(?, ?)", {"y", 2.0});
        RowSet rs = db.query("select Name as 名称, Qty, Flag, Note from T order by ID");
        QCOMPARE(rs.count(), 3);
        QCOMPARE(rs.text("名称"), QString());        // NULL reads as empty text
        QCOMPARE(rs.text("Qty"), QStringLiteral("0.3")); // not 0.30000000000000004
        QCOMPARE(rs.text("Note"), QStringLiteral("note"));
        QCOMPARE(rs.boolean("Flag"), true);
        rs.next();
        QCOMPARE(rs.text("qty"), QStringLiteral("1234.5679")); // names case-insensitive
        QCOMPARE(rs.boolean("Flag"), false);
        rs.next();
        QCOMPARE(rs.text("Qty"), QStringLiteral("2"));
        rs.next();
        QVERIFY(rs.eof());
        // An unknown column name throws rather than reading as empty.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, rs.text(0, "NoSuchColumn"));
    }

    void boundValuesAreOrdinaryCharacters_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << "O'Brien's \"仓库\"";
        QTest::newRow("percent") << "100%";
        QTest::newRow("underscore") << "a_b";
        QTest::newRow("backslash") << "C:\\temp\\";
        QTest::newRow("sql") << "x'); DROP TABLE T; --";
    }
    void boundValuesAreOrdinaryCharacters() {
        QFETCH(QString, value);
        Database db;
        const QString file = path("bound.edb");
        QFile::remove(file);
        makeFile(db, file, "k");
        db.exec("INSERT INTO T(Name) VALUES(?)", {value});
        // This row guards the wildcard cases. Without escaping, "a_b" as a contains-pattern would
        // also match "a%b_c plain", because _ matches the %, and the count would be 2.
        db.exec("INSERT INTO T(Name) VALUES(?)", {QStringLiteral("a%b_c plain")});
        QCOMPARE(db.scalar("select count(*) from T where Name=?", {value}).toInt(), 1);
        // LIKE with the value's own wildcards taken literally.
        QCOMPARE(db.scalar("select count(*) from T where Name LIKE ?" + Dialect::likeEscape(),
                           {Dialect::contains(value)})
                     .toInt(),
                 1);
        // The table survives even the row whose value is SQL text.
        QCOMPARE(db.userTables(), QStringList{"T"});
    }

    void failedTransactionLeavesNothing() {
        Database db;
        makeFile(db, path("tx.edb"), "k");
        // The failing exec throws out of the try, so tx is destroyed uncommitted and 'one' is
        // rolled back.
        try {
            Transaction tx(db);
            db.exec("INSERT INTO T(Name) VALUES('one')");
            db.exec("INSERT INTO NoSuchTable VALUES(1)"); // fails half-way
            tx.commit();
        } catch (const DatabaseError&) {
        }
        QCOMPARE(db.scalar("select count(*) from T").toInt(), 0);
        QCOMPARE(db.transactionDepth(), 0);

        // Nested: the inner part rolls back alone, the outer commits.
        {
            Transaction outer(db);
            db.exec("INSERT INTO T(Name) VALUES('kept')");
            {
                Transaction inner(db);
                db.exec("INSERT INTO T(Name) VALUES('dropped')");
            }
            outer.commit();
        }
        QCOMPARE(db.query("select Name from T").text(0, "Name"), QStringLiteral("kept"));
        QCOMPARE(db.scalar("select count(*) from T").toInt(), 1);
        QVERIFY(db.lastInsertId() > 0);
    }

    void failedCommitEndsTheTransaction() {
        Database db;
        const QString file = path("commit.edb");
        makeFile(db, file, "k");
        // With a rollback journal a reader's shared lock holds COMMIT off.
        db.exec("PRAGMA journal_mode = DELETE");
        // The short busy timeout makes the expected failure come quickly.
        db.setBusyTimeout(20);
        OtherConnection other(file, "k");
        {
            Transaction tx(db);
            db.exec("INSERT INTO T(Name) VALUES('lost')");
            // The other connection's BEGIN takes no lock by itself. Its SELECT takes the shared
            // lock, which it holds until the COMMIT below.
            QCOMPARE(other.exec("BEGIN"), SQLITE_OK);
            QCOMPARE(other.exec("SELECT count(*) FROM T"), SQLITE_OK);
            try {
                tx.commit();
                QFAIL("the commit must fail while the other connection reads");
            } catch (const DatabaseError& e) {
                QVERIFY2(e.isBusy(), qPrintable(e.message()));
                QVERIFY2(e.message().contains("没有写入"), qPrintable(e.message()));
            }
        }
        // After the failed commit, tx's destructor leaves no open transaction and nothing to undo
        // twice.
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.transactionDepth(), 0);
        QCOMPARE(other.exec("COMMIT"), SQLITE_OK);

        // The connection is usable again, and the failed write never lands.
        {
            Transaction tx(db);
            db.exec("INSERT INTO T(Name) VALUES('kept')");
            tx.commit();
        }
        db.close();
        // Reopening reads from the file itself, so only 'kept' is there.
        db.open(file, "k");
        QCOMPARE(db.query("select Name from T").count(), 1);
        QCOMPARE(db.scalar("select Name from T").toString(), QStringLiteral("kept"));
    }

    void busyFileAtOpenIsReportedAsBusy() {
        const QString file = path("busy.edb");
        {
            Database db;
            makeFile(db, file, "k");
            // With a rollback journal, the other connection's exclusive lock keeps this one from
            // reading the file at all.
            db.exec("PRAGMA journal_mode = DELETE");
        }
        OtherConnection other(file, "k");
        QCOMPARE(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        Database db;
        db.setBusyTimeout(20);
        try {
            db.open(file, "k");
            QFAIL("open must fail while another program holds the file");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.isBusy(), qPrintable(e.message()));
            QVERIFY2(e.message().contains("正被其他程序使用"), qPrintable(e.message()));
            // Busy must not be reported as a wrong key, even though both surface as a failed open.
            QVERIFY2(!e.message().contains("密码错误"), qPrintable(e.message()));
        }
        QVERIFY(!db.isOpen());
        QCOMPARE(other.exec("ROLLBACK"), SQLITE_OK);
        db.open(file, "k");
        QCOMPARE(db.userTables(), QStringList{"T"});
    }

    void checkpointPutsEveryCommitIntoTheFile() {
        Database db;
        const QString file = path("wal.edb");
        makeFile(db, file, "k");
        db.exec("INSERT INTO T(Name) VALUES('saved')");
        // Committed changes first go to the write-ahead log beside the file.
        QVERIFY(QFileInfo(file + "-wal").size() > 0);
        db.checkpoint();
        // The file alone (as a backup copies it) now holds the row.
        QVERIFY(QFile::copy(file, path("copy.edb")));
        Database copy;
        copy.open(path("copy.edb"), "k");
        QCOMPARE(copy.scalar("select Name from T").toString(), QStringLiteral("saved"));
    }

    void oneStatementPerText_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("runs");
        QTest::newRow("second statement")
            << "INSERT INTO T(Name) VALUES('a'); DELETE FROM T" << false;
        QTest::newRow("second after comment")
            << "INSERT INTO T(Name) VALUES('a'); /* x */ INSERT INTO T(Name) VALUES('b')" << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("trailing semicolon") << "INSERT INTO T(Name) VALUES('a');  \n" << true;
        QTest::newRow("trailing comment") << "INSERT INTO T(Name) VALUES('a'); -- done" << true;
    }
    void oneStatementPerText() {
        QFETCH(QString, sql);
        QFETCH(bool, runs);
        Database db;
        const QString file = path("tail.edb");
        QFile::remove(file);
        makeFile(db, file, "k");
        if (runs) {
            // exec returns the number of rows changed, here 1.
            QCOMPARE(db.exec(sql), 1);
        } else {
            QVERIFY_THROWS_EXCEPTION(DatabaseError, db.exec(sql));
        }
        // A refused text runs none of its statements.
        QCOMPARE(db.scalar("select count(*) from T").toInt(), runs ? 1 : 0);
    }

    void keptStatementsStayCorrect() {
        Database db;
        const QString file = path("cache.edb");
        makeFile(db, file, "k");
        db.exec("CREATE UNIQUE INDEX UX_T_Name ON T(Name)");
        const QString insert = "INSERT INTO T(Name, Qty) VALUES(?, ?)";
        db.exec(insert, {"a", 1});
        // A failed run leaves the kept statement reset and unbound.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.exec(insert, {"a", 2}));
        db.exec(insert, {"b", QVariant()});
        QCOMPARE(db.scalar("select count(*) from T where Qty is null").toInt(), 1);
        QVERIFY(db.cachedStatements() > 0);

        // A schema change is seen by the same text.
        QCOMPARE(db.query("select * from T").columns().size(), 5);
        db.exec("ALTER TABLE T ADD COLUMN Extra INTEGER");
        // The same text taken from the cache must see the new column, giving 6 columns.
        QCOMPARE(db.query("select * from T").columns().size(), 6);

        // A kept statement holds no snapshot: another program's write shows.
        const QString count = "select count(*) from T";
        QCOMPARE(db.scalar(count).toInt(), 2);
        OtherConnection other(file, "k");
        QCOMPARE(other.exec("INSERT INTO T(Name) VALUES('c')"), SQLITE_OK);
        QCOMPARE(db.scalar(count).toInt(), 3);

        // Another file on the same object starts with nothing kept.
        db.close();
        // Closing empties the cache, so the count on the new file is 0 and not a stale result.
        QCOMPARE(db.cachedStatements(), 0);
        makeFile(db, path("cache2.edb"), "k");
        QCOMPARE(db.scalar(count).toInt(), 0);
    }

    void dialectLikeAndKeys() {
        Database db;
        makeFile(db, path("like.edb"), "k");
        // SQLite's LIKE ignores the case of ASCII letters only.
        QCOMPARE(db.scalar("select 'abc' LIKE ?" + Dialect::likeEscape(), {"ABC"}).toInt(), 1);
        QCOMPARE(db.scalar("select 'Ä' LIKE ?" + Dialect::likeEscape(), {"ä"}).toInt(), 0);
        // The returned key reads back the row just inserted.
        const qint64 first = Dialect::insertReturningId(db, "INSERT INTO T(Name) VALUES(?)", {"x"});
        const qint64 second =
            Dialect::insertReturningId(db, "INSERT INTO T(Name) VALUES(?)", {"y"});
        QCOMPARE(db.scalar("select Name from T where ID=?", {second}).toString(),
                 QStringLiteral("y"));
        QVERIFY(second > first);
    }

    void clientSort() {
        Database db;
        makeFile(db, path("sort.edb"), "k");
        const QList<QPair<QString, double>> rows = {
            {"张三", 10}, {"阿强", 9}, {"北京", 100}, {"", 2.5}, {"中国", -1}};
        for (const auto& r : rows)
            db.exec("INSERT INTO T(Name, Qty) VALUES(?, ?)", {r.first, r.second});
        RowSet rs = db.query("select Name, Qty from T");
        auto column = [&](const char* c) {
            QStringList out;
            for (int i = 0; i < rs.count(); ++i)
                out << rs.text(i, c);
            return out;
        };
        // Numeric sorting; text order would put "10" and "100" before "2.5".
        rs.sort("Qty ASC");
        QCOMPARE(column("Qty"), (QStringList{"-1", "2.5", "9", "10", "100"})); // numeric, not text
        rs.sort("Qty DESC");
        QCOMPARE(column("Qty"), (QStringList{"100", "10", "9", "2.5", "-1"}));
        rs.sort("Name ASC");
        // Pinyin order: A(阿) B(北) Z(张) Z(中); empty first.
        QCOMPARE(column("Name"), (QStringList{"", "阿强", "北京", "张三", "中国"}));
        rs.sort("Name DESC");
        QCOMPARE(column("Name").first(), QStringLiteral("中国"));
    }

    void rowsKeepTheirValuesThroughChanges() {
        Database db;
        makeFile(db, path("change.edb"), "k");
        db.exec("CREATE TABLE B (ID INTEGER, Name TEXT, Qty REAL, Data BLOB, Flag BIT)");
        db.exec("INSERT INTO B VALUES(1, '仓库甲', 1.5, x'00ff', 1)");
        db.exec("INSERT INTO B VALUES(2, '', NULL, NULL, 0)");
        db.exec("INSERT INTO B VALUES(3, 'é€😀', 3, x'', NULL)");
        RowSet rs = db.query("select ID, Name, Qty, Data, Flag from B order by ID");
        // INTEGER reads as LongLong, REAL as Double and TEXT as QString. A BLOB reads as its exact
        // bytes, and BIT 1 reads as true, shown as "True".
        QCOMPARE(rs.value(0, "ID").typeId(), int(QMetaType::LongLong));
        QCOMPARE(rs.value(0, "Qty").typeId(), int(QMetaType::Double));
        QCOMPARE(rs.value(0, "Name").typeId(), int(QMetaType::QString));
        QCOMPARE(rs.value(0, "Data"), QVariant(QByteArray("\x00\xff", 2)));
        QCOMPARE(rs.value(0, "Flag"), QVariant(true));
        QCOMPARE(rs.text(0, "Flag"), QStringLiteral("True"));
        QCOMPARE(rs.text(1, "Flag"), QStringLiteral("False"));
        // NULL reads as an invalid QVariant, and its text is empty.
        QVERIFY(!rs.value(1, "Qty").isValid());
        QCOMPARE(rs.text(1, "Qty"), QString());
        QCOMPARE(rs.value(1, "Name"), QVariant(QString()));
        QCOMPARE(rs.text(2, "Name"), QStringLiteral("é€😀"));

        // A copy is independent of the original.
        const RowSet before = rs;
        // setValue addresses cells by row and column index, so column 1 is Name and 2 is Qty.
        rs.setValue(0, 1, QStringLiteral("仓库乙"));
        rs.setValue(0, 2, QVariant());
        rs.setValue(1, 0, QVariant(7)); // an int stays an int
        QCOMPARE(before.text(0, "Name"), QStringLiteral("仓库甲"));
        QCOMPARE(before.text(0, "Qty"), QStringLiteral("1.5"));
        QCOMPARE(rs.text(0, "Name"), QStringLiteral("仓库乙"));
        QVERIFY(!rs.value(0, "Qty").isValid());
        QCOMPARE(rs.value(1, "ID").typeId(), int(QMetaType::Int));

        // Three values are given. Data and Flag are padded as invalid.
        rs.appendRow({qint64(4), QStringLiteral("新"), 0.1 + 0.2}); // short rows padded
        QCOMPARE(rs.count(), 4);
        QCOMPARE(rs.text(3, "Qty"), QStringLiteral("0.3"));
        QVERIFY(!rs.value(3, "Data").isValid());
        // Row 1 is the one whose ID was set to 7. Removing it leaves IDs 1, 3 and 4.
        rs.removeRow(1);
        QCOMPARE(rs.count(), 3);
        QStringList ids;
        for (int r = 0; r < rs.count(); ++r)
            ids << rs.text(r, "ID");
        QCOMPARE(ids, (QStringList{"1", "3", "4"}));

        rs.sort("ID DESC");
        QStringList names;
        for (rs.first(); !rs.eof(); rs.next())
            names << rs.text("Name");
        QCOMPARE(names, (QStringList{"新", "é€😀", "仓库乙"}));
        // After sorting, row 2 is ID 1 and still holds its blob: values move with their rows.
        QCOMPARE(rs.value(2, "Data"), QVariant(QByteArray("\x00\xff", 2)));
    }

    void textWidthReadsStoredText_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("width");
        QTest::newRow("latin") << "abc 12" << 6;
        QTest::newRow("two-byte") << "é×" << 2;
        // Characters below U+2E80 count 1 and those from U+2E80 up count 2. The character outside
        // the basic plane counts 4, so "😀x" is 5.
        QTest::newRow("below wide") << QString(QChar(0x2e7f)) << 1;
        QTest::newRow("first wide") << QString(QChar(0x2e80)) << 2;
        QTest::newRow("chinese") << "仓库A" << 5;
        QTest::newRow("full-width") << "（１）" << 6;
        QTest::newRow("outside basic plane") << "😀x" << 5;
        QTest::newRow("empty") << "" << 0;
    }
    void textWidthReadsStoredText() {
        QFETCH(QString, value);
        QFETCH(int, width);
        Database db;
        const QString file = path("width.edb");
        QFile::remove(file);
        makeFile(db, file, "k");
        db.exec("INSERT INTO T(Name, Qty) VALUES(?, ?)", {value, 12.5});
        RowSet rs = db.query("select Name, Qty from T");
        QCOMPARE(rs.textWidth(0, 0), width);
        // The number is measured by its text "12.5".
        QCOMPARE(rs.textWidth(0, 1), 4); // "12.5"
        rs.setValue(0, 0, value); // a value set in place counts the same
        QCOMPARE(rs.textWidth(0, 0), width);
    }

    void dialectDaysAndLeft() {
        Database db;
        makeFile(db, path("dialect.edb"), "k");
        // The two dates span a leap day, so the result is 3 rather than 2.
        QCOMPARE(db.scalar("select " + Dialect::daysBetween("?", "?"), {"2024-02-27", "2024-03-01"})
                     .toInt(),
                 3);
        // Dialect::left takes the first 4 characters.
        QCOMPARE(db.scalar("select " + Dialect::left("?", 4), {"2024-03-01"}).toString(),
                 QStringLiteral("2024"));
    }
    // The server edition's own rules, on the throw-away server of the
    // postgresql test run.
    void serverConnection() {
        if (!TestDatabase::onServer())
            QSKIP("needs a PostgreSQL server");
        TestDatabase t;
        Database& db = t.db();
        QVERIFY(db.isServer());
        // The server's own column types come from Dialect.
        db.exec("CREATE TABLE T(ID " + Dialect::autoIncrementKey() + ", Name VARCHAR(50), Qty " +
                Dialect::columnType("REAL") + ")");
        // Columns come back spelled as the statement spells them; a "?"
        // inside quotes is text, not a parameter.
        const RowSet rs =
            db.query("select ID, Name as theName, '?' as Mark, ? as Value from T", {5});
        QCOMPARE(rs.columns(), (QStringList{"ID", "theName", "Mark", "Value"}));
        // On a fresh table the first key returned is 1.
        QCOMPARE(Dialect::insertReturningId(db, "INSERT INTO T(Name, Qty) VALUES(?, ?)",
                                            {"12", 1.5}),
                 1);
        // A number compared with a text column, also inside a transaction.
        {
            Transaction tx(db);
            // An integer parameter against the VARCHAR column matches the text '12'.
            QCOMPARE(db.scalar("select count(*) from T where Name = ?", {12}).toInt(), 1);
            db.exec("INSERT INTO T(Name) VALUES(?)", {"kept"});
            tx.commit();
        }
        QCOMPARE(db.scalar("select count(*) from T").toInt(), 2);
        // A failure caught inside a transaction: the commit refuses and
        // nothing of the transaction is written.
        db.begin();
        db.exec("INSERT INTO T(Name) VALUES('lost')");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.exec("INSERT INTO NoSuchTable VALUES(1)"));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, db.commit());
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar("select count(*) from T where Name='lost'").toInt(), 0);
        // A unique key's refusal is recognised as such.
        db.exec("CREATE UNIQUE INDEX UX_T_Name ON T(Name)");
        try {
            db.exec("INSERT INTO T(Name) VALUES('kept')");
            QFAIL("the second 'kept' must be refused");
        } catch (const DatabaseError& e) {
            QVERIFY(e.isUniqueViolation());
        }
        // A password given in the string is never kept for messages.
        Database second;
        // location() is the text used in messages, so the password appended here must not appear
        // in it.
        second.connect(t.conninfo() + " password='" + qEnvironmentVariable("PGPASSWORD") + "'");
        QVERIFY(!second.location().contains("password"));
        QCOMPARE(second.scalar("select count(*) from T").toInt(), 2);
    }

    // The server ends the session (a restart, an administrator): the action
    // that finds out is reported in words and not done, the connection is
    // made again with the password given at the start, and the next action
    // works.  A transaction that was open is reported as not saved, and
    // nothing of it runs on the new connection.
    void serverReconnects() {
        if (!TestDatabase::onServer())
            QSKIP("needs a PostgreSQL server");
        TestDatabase t;
        Database db;
        const QByteArray password = qgetenv("PGPASSWORD");
        // The password is given apart from the connection string and kept in memory for
        // reconnecting.
        db.connect(t.conninfo(), QString::fromUtf8(password));
        db.exec("CREATE TABLE R(ID INTEGER, Name VARCHAR(20))");
        Database admin;
        t.openSecond(admin);
        // Ends db's server session from the admin connection. It then waits up to 500 times 10 ms
        // for the session to leave pg_stat_activity, so the next action surely meets a closed
        // session.
        const auto endSession = [&] {
            const int pid = db.scalar("select pg_backend_pid()").toInt();
            admin.exec("select pg_terminate_backend(?)", {pid});
            for (int i = 0; i < 500 && admin.scalar("select count(*) from pg_stat_activity "
                                                    "where pid = ?",
                                                    {pid})
                                               .toInt() > 0;
                 ++i)
                QTest::qWait(10);
        };
        // Runs the action and expects a connection-lost error that carries the given words and no
        // password. If nothing is thrown, the test fails.
        const auto lost = [](const std::function<void()>& action, const char* says) {
            try {
                action();
            } catch (const DatabaseError& e) {
                QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
                QVERIFY2(e.message().contains(QString::fromUtf8(says)), qPrintable(e.message()));
                QVERIFY(!e.message().contains("password"));
                return;
            }
            QFAIL("the broken connection went unnoticed");
        };
        const QString count = "select count(*) from R where Name <> ?";
        QCOMPARE(db.scalar(count, {"-"}).toInt(), 0); // prepared on the first session

        // Outside a transaction, with the password only in memory.
        qunsetenv("PGPASSWORD");
        endSession();
        lost([&] { db.scalar(count, {"-"}); }, "刚才的操作没有完成");
        // Only the action that found the loss fails. The next call reconnects and prepares the
        // statement again on the new session.
        QCOMPARE(db.scalar(count, {"-"}).toInt(), 0);
        db.exec("INSERT INTO R VALUES(?, ?)", {1, "after"});
        QCOMPARE(db.scalar(count, {"-"}).toInt(), 1);
        qputenv("PGPASSWORD", password);

        // Inside one: nothing of it is written, also not what follows.
        {
            Transaction tx(db);
            db.exec("INSERT INTO R VALUES(?, ?)", {2, "lost"});
            endSession();
            // While the transaction is open, every later action, even starting a nested
            // Transaction, is refused with the not-written message, and the commit throws. Nothing
            // continues silently on the new session.
            lost([&] { db.exec("INSERT INTO R VALUES(?, ?)", {3, "lost"}); }, "没有写入任何内容");
            lost([&] { db.exec("INSERT INTO R VALUES(?, ?)", {4, "lost"}); }, "没有写入任何内容");
            lost([&] { Transaction inner(db); }, "没有写入任何内容");
            QVERIFY_THROWS_EXCEPTION(DatabaseError, tx.commit());
        }
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar("select count(*) from R where Name = ?", {"lost"}).toInt(), 0);
        {
            Transaction tx(db);
            db.exec("INSERT INTO R VALUES(?, ?)", {5, "saved"});
            tx.commit();
        }
        // Two rows remain: 'after' and 'saved'. Every 'lost' row is gone.
        QCOMPARE(db.scalar(count, {"-"}).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDatabaseEngine)
#include "tst_database.moc"
