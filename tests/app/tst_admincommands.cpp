#include "ScriptedPrompt.h"
#include "app/LoginService.h"
#include "app/Startup.h"
#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/TfrmDM.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

// A home of its own for lansui-admin and for the settings written here.
class AdminHome {
public:
    AdminHome() : saved_(AppSettings::filePath()) {
        AppSettings::useFile(home_.path() + "/config/lansui/lansui.conf");
    }
    ~AdminHome() {
        DM().db().close();
        AppSettings::useFile(saved_);
    }
    QString path() const { return home_.path(); }
    QString dataDir() const { return home_.path() + "/数据"; }
    QString database() const { return dataDir() + "/Data/db.edb"; }

    // A data folder with a database under a key of its own, stock booked,
    // the connection left open on it.
    void makeDataFolder() {
        QVERIFY(AppSettings::setDatabaseKey(dataDir(), "folder-key"));
        Startup s(Startup::Mode::CommandLine);
        QVERIFY(s.prepareDataFolder(dataDir()));
        QVERIFY(s.openDatabase());
        Database& db = DM().db();
        db.exec("INSERT INTO UArticle(theNum, AName) VALUES('A1', '铅笔')");
        DM().SaveWare(1, 5, 1);
        DM().mySaveUWList("采购入库", "2404190001", 1, 1, 5, 0);
    }

    Run run(const QStringList& args, const QByteArray& input = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", path());
        env.insert("XDG_CONFIG_HOME", path() + "/config");
        env.insert("XDG_DATA_HOME", path() + "/share");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LANSUI_ADMIN_EXE), args);
        Run r;
        if (!p.waitForStarted())
            return r;
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

private:
    QTemporaryDir home_;
    QString saved_;
};

} // namespace

class TestAdminCommands : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    void checkFindsStockAlteredBehindItsBack() {
        AdminHome home;
        home.makeDataFolder();
        Run r = home.run({"check", "--data-dir", home.dataDir()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));

        DM().db().exec("UPDATE UWare SET WCount = 7 WHERE AID = 1");
        r = home.run({"check", "--data-dir", home.dataDir()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.contains("物品 铅笔（ID 1），仓库 物品仓库（ID 1）：库存 7（1 行），流水合计 5"),
            qPrintable(r.err));

        // A live document line of quantity 0 is named as well.
        DM().db().exec("INSERT INTO UIn_CG_Bill(theNum, AID, theCount, SID, theDel) "
                       "VALUES('2404190001', 1, 0, 1, 0)");
        r = home.run({"check", "--data-dir", home.dataDir()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("单据明细：采购入库单 2404190001 的明细（ID 1）数量为 0，不大于 0"),
                 qPrintable(r.err));
        QVERIFY2(r.err.contains("检查发现 2 个问题。"), qPrintable(r.err));
    }

    void backupAndRestoreFromTheCommandLine() {
        AdminHome home;
        home.makeDataFolder();
        QDir(home.path()).mkdir("备份");
        const QString folder = home.path() + "/备份";
        // A folder gets a file named by today's date; the program may keep running.
        Run r = home.run({"backup", "--data-dir", home.dataDir(), folder});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QStringList made = QDir(folder).entryList(QDir::Files);
        QCOMPARE(made.size(), 1);
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\d\\.edb$").match(made[0]).hasMatch());
        const QString file = folder + "/" + made[0];
        QCOMPARE(DatabaseBackup::problemWith(file, "folder-key"), QString());

        DM().db().exec("INSERT INTO UMerchant(MName) VALUES('备份后')");
        // Not while the program holds the folder.
        {
            Startup running(Startup::Mode::CommandLine);
            QVERIFY(running.prepareDataFolder(home.dataDir()));
            QVERIFY(running.acquireInstanceLock());
            r = home.run({"restore", "--data-dir", home.dataDir(), file});
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.err.contains("已经打开了"), qPrintable(r.err));
        }
        // Nor from an empty file.
        QFile empty(folder + "/空.edb");
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        r = home.run({"restore", "--data-dir", home.dataDir(), empty.fileName()});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("空文件"), qPrintable(r.err));
        QCOMPARE(DM().db().scalar("SELECT count(*) FROM UMerchant").toInt(), 1);

        DM().db().close();
        r = home.run({"restore", "--data-dir", home.dataDir(), file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(r.out.contains("db.edb.before-restore-"));
        DM().db().open(home.database(), "folder-key");
        QCOMPARE(DM().db().scalar("SELECT count(*) FROM UMerchant").toInt(), 0);
        QCOMPARE(QDir(home.dataDir() + "/Data").entryList({"db.edb.before-restore-*"}).size(), 1);
    }

    void restoreOntoANewMachine() {
        AdminHome old;
        old.makeDataFolder();
        const QString file = old.path() + "/搬家.edb";
        DatabaseBackup::backup(old.database(), file, "folder-key");
        DM().db().close();

        // Another user's home with the same key for its (still empty) data folder.
        AdminHome fresh;
        QVERIFY(AppSettings::setDatabaseKey(fresh.dataDir(), "folder-key"));
        const Run r = fresh.run({"restore", "--data-dir", fresh.dataDir(), file});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        DM().db().open(fresh.database(), "folder-key");
        QCOMPARE(DM().db().scalar("SELECT AName FROM UArticle").toString(), QString("铅笔"));
    }

    void resetPasswordReadsStandardInput() {
        AdminHome home;
        home.makeDataFolder();
        DM().db().close();
        Run r =
            home.run({"reset-password", "--data-dir", home.dataDir(), "系统管理员"}, "新密码12\n");
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!r.out.contains("新密码12"));
        DM().db().open(home.database(), "folder-key");
        QCOMPARE(LoginService::login("系统管理员", ""), LoginService::Result::WrongPassword);
        QCOMPARE(LoginService::login("系统管理员", "新密码12"), LoginService::Result::Ok);
        DM().db().close();

        r = home.run({"reset-password", "--data-dir", home.dataDir(), "无此人"}, "x\n");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.err.contains("没有名为 无此人 的用户"));
    }

    // A key change killed before or after the file was re-encrypted: every
    // command opens the folder all the same, and settles the settings
    // unless the program holds the folder (a change may be under way there).
    void interruptedKeyChange_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("reencrypted");
        QTest::addColumn<bool>("programRunning");
        for (const char* command : {"check", "backup"}) {
            QTest::addRow("%s, file on the new key", command) << command << true << false;
            QTest::addRow("%s, file on the old key", command) << command << false << false;
            QTest::addRow("%s, new key, program running", command) << command << true << true;
        }
    }
    void interruptedKeyChange() {
        QFETCH(QString, command);
        QFETCH(bool, reencrypted);
        QFETCH(bool, programRunning);
        AdminHome home;
        home.makeDataFolder();
        QVERIFY(AppSettings::setPendingDatabaseKey(home.dataDir(), "新"));
        if (reencrypted)
            DM().db().rekey("新");
        DM().db().close();
        std::unique_ptr<Startup> running;
        if (programRunning) {
            running = std::make_unique<Startup>(Startup::Mode::CommandLine);
            QVERIFY(running->prepareDataFolder(home.dataDir()));
            QVERIFY(running->acquireInstanceLock());
        }
        QStringList args{command, "--data-dir", home.dataDir()};
        if (command == "backup")
            args << home.path() + "/备份.edb";
        const Run r = home.run(args);
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        const QString key = reencrypted ? "新" : "folder-key";
        if (command == "backup")
            QCOMPARE(DatabaseBackup::problemWith(home.path() + "/备份.edb", key), QString());
        QCOMPARE(AppSettings::databaseKey(home.dataDir()),
                 programRunning ? QStringLiteral("folder-key") : key);
        QCOMPARE(AppSettings::pendingDatabaseKey(home.dataDir()),
                 programRunning ? QStringLiteral("新") : QString());
    }

    // What killed backups and restores left in the data folder goes at the
    // next run; the user's own files stay.
    void leftoversGoAtTheNextRun() {
        AdminHome home;
        home.makeDataFolder();
        const QString data = home.dataDir() + "/Data";
        QVERIFY(QDir(data).mkdir(".lansui-work-Ab12Cd"));
        for (const QString& name : {QString(".lansui-work-Ab12Cd/backup.edb"),
                                    QString("db.edb.restore-Xy34Zw"), QString("笔记.txt")}) {
            QFile f(data + "/" + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        const Run r = home.run({"check", "--data-dir", home.dataDir()});
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(data + "/.lansui-work-Ab12Cd"));
        QVERIFY(!QFileInfo::exists(data + "/db.edb.restore-Xy34Zw"));
        QVERIFY(QFileInfo::exists(data + "/笔记.txt"));
    }

    // A pipe as the backup file is refused at once: waiting for a writer
    // would hold the data folder's lock for ever.
    void restoreRefusesAPipe() {
        AdminHome home;
        home.makeDataFolder();
        DM().db().close();
        const QString pipe = home.path() + "/管道.edb";
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        const Run r = home.run({"restore", "--data-dir", home.dataDir(), pipe});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("不是普通文件"), qPrintable(r.err));
        DM().db().open(home.database(), "folder-key");
        QCOMPARE(DM().db().scalar("SELECT AName FROM UArticle").toString(), QString("铅笔"));
    }

    // A password in the target's connection string would be seen by every
    // user in the process list: refused as --server refuses it, and never
    // repeated.
    void migrateRefusesAPassword_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("connection string") << "host=127.0.0.1 dbname=lansui password=s3cret";
        QTest::newRow("URI") << "postgresql://lansui:s3cret@127.0.0.1/lansui";
        QTest::newRow("URI in dbname") << "dbname=postgresql://lansui:s3cret@127.0.0.1/lansui";
    }
    void migrateRefusesAPassword() {
        QFETCH(QString, target);
        AdminHome home;
        home.makeDataFolder();
        DM().db().close();
        const Run r = home.run({"migrate", "--data-dir", home.dataDir(), "--to", target});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("命令行选项 --to 的数据库连接字符串含有密码"), qPrintable(r.err));
        QVERIFY(!(r.out + r.err).contains("s3cret"));
    }

    // A refused password leaves the old one in force and says why.
    void resetPasswordRefusesBadPasswords_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing") << "" << "密码不能为空";
        QTest::newRow("empty line") << "\n" << "密码不能为空";
        QTest::newRow("13 characters") << "1234567890123\n" << "密码最多 12 个字符";
    }
    void resetPasswordRefusesBadPasswords() {
        QFETCH(QString, input);
        QFETCH(QString, message);
        AdminHome home;
        home.makeDataFolder();
        DM().db().close();
        const Run r = home.run({"reset-password", "--data-dir", home.dataDir(), "系统管理员"},
                               input.toUtf8());
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        QVERIFY(!r.out.contains("已重新设置"));
        DM().db().open(home.database(), "folder-key");
        QCOMPARE(LoginService::login("系统管理员", ""), LoginService::Result::Ok);
        DM().db().close();
    }

    void usageErrors_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "reset-password USER";
        QTest::newRow("no command") << QStringList{} << 2 << "缺少命令";
        QTest::newRow("unknown command") << QStringList{"frob"} << 2 << "未知命令：frob";
        QTest::newRow("backup without file") << QStringList{"backup"} << 2 << "参数不对";
        QTest::newRow("no database")
            << QStringList{"check", "--data-dir", "/无此文件夹"} << 1 << "找不到数据库文件";
    }
    void usageErrors() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, text);
        AdminHome home;
        const Run r = home.run(args);
        QCOMPARE(r.exitCode, exitCode);
        QVERIFY2((r.out + r.err).contains(text), qPrintable(r.out + r.err));
        QVERIFY(!QFileInfo::exists("/无此文件夹"));
    }
};

QTEST_MAIN(TestAdminCommands)
#include "tst_admincommands.moc"
