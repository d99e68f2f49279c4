/*
 * Runs Qt Test cases for database backup, restore, cleanup of leftover files, user-facing file
 * error texts and selective data clearing, each on its own TestDatabase. The helpers in the
 * anonymous namespace book stock movements through DM(), list merchants, list folder entries, and
 * build a writable folder full of planted links. The cases check several things: a backup holds
 * one moment of the data even while another connection writes, and backups are never readable by
 * group or others. Planted links must never be written through. A refused backup or restore leaves
 * the live database open and the folders as they were. Clearing either empties every ticked group
 * or none.
 */
#include "TestDatabase.h"
#include "data/DataClearing.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/FileErrorText.h"
#include "data/Schema.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"
#include "data/WorkFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <sqlcipher/sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

// This time is fixed so the name of the kept database is predictable: 2024-04-19 15:30:05 yields
// the suffix ".before-restore-20240419-153005" checked in restoreBringsTheBackupBack.
const QDateTime restoreTime(QDate(2024, 4, 19), QTime(15, 30, 5));

// A movement booked the way a document books it.
void book(qint64 aid, qint64 sid, double in) {
    // The quantity is written first, then the matching movement row; tests later expect
    // StockLedgerCheck::run to report nothing, so both halves are booked together.
    DM().SaveWare(aid, in, sid);
    DM().mySaveUWList(QStringLiteral("采购入库"), QStringLiteral("2404190001"), sid, aid, in, 0);
}

QStringList merchants(Database& db) {
    // The list is sorted by name, so comparisons with QStringList literals do not depend on the
    // order of insertion.
    const RowSet rs = db.query("SELECT MName FROM UMerchant ORDER BY MName");
    QStringList names;
    for (int i = 0; i < rs.count(); ++i)
        names << rs.text(i, 0);
    return names;
}

void addMerchant(Database& db, const QString& name) {
    db.exec("INSERT INTO UMerchant(MName) VALUES(?)", {name});
}

QStringList filesIn(const QString& dir) {
    // Hidden entries are not listed, so dot-named work folders never show up here; tests that must
    // see everything use entriesIn instead.
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

// Everything in a folder, hidden entries and links (also broken ones) included.
QStringList entriesIn(const QString& dir) {
    // Tests take this list before and after an operation and compare the two, so any extra entry
    // makes the comparison fail, even a dangling link or a hidden file.
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    // On failure QVERIFY2 returns only from this helper; the calling test goes on and fails at its
    // own later checks.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(data);
}

QByteArray contents(const QString& path) {
    QFile f(path);
    // An unreadable file yields a marker rather than empty bytes, so comparing it with real
    // content still fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// A folder others may write into, as a shared backup folder is, with a
// link planted at every name a backup or restore of "name" could use; all
// point at a file of the user's own that must stay as it is.
struct SharedFolder {
    // This member is declared first because folder and precious below are built from tmp.path();
    // moving it lower would build those paths from a directory that is not yet set up.
    QTemporaryDir tmp;
    QString folder = tmp.path() + "/shared";
    QString precious = tmp.path() + "/precious.txt";
    QByteArray original = "不能被覆盖的文件\n";

    SharedFolder(const QString& name, const QString& base)
        : tmp(base.isEmpty() ? QDir::tempPath() + "/lansui-XXXXXX" : base + "/lansui-XXXXXX") {
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7770)));
        writeFile(precious, original);
        // The suffixes cover the SQLite side files of the target, of a ".part" work file, and the
        // ".new" and ".tmp" names. Each one links to precious, so a write through any of them
        // would change precious.
        for (const char* suffix : {"-wal", "-shm", "-journal", ".part", ".part-journal",
                                   ".part-wal", ".part-shm", ".new", ".tmp"})
            QVERIFY(QFile::link(precious, folder + "/" + name + QString::fromLatin1(suffix)));
    }
    // The check reads precious by its own path, not through a link, and compares its bytes with
    // what the constructor wrote.
    bool untouched() const { return contents(precious) == original; }
};

// A folder on another disk than the temporary folder, or empty.
QString otherDisk() {
    // The device ids of the temporary folder and of /dev/shm are compared. A failed stat, the same
    // device, or a /dev/shm that cannot be written gives an empty result, and the caller then
    // skips the row.
    struct stat tmp {
    }, shm{};
    if (::stat(QFile::encodeName(QDir::tempPath()).constData(), &tmp) != 0 ||
        ::stat("/dev/shm", &shm) != 0 || tmp.st_dev == shm.st_dev ||
        !QFileInfo("/dev/shm").isWritable())
        return QString();
    return QStringLiteral("/dev/shm");
}

QStringList workFolders(const QString& dir) {
    // Work folder names begin with a dot, so QDir::Hidden is needed for them to be listed at all.
    return QDir(dir).entryList({".lansui-work-*"}, QDir::Dirs | QDir::Hidden);
}

} // namespace

// Each private slot is one test case, and a slot ending in _data supplies the rows for the slot of
// the same name. The cases do not depend on each other: each one creates its own TestDatabase and
// its own temporary folders.
class TestDatabaseBackup : public QObject {
    Q_OBJECT
private slots:
    void backupFileNameFromWorkDate_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        // The work date becomes the file name with ".edb". A trailing separator is not doubled,
        // and the root folder "/" gives "/2024-04-19.edb".
        QTest::newRow("folder") << "/mnt/备份"
                                << "/mnt/备份/2024-04-19.edb";
        QTest::newRow("trailing separator") << "/mnt/backup/"
                                            << "/mnt/backup/2024-04-19.edb";
        QTest::newRow("root") << "/"
                              << "/2024-04-19.edb";
    }
    void backupFileNameFromWorkDate() {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(DatabaseBackup::backupFileName(folder, "2024-04-19"), expected);
    }

    void backupWhileAnotherConnectionWrites() {
        TestDatabase t;
        book(1, 1, 5);
        addMerchant(t.db(), "甲");
        // Enough pages for the copy to take several steps.
        t.db().exec("CREATE TABLE Filler(x BLOB)");
        {
            Transaction tr(t.db());
            for (int i = 0; i < 120; ++i)
                t.db().exec("INSERT INTO Filler(x) VALUES(?)", {QByteArray(64 * 1024, char(i))});
            tr.commit();
        }
        Database writer;
        // A second connection to the same file writes while the backup runs, to show that
        // concurrent writes neither block the copy nor get into it.
        writer.open(t.path(), TestDatabase::key());
        QTemporaryDir out;
        const QString target = out.path() + "/2024-04-19.edb";
        int steps = 0;
        // Each progress call adds one merchant through writer. After N calls the live database
        // holds 1 + N merchants, while the copy must still hold only "甲".
        DatabaseBackup::backup(t.path(), target, TestDatabase::key(), [&](int done, int total) {
            QVERIFY(done <= total);
            addMerchant(writer, QStringLiteral("写入%1").arg(++steps));
        });
        QVERIFY2(steps >= 2, "the copy should take several steps");
        QCOMPARE(merchants(t.db()).size(), 1 + steps);

        // An empty string from problemWith means the file opened with the key and passed its
        // checks.
        QCOMPARE(DatabaseBackup::problemWith(target, TestDatabase::key()), QString());
        // Nothing but the backup is left in the folder, and only its owner may read it.
        QCOMPARE(filesIn(out.path()), QStringList{"2024-04-19.edb"});
        // The mask keeps only the group and other read bits, so an empty result means only the
        // owner may read the backup.
        QCOMPARE(QFile::permissions(target) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        Database copy;
        copy.open(target, TestDatabase::key());
        // One moment of the data: the writes made during the copy are not in it.
        QCOMPARE(merchants(copy), QStringList{"甲"});
        QVERIFY(StockLedgerCheck::run(copy).isEmpty());

        // A second backup of the day replaces the first.
        addMerchant(t.db(), "乙");
        // The target name is the same as before. The check below on the folder's files shows the
        // old backup was replaced and no work file remains.
        DatabaseBackup::backup(t.path(), target, TestDatabase::key());
        copy.open(target, TestDatabase::key());
        QCOMPARE(merchants(copy).size(), 2 + steps);
        copy.close();
        QCOMPARE(filesIn(out.path()), QStringList{"2024-04-19.edb"});
    }

    void backupRefusals() {
        TestDatabase t;
        // Over the database itself, or into a folder that does not exist.
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 DatabaseBackup::backup(t.path(), t.path(), TestDatabase::key()));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError,
            DatabaseBackup::backup(t.path(), t.dir() + "/无此文件夹/a.edb", TestDatabase::key()));
        // A backup that fails half-way (here: the wrong key) leaves nothing behind.
        QTemporaryDir out;
        // With the wrong key the backup throws, and the checks below show the folder is empty, no
        // work folder remains under Data, and the live connection still answers queries.
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, DatabaseBackup::backup(t.path(), out.path() + "/a.edb", "wrong-key"));
        QCOMPARE(entriesIn(out.path()), QStringList());
        QCOMPARE(workFolders(t.dir() + "/Data"), QStringList());
        QCOMPARE(t.db().scalar("SELECT count(*) FROM SUser").toInt(), 1);
    }

    // A backup into a folder others may write into, and a restore from it:
    // links planted there at every name they could use (the target's own
    // included) lead nowhere, and nothing is left behind.
    void sharedFolderLinksLeadNowhere_data() {
        QTest::addColumn<bool>("anotherDisk");
        QTest::newRow("same disk") << false;
        QTest::newRow("another disk") << true;
    }
    void sharedFolderLinksLeadNowhere() {
        QFETCH(bool, anotherDisk);
        // An empty base makes SharedFolder use the system temporary folder, which is the "same
        // disk" row.
        const QString base = anotherDisk ? otherDisk() : QString();
        if (anotherDisk && base.isEmpty())
            QSKIP("no second disk (/dev/shm) here");
        TestDatabase t;
        addMerchant(t.db(), "备份时");
        const QString name = "2024-04-19.edb";
        SharedFolder shared(name, base);
        const QString target = shared.folder + "/" + name;
        // The target name itself is also a link to precious, so a backup that opened it by name
        // would overwrite the user's file.
        QVERIFY(QFile::link(shared.precious, target));
        // These names are taken while the target is still a link. The same list afterwards means
        // the backup took the link's place and added nothing.
        const QStringList links = entriesIn(shared.folder);

        DatabaseBackup::backup(t.path(), target, TestDatabase::key());
        QVERIFY(shared.untouched());
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(entriesIn(shared.folder), links); // the backup in place of its link, nothing else
        QCOMPARE(QFile::permissions(target) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QCOMPARE(workFolders(t.dir() + "/Data"), QStringList());
        // Checked on a copy: opening it by name there would follow the links.
        const QString copy = t.dir() + "/copy.edb";
        // By now the target is a regular file, so copying it reads the backup itself; problemWith
        // then opens the copy, which has no planted side files beside it.
        QVERIFY(QFile::copy(target, copy));
        QCOMPARE(DatabaseBackup::problemWith(copy, TestDatabase::key()), QString());

        addMerchant(t.db(), "备份后");
        // A restore from the shared folder must also leave precious and the folder's entries as
        // they were.
        DatabaseBackup::restore(t.db(), t.path(), target, TestDatabase::key(), restoreTime);
        QVERIFY(shared.untouched());
        QCOMPARE(entriesIn(shared.folder), links);
        QCOMPARE(workFolders(t.dir() + "/Data"), QStringList());
        // Restore leaves the connection closed, so it is reopened before reading back the restored
        // merchant.
        t.db().open(t.path(), TestDatabase::key());
        QCOMPARE(merchants(t.db()), QStringList{"备份时"});
    }

    void leftoversOfKilledBackupsAndRestoresGo() {
        TestDatabase t;
        const QString data = t.dir() + "/Data";
        // A work folder a killed backup left, and one a running backup holds.
        QVERIFY(QDir(data).mkdir(".lansui-work-Ab12Cd"));
        writeFile(data + "/.lansui-work-Ab12Cd/backup.edb", "x");
        const WorkFolder running(data);
        writeFile(running.filePath("backup.edb"), "y");
        // Restore copies of earlier versions beside the database, and the user's own files.
        for (const char* name : {"db.edb.restore-Xy34Zw", "db.edb.restore-Xy34Zw-wal"})
            writeFile(data + "/" + name, "z");
        // These names start like restore copies but lack the random-suffix shape, so they count as
        // the user's files and must stay.
        for (const char* name : {"db.edb.restore-notes.txt", "笔记.txt"})
            writeFile(data + "/" + QString::fromUtf8(name), "mine");
        DataFolder::removeLeftovers(t.dir());
        QCOMPARE(workFolders(data), QStringList{QFileInfo(running.path()).fileName()});
        QVERIFY(QFileInfo::exists(running.filePath("backup.edb")));
        // Every name with the random-suffix form, including its "-wal" side file, must be gone
        // after removeLeftovers.
        for (const QString& name : filesIn(data))
            QVERIFY2(!name.startsWith("db.edb.restore-X"), qPrintable(name));
        QVERIFY(QFileInfo::exists(data + "/db.edb.restore-notes.txt"));
        QVERIFY(QFileInfo::exists(data + "/笔记.txt"));

        // Part files killed backups left in a backup folder go at the next
        // backup there, unless a running backup holds one.
        QTemporaryDir out;
        // A leftover has the form "<backup name>.<six characters>.part" with optional side-file
        // suffixes. The names in mine break that shape and must stay.
        const QStringList leftovers = {"2024-04-19.edb.Ab12Cd.part",
                                       "2024-04-19.edb.Ab12Cd.part-journal",
                                       "2024-04-17.edb.Qw12Er.part-wal"};
        const QStringList mine = {"2024-04-19.edb.bak", "notes.part", "photo.Ab12Cd.part"};
        for (const QString& name : leftovers + mine)
            writeFile(out.path() + "/" + name, "x");
        const QString held = "2024-04-19.edb.Hh77Jj.part";
        QFile holding(out.path() + "/" + held);
        QVERIFY(holding.open(QIODevice::WriteOnly));
        // An exclusive flock stands in for a running backup. The lock lasts while holding stays
        // open, that is, until the end of this test.
        QCOMPARE(::flock(holding.handle(), LOCK_EX), 0);
        DatabaseBackup::backup(t.path(), out.path() + "/2024-04-19.edb", TestDatabase::key());
        // Both lists are sorted before comparing, so the test does not depend on the order in
        // which names were added to expected.
        QStringList expected = mine + QStringList{held, "2024-04-19.edb"};
        expected.sort();
        QStringList found = filesIn(out.path());
        found.sort();
        QCOMPARE(found, expected);
    }

    void restoreRefusesWhatIsNoBackup_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero bytes") << "empty"
                                    << "空文件";
        QTest::newRow("another key") << "key"
                                     << "另一个密码";
        QTest::newRow("plain SQLite file") << "plain"
                                           << "不能用本程序的数据库密码打开";
        QTest::newRow("newer schema") << "newer"
                                      << "更新版本的程序";
        QTest::newRow("without core tables") << "core"
                                             << "缺少数据表 SUnit";
        QTest::newRow("missing file") << "missing"
                                      << "找不到文件";
        // A pipe would otherwise wait for a writer, holding the data folder.
        QTest::newRow("pipe") << "pipe"
                              << "不是普通文件";
        QTest::newRow("folder") << "folder"
                                << "不是普通文件";
    }
    void restoreRefusesWhatIsNoBackup() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        TestDatabase t;
        addMerchant(t.db(), "现有");
        QTemporaryDir out;
        const QString file = out.path() + "/2024-04-18.edb";
        if (kind == "empty") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "key") {
            Database other;
            other.create(file, "another-key");
            Schema::create(other);
        } else if (kind == "plain") {
            sqlite3* plain = nullptr;
            QCOMPARE(sqlite3_open(file.toUtf8().constData(), &plain), SQLITE_OK);
            // This is an unencrypted SQLite file with tables named like real ones. It must still
            // be refused, because the program's key cannot open it.
            QCOMPARE(sqlite3_exec(plain, "CREATE TABLE SUser(x); CREATE TABLE RUser(x);", nullptr,
                                  nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close(plain);
        } else if (kind == "pipe") {
            // The FIFO has no writer, so opening it for reading would block; the restore must
            // refuse it as not a regular file.
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(file));
        } else if (kind == "newer" || kind == "core") {
            DatabaseBackup::backup(t.path(), file, TestDatabase::key());
            Database b;
            b.open(file, TestDatabase::key());
            // A schema version one above the current one must be refused with the "newer program"
            // message.
            if (kind == "newer")
                b.setSchemaVersion(Schema::currentVersion + 1);
            else
                b.exec("DROP TABLE SUnit");
        }
        // The Data folder is listed before the restore so the test can prove afterwards that
        // nothing was added or removed.
        const QStringList before = entriesIn(t.dir() + "/Data");
        try {
            DatabaseBackup::restore(t.db(), t.path(), file, TestDatabase::key(), restoreTime);
            // This line is reached only if restore returned normally, which for these inputs is a
            // failure.
            QFAIL("the file was restored");
        } catch (const DatabaseError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
        // The database is untouched and still open; nothing is left behind.
        QVERIFY(t.db().isOpen());
        QCOMPARE(merchants(t.db()), QStringList{"现有"});
        QCOMPARE(entriesIn(t.dir() + "/Data"), before);
    }

    // What the user reads when a file operation fails: Chinese, the
    // system's or the engine's words in brackets.
    void failureTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // For errno only the Chinese prefix and the opening full-width bracket are checked, since
        // the system's wording varies. The engine rows check the whole bracketed message.
        QTest::newRow("full disk") << FileErrorText::ofErrno(ENOSPC) << "磁盘空间不足（";
        QTest::newRow("no right") << FileErrorText::ofErrno(EACCES) << "没有权限（";
        QTest::newRow("engine: full")
            << FileErrorText::ofEngine(SQLITE_FULL, "database or disk is full")
            << "磁盘空间不足（database or disk is full）";
        QTest::newRow("engine: write error")
            << FileErrorText::ofEngine(SQLITE_IOERR_WRITE, "disk I/O error")
            << "磁盘读写出错（disk I/O error）";
    }
    void failureTexts() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The comparison is by prefix, so the system text after the bracket is free to differ.
        QVERIFY2(text.startsWith(expected), qPrintable(text));
    }

    void restoreBringsTheBackupBack() {
        TestDatabase t;
        book(1, 1, 5);
        addMerchant(t.db(), "备份时");
        QTemporaryDir out;
        const QString file = out.path() + "/2024-04-18.edb";
        DatabaseBackup::backup(t.path(), file, TestDatabase::key());
        addMerchant(t.db(), "备份后");
        book(1, 1, 2);

        // Restore returns where the previous database was kept: the database path plus
        // ".before-restore-" and restoreTime formatted as date and time.
        const QString kept =
            DatabaseBackup::restore(t.db(), t.path(), file, TestDatabase::key(), restoreTime);
        QCOMPARE(kept, t.path() + ".before-restore-20240419-153005");
        // Restore leaves the connection closed; callers must open it again before use.
        QVERIFY(!t.db().isOpen());

        t.db().open(t.path(), TestDatabase::key());
        QCOMPARE(merchants(t.db()), QStringList{"备份时"});
        // Stock is 5, not 7: the booking of 2 made after the backup is gone with the restore.
        QCOMPARE(DM().stockOnHand(1, 1), 5.0);
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
        // The data before the restore is kept whole, and the backup file unchanged.
        Database before;
        before.open(kept, TestDatabase::key());
        QCOMPARE(merchants(before), (QStringList{"备份后", "备份时"}));
        QCOMPARE(DatabaseBackup::problemWith(file, TestDatabase::key()), QString());
        QCOMPARE(filesIn(out.path()), QStringList{"2024-04-18.edb"});
        // The restored database must also be unreadable by group and others.
        QCOMPARE(QFile::permissions(t.path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
    }

    void restoreOverADatabaseThatNoLongerOpens() {
        TestDatabase t;
        QTemporaryDir out;
        const QString file = out.path() + "/2024-04-18.edb";
        DatabaseBackup::backup(t.path(), file, TestDatabase::key());
        // The connection is closed so the file can be truncated and overwritten below.
        t.db().close();
        // A damaged file and the log a crash left beside it.
        QFile damaged(t.path());
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        QFile log(t.path() + "-wal");
        QVERIFY(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(4096, 'y'));
        log.close();

        const QString kept =
            DatabaseBackup::restore(t.db(), t.path(), file, TestDatabase::key(), restoreTime);
        // Both stay together under the kept name; the restored file opens.
        QCOMPARE(QFileInfo(kept).size(), 4096);
        QCOMPARE(QFileInfo(kept + "-wal").size(), 4096);
        QVERIFY(!QFileInfo::exists(t.path() + "-wal"));
        QCOMPARE(DatabaseBackup::problemWith(t.path(), TestDatabase::key()), QString());

        // A data folder without a database (a new machine) takes the backup as it is.
        QFile::remove(t.path());
        QCOMPARE(DatabaseBackup::restore(t.db(), t.path(), file, TestDatabase::key(), restoreTime),
                 QString());
        QCOMPARE(DatabaseBackup::problemWith(t.path(), TestDatabase::key()), QString());
    }

    void clearingEmptiesTheTickedGroups_data() {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QStringList>("kept");
        // Each row gives the group captions to tick, the tables that must end up empty, and the
        // tables that must keep their rows.
        QTest::newRow("documents keep stock")
            << QStringList{"采购单", "领用单"} << QStringList{"UIn_CG", "UIn_CG_Bill", "UOut_LY"}
            << QStringList{"UWare", "UWList", "SStorage", "SLW", "UOut_JC", "UArticle"};
        QTest::newRow("warehouses take grants along")
            << QStringList{"库存"} << QStringList{"SStorage", "UWare", "UWList", "SLW"}
            << QStringList{"UIn_CG", "UArticle", "UMerchant"};
        QTest::newRow("items, suppliers, persons")
            << QStringList{"物品", "供应商", "人员"}
            << QStringList{"UAType", "UArticle", "UMerchant", "SDepartment", "SPerson"}
            << QStringList{"UAccessory", "SStorage", "UWare"};
    }
    void clearingEmptiesTheTickedGroups() {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, emptied);
        QFETCH(QStringList, kept);
        TestDatabase t;
        Database& db = t.db();
        db.exec("INSERT INTO UAType(theName) VALUES('文具')");
        db.exec("INSERT INTO UArticle(theNum, AName) VALUES('A1', '铅笔')");
        db.exec("INSERT INTO UAccessory(AID, theName) VALUES(1, '笔帽')");
        db.exec("INSERT INTO UMerchant(MName) VALUES('供货商')");
        db.exec("INSERT INTO SDepartment(DName) VALUES('办公室')");
        db.exec("INSERT INTO SPerson(PName) VALUES('张三')");
        for (const char* table : {"UIn_CG", "UOut_LY", "UOut_JC"})
            db.exec(QStringLiteral("INSERT INTO %1(theNum) VALUES('2404190001')").arg(table));
        db.exec("INSERT INTO UIn_CG_Bill(theNum, AID) VALUES('2404190001', 1)");
        book(1, 1, 5);
        // Every listed table is first shown to have rows, so a zero count afterwards can only come
        // from the clearing.
        for (const QString& table : emptied + kept)
            QVERIFY2(db.scalar("SELECT count(*) FROM " + table).toInt() > 0, qPrintable(table));

        DataClearing::clear(db, captions);
        for (const QString& table : emptied)
            QVERIFY2(db.scalar("SELECT count(*) FROM " + table).toInt() == 0, qPrintable(table));
        for (const QString& table : kept)
            QVERIFY2(db.scalar("SELECT count(*) FROM " + table).toInt() > 0, qPrintable(table));
        const bool warehouses = captions.contains("库存");
        // The theCK value of SMRX row 1 must become null exactly when "库存" is ticked, and stay set
        // otherwise.
        QCOMPARE(db.scalar("SELECT theCK FROM SMRX WHERE ID=1").isNull(), warehouses);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void clearingIsAllOrNothing() {
        TestDatabase t;
        Database& db = t.db();
        book(1, 1, 5);
        db.exec("INSERT INTO UMerchant(MName) VALUES('供货商')");
        // The last group cannot be emptied: the earlier ones stay as they were.
        db.exec("DROP TABLE SPerson");
        QVERIFY_THROWS_EXCEPTION(DatabaseError,
                                 DataClearing::clear(db, {"库存", "供应商", "人员"}));
        // After the throw no transaction is left open, and the rows of the earlier groups are back
        // as they were.
        QVERIFY(!db.inTransaction());
        QCOMPARE(db.scalar("SELECT count(*) FROM UWare").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM SLW").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM UMerchant").toInt(), 1);
        // Clearing with the caption "仓库" must also throw DatabaseError.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DataClearing::clear(db, {"仓库"}));
    }
};

// QTEST_GUILESS_MAIN runs every test slot with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_databasebackup.moc"
