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
