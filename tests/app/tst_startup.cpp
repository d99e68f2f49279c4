/*
 * Qt Test cases for starting on a data folder. Startup::start creates or opens the encrypted
 * database Data/db.edb, resets file and folder modes to owner-only, takes a lock file per folder,
 * and reads the database key kept per folder in the AppSettings file. A pending key entry there
 * carries a key change across an interrupted run. Some cases work in process through Startup and
 * the DM database, and others launch the built executable with a private home and no display.
 * StderrCapture, modeOf and contents let a case compare printed output, modes and bytes before and
 * after a refused start. cleanup closes DM's database after each case so the next can open its
 * own.
 */
#include "NonRoot.h"
#include "ScriptedPrompt.h"
#include "app/Startup.h"
#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/TfrmDM.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryFile>
#include <QtTest>
#include <cstdio>
#include <unistd.h>

namespace {

// What the program prints on stderr while it lives.
class StderrCapture {
public:
    // Flushes stdio first so earlier buffered output still reaches the real stderr. It then keeps
    // a duplicate of descriptor 2 and points descriptor 2 at the temporary file, which captures
    // writes from Qt and the C library alike.
    StderrCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }
    // Restores stderr before reading so that everything written is flushed into the file. Later
    // writes go to the real stderr again.
    QString text() {
        restore();
        file_.seek(0);
        return QString::fromUtf8(file_.readAll());
    }

private:
    void restore() {
        // A value of -1 marks stderr as already restored, so text() followed by the destructor
        // restores and closes the duplicate only once.
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Permission bits of owner, group and others, without Qt's "user" copy.
QFileDevice::Permissions modeOf(const QString& path) {
    // QFile::permissions also sets the ReadUser, WriteUser and ExeUser bits for the current user.
    // Masking to owner, group and other bits makes the result comparable with the constants below,
    // whoever runs the test.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                     QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return QFile::permissions(path) & all;
}

// In octal these are 0600 for files, 0700 for a private folder and 0755 for a loosened folder.
constexpr auto privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr auto privateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto sharedFolder = privateFolder | QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                              QFileDevice::ReadOther | QFileDevice::ExeOther;

// A data folder with a new database, closed again.
void makeFolder(const QString& dir) {
    // start creates the folder and a new database when none exist. Closing DM's database
    // afterwards lets the case damage, reopen or restart it.
    Startup s;
    QVERIFY(s.start(dir));
    DM().db().close();
}

// Runs the program as a user would from a terminal without any display,
// with its settings and data in home.
struct Run {
    // -1 means the child did not start, crashed, or was killed after the timeout.
    int exitCode = -1;
    QString out, err;
};
Run runProgram(const QString& home, const QStringList& args, const QByteArray& input,
               const QString& platform) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the display variables reproduces a terminal with no display, and a given platform
    // asks for one that is not there. HOME, the XDG folders and TMPDIR all point into home, so the
    // child's settings, data and temporary files stay inside the test's folder.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    if (!platform.isEmpty())
        env.insert("QT_QPA_PLATFORM", platform);
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/config");
    env.insert("XDG_DATA_HOME", home + "/share");
    env.insert("TMPDIR", home);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(LANSUI_EXE), args);
    Run run;
    if (!p.waitForStarted())
        return run;
    // All input is written and the channel closed, so a read past the scripted answers sees end of
    // input instead of blocking.
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(60000)) { // a program waiting for nobody
        p.kill();
        p.waitForFinished();
        run.err = QStringLiteral("still running after a minute");
        return run;
    }
    // A crash counts as -1 whatever exitCode would report.
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.out = QString::fromUtf8(p.readAllStandardOutput());
    run.err += QString::fromUtf8(p.readAllStandardError());
    return run;
}

// The program's own settings file under home, for writing into it from here.
class ProgramSettings {
public:
    // Points AppSettings at the settings file the child uses under its XDG_CONFIG_HOME, and
    // restores the previous path on destruction. Reads and writes made in scope therefore reach
    // the child's settings, not the test's.
    explicit ProgramSettings(const QString& home) : saved_(AppSettings::filePath()) {
        AppSettings::useFile(home + "/config/lansui/lansui.conf");
    }
    ~ProgramSettings() { AppSettings::useFile(saved_); }

private:
    QString saved_;
};

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }
    void cleanup() { DM().db().close(); }

    void firstRunMakesAPrivateEncryptedFolder() {
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/数据";
        makeFolder(dir);
        // The file must not start with the plain SQLite header, so it is stored encrypted.
        QVERIFY(!contents(dir + "/Data/db.edb").startsWith("SQLite format 3"));
        // The root, Data, Image and Files folders are each created 0700.
        for (const QString sub : {"", "/Data", "/Image", "/Files"})
            QCOMPARE(modeOf(dir + sub), privateFolder);
        QCOMPARE(modeOf(dir + "/Data/db.edb"), privateFile);

        // Loosened by hand, they are made private again at the next start.
        QFile::setPermissions(dir, sharedFolder);
        QFile::setPermissions(dir + "/Data", sharedFolder);
        QFile::setPermissions(dir + "/Data/db.edb",
                              privateFile | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        QVERIFY(AppSettings::setPendingDatabaseKey(dir, "x")); // the settings file exists
        QFile::setPermissions(AppSettings::filePath(), privateFile | QFileDevice::ReadOther);
        Startup s;
        // Start still succeeds although pending key "x" was recorded, because the file was never
        // re-encrypted with it.
        QVERIFY(s.start(dir));
        QCOMPARE(DM().db().scalar("select count(*) from SUser").toInt(), 1);
        QCOMPARE(modeOf(dir), privateFolder);
        QCOMPARE(modeOf(dir + "/Data"), privateFolder);
        QCOMPARE(modeOf(dir + "/Data/db.edb"), privateFile);
        QCOMPARE(modeOf(AppSettings::filePath()), privateFile);
    }

    // Each row names a damage applied to a freshly made folder, with text expected in the single
    // critical message. "empty" and "garbage" overwrite the file, and the read-only rows change
    // modes. Any other value runs as ';'-separated SQL on the opened database.
    void refusedDatabaseIsLeftAlone_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty file") << "empty"
                                    << "是空文件";
        QTest::newRow("no SUser") << "DROP TABLE SUser"
                                  << "缺少数据表 SUser";
        QTest::newRow("no RUser, no SUnit") << "DROP TABLE SUnit;DROP TABLE RUser"
                                            << "缺少数据表 RUser、SUnit";
        QTest::newRow("not a database") << "garbage"
                                        << "密码错误或不是数据库文件";
        QTest::newRow("read-only file") << "read-only file"
                                        << "是只读的";
        QTest::newRow("read-only folder") << "read-only folder"
                                          << "不能写入";
    }
    void refusedDatabaseIsLeftAlone() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        // Mode bits do not restrict root. When rerunIfRoot yields a code, the row has been run in
        // another process and only that run's exit code 0 is checked here.
        if (damage.startsWith("read-only"))
            if (const auto code = NonRoot::rerunIfRoot()) {
                QCOMPARE(*code, 0);
                return;
            }
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/data";
        const QString file = dir + "/Data/db.edb";
        makeFolder(dir);
        if (damage == "empty" || damage == "garbage") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (damage == "garbage")
                f.write(QByteArray(8192, 'x'));
        } else if (damage == "read-only file") {
            QFile::setPermissions(file, QFileDevice::ReadOwner);
        } else if (damage == "read-only folder") {
            QFile::setPermissions(dir + "/Data", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        } else {
            DM().db().open(file, AppSettings::databaseKey(dir));
            for (const QString& statement : damage.split(';'))
                DM().db().exec(statement);
            DM().db().close();
        }
        // Snapshots of bytes and file names prove that a refused start neither rewrote the
        // database nor left new files in Data.
        const QByteArray before = contents(file);
        const QStringList filesBefore = QDir(dir + "/Data").entryList(QDir::Files);

        auto* prompt = ScriptedPrompt::install();
        bool started = true;
        QString printed;
        {
            // Scoped so that stderr is restored before any check prints a failure.
            StderrCapture capture;
            Startup s;
            started = s.start(dir);
            printed = capture.text();
        }
        // Modes are reset before the checks because a failing QVERIFY returns at once. Without
        // this, a read-only folder would be left that QTemporaryDir cannot empty.
        QFile::setPermissions(dir + "/Data", privateFolder);
        QFile::setPermissions(file, privateFile);

        QVERIFY(!started);
        QVERIFY(!DM().db().isOpen());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].icon, PromptHandler::Icon::Critical);
        QVERIFY2(prompt->lastText().contains(message), qPrintable(prompt->lastText()));
        // The same text must also appear on stderr, so the refusal is visible without any window.
        QVERIFY2(printed.contains(prompt->lastText()), qPrintable(printed));
        QCOMPARE(contents(file), before);
        QCOMPARE(QDir(dir + "/Data").entryList(QDir::Files), filesBefore);
    }

    void emptyDataFolderRefused() {
        auto* prompt = ScriptedPrompt::install();
        Startup s;
        QVERIFY(!s.start(QString()));
        QCOMPARE(prompt->lastText(), QStringLiteral("数据文件夹不能为空，请指定数据文件夹。"));
    }

    void oneProgramPerDataFolder() {
        QTemporaryDir tmp;
        auto* prompt = ScriptedPrompt::install();
        Startup first;
        QVERIFY(first.start(tmp.path() + "/a"));
        // The lock file lives in Data. The second start spells the same folder with a trailing
        // slash and is still refused.
        QVERIFY(QFileInfo::exists(tmp.path() + "/a/Data/lansui.lock"));
        Startup second;
        QVERIFY(!second.start(tmp.path() + "/a/"));
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->lastText(), QStringLiteral("岚穗物品管理软件 已经打开了！"));
        QCOMPARE(prompt->shown.last().caption, QStringLiteral("警告"));
        QCOMPARE(prompt->shown.last().icon, PromptHandler::Icon::Warning);
        // Another data folder is another program's.
        Startup other;
        // first still holds its lock here, yet a different folder starts.
        QVERIFY(other.start(tmp.path() + "/b"));
    }

    void lockOfAnotherProcessAndOfAKilledOne() {
        QTemporaryDir home;
        const QString dir = home.path() + "/data";
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("TMPDIR", home.path()); // a temporary folder of its own
        QProcess other;
        other.setProcessEnvironment(env);
        other.start(QStringLiteral(LANSUI_EXE), {"--data-dir", dir});
        // The database file appearing shows that the child has started on the folder, which may
        // take up to a minute.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(dir + "/Data/db.edb"), 60000);

        auto* prompt = ScriptedPrompt::install();
        {
            Startup s;
            QVERIFY(!s.start(dir));
            QCOMPARE(prompt->lastText(), QStringLiteral("岚穗物品管理软件 已经打开了！"));
        }
        // Killed, it leaves its lock file behind; the next start takes it over.
        other.kill();
        QVERIFY(other.waitForFinished());
        // The lock file outlives its killed holder, so its presence alone does not refuse a start.
        QVERIFY(QFileInfo::exists(dir + "/Data/lansui.lock"));
        Startup s;
        QVERIFY(s.start(dir));
    }

    void keyBelongsToItsFolder() {
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a", b = tmp.path() + "/b";
        makeFolder(a);
        makeFolder(b);
        // a's key, which b also had before the change. It is checked below by failing to open b
        // with it.
        const QString builtIn = AppSettings::databaseKey(a);
        // Contains a quote and non-ASCII text, which must survive both the re-encryption and the
        // settings file.
        const QString key = QStringLiteral("新'密码");
        {
            Startup s;
            QVERIFY(s.start(b));
            QVERIFY(s.changeDatabaseKey(key));
        }
        DM().db().close();
        QCOMPARE(AppSettings::databaseKey(b), key);
        // a/../b/ names b, so the lookup resolves the folder before finding its key.
        QCOMPARE(AppSettings::databaseKey(a + "/../b/"), key); // any spelling of the folder
        QCOMPARE(AppSettings::databaseKey(a), builtIn);
        // A completed change leaves no pending key, and the rewritten settings file stays 0600.
        QVERIFY(AppSettings::pendingDatabaseKey(b).isEmpty());
        QCOMPARE(modeOf(AppSettings::filePath()), privateFile);
        Database check;
        // The old key is refused with DatabaseError, and the new one opens the file.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, check.open(b + "/Data/db.edb", builtIn));
        check.open(b + "/Data/db.edb", key);
        // Both folders start afterwards, so a is unaffected by b's change.
        for (const QString& dir : {a, b}) {
            Startup s;
            QVERIFY(s.start(dir));
        }
    }

    void settingsOfEarlierVersionsAndOfTheUser() {
        // No test reads or writes the settings of the user running it.
        const QString users = QDir::homePath() + "/.config/lansui/lansui.conf";
        QVERIFY(QFileInfo(AppSettings::filePath()).absoluteFilePath() != users);
        // One key for every folder, as earlier versions kept it, still opens
        // the folders that have no key of their own.
        QTemporaryDir tmp;
        const QString a = tmp.path() + "/a", b = tmp.path() + "/b";
        // Writes the single database/key entry directly, as a folder-independent key.
        QSettings(AppSettings::filePath(), QSettings::IniFormat).setValue("database/key", "旧");
        QCOMPARE(AppSettings::databaseKey(a), QStringLiteral("旧"));
        QVERIFY(AppSettings::setDatabaseKey(b, "新"));
        QCOMPARE(AppSettings::databaseKey(a), QStringLiteral("旧"));
        QCOMPARE(AppSettings::databaseKey(b), QStringLiteral("新"));
        // Removed so that later cases sharing this settings file do not inherit it.
        QSettings(AppSettings::filePath(), QSettings::IniFormat).remove("database/key");
    }

    // A key change that cannot be completed keeps the old key.  The engine
    // opens a file it may not write read-only, and then accepts a new key
    // without writing it.
    void keyChangeRefused_data() {
        QTest::addColumn<QString>("readOnly");
        QTest::newRow("database file") << "database";
        QTest::newRow("settings file") << "settings";
    }
    void keyChangeRefused() {
        QFETCH(QString, readOnly);
        if (const auto code = NonRoot::rerunIfRoot()) {
            QCOMPARE(*code, 0);
            return;
        }
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/data", file = dir + "/Data/db.edb";
        makeFolder(dir);
        const QString key = AppSettings::databaseKey(dir);
        QVERIFY(AppSettings::clearPendingDatabaseKey(dir)); // the settings file exists
        const QString locked = readOnly == "database" ? file : AppSettings::filePath();
        // Owner read only, on either the database or the settings file.
        QFile::setPermissions(locked, QFileDevice::ReadOwner);
        DM().db().open(file, key);
        auto* prompt = ScriptedPrompt::install();
        Startup s;
        // The database is opened by hand and only the folder is prepared, so the change runs
        // against a connection whose file or settings cannot be written.
        QVERIFY(s.prepareDataFolder(dir));
        const bool changed = s.changeDatabaseKey("new");
        DM().db().close();
        // The engine gives the log files the rights of the database file.
        for (const QString& f : {locked, file + "-wal", file + "-shm"})
            if (QFile::exists(f))
                QFile::setPermissions(f, privateFile);

        QVERIFY(!changed);
        QVERIFY2(prompt->lastText().contains("数据库密码没有更换"), qPrintable(prompt->lastText()));
        // The old key stays both in settings and on the file, and no pending entry is left behind.
        QCOMPARE(AppSettings::databaseKey(dir), key);
        QVERIFY(AppSettings::pendingDatabaseKey(dir).isEmpty());
        Database check;
        check.open(file, key);
    }

    // Killed between re-encrypting and keeping the key, or before.
    void interruptedKeyChange_data() {
        QTest::addColumn<bool>("reencrypted");
        QTest::newRow("file on the new key") << true;
        QTest::newRow("file still on the old key") << false;
    }
    void interruptedKeyChange() {
        QFETCH(bool, reencrypted);
        QTemporaryDir tmp;
        const QString dir = tmp.path() + "/data";
        makeFolder(dir);
        const QString old = AppSettings::databaseKey(dir);
        // A pending key is recorded as a change would do before re-encrypting. The reencrypted row
        // then rekeys the file without updating the settings, as a kill between the two steps
        // would. start must settle on whichever key opens the file and clear the pending entry.
        QVERIFY(AppSettings::setPendingDatabaseKey(dir, "新"));
        if (reencrypted) {
            DM().db().open(dir + "/Data/db.edb", old);
            DM().db().rekey("新");
            DM().db().close();
        }
        Startup s;
        QVERIFY(s.start(dir));
        QCOMPARE(AppSettings::databaseKey(dir), reencrypted ? QStringLiteral("新") : old);
        QVERIFY(AppSettings::pendingDatabaseKey(dir).isEmpty());
    }

    // --change-key on a terminal without any display: every failure is told
    // on stderr with a non-zero exit, never in a window nobody can close.
    void keyChangeFromTheTerminal_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Input gives the new key twice, one per line. An empty situation is a plain run, and
        // "xcb" asks for a display platform that is unavailable, yet the change must still
        // complete on the terminal.
        QTest::newRow("changed") << "" << QByteArray("k1\nk1\n") << 0 << "";
        QTest::newRow("changed, a display asked for") << "xcb" << QByteArray("k1\nk1\n") << 0 << "";
        QTest::newRow("answers differ")
            << "" << QByteArray("k1\nk2\n") << 1 << "两次输入的密码不一致";
        QTest::newRow("program running")
            << "running" << QByteArray("k1\nk1\n") << 1 << "已经打开了";
        QTest::newRow("wrong key") << "wrong key" << QByteArray("k1\nk1\n") << 1 << "密码错误";
        QTest::newRow("empty database") << "empty" << QByteArray("k1\nk1\n") << 1 << "是空文件";
        QTest::newRow("empty folder name")
            << "no folder" << QByteArray("k1\nk1\n") << 1 << "数据文件夹不能为空";
    }
    void keyChangeFromTheTerminal() {
        QFETCH(QString, situation);
        QFETCH(QByteArray, input);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QTemporaryDir home;
        const QString dir = home.path() + "/data";
        makeFolder(dir);
        const QString builtIn = AppSettings::databaseKey(dir);
        // Holds an in-process Startup for the "running" row, so that the child finds the folder
        // locked.
        std::unique_ptr<Startup> running;
        // A display platform named where there is no display.
        const QString platform = situation == "xcb" ? situation : QString();
        if (situation == "running") {
            running = std::make_unique<Startup>();
            QVERIFY(running->start(dir));
        } else if (situation == "wrong key") {
            // Scoped so that only this write goes to the child's settings, which then hold a key
            // that does not open the file.
            ProgramSettings settings(home.path());
            QVERIFY(AppSettings::setDatabaseKey(dir, "not this one"));
        } else if (situation == "empty") {
            QFile f(dir + "/Data/db.edb");
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        const Run run = runProgram(
            home.path(), {"--change-key", "--data-dir", situation == "no folder" ? "" : dir}, input,
            platform);
        QVERIFY2(run.exitCode == exitCode, qPrintable(run.err));
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        // From here AppSettings reads the child's settings file, so the checks see what the child
        // kept.
        ProgramSettings settings(home.path());
        if (exitCode == 0) {
            QCOMPARE(AppSettings::databaseKey(dir), QStringLiteral("k1"));
            Database check;
            check.open(dir + "/Data/db.edb", "k1");
        } else if (situation != "wrong key") {
            QCOMPARE(AppSettings::databaseKey(dir), builtIn);
        }
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
