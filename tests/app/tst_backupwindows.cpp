#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/AppMain.h"
#include "app/TfrmBackup.h"
#include "app/TfrmClean.h"
#include "app/TfrmRecover.h"
#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The windows find the key through the settings, as the program does.
void keepTestKey(const TestDatabase& t) {
    QVERIFY(AppSettings::setDatabaseKey(t.dir() + "/", TestDatabase::key()));
}

int count(const QString& table) {
    return DM().db().scalar("SELECT count(*) FROM " + table).toInt();
}

} // namespace

class TestBackupWindows : public QObject {
    Q_OBJECT
private slots:
    void backupNamedByWorkDate() {
        TestDatabase t;
        keepTestKey(t);
        ScriptedPrompt* p = ScriptedPrompt::install();
        QTemporaryDir out;
        TfrmBackup w;
        QCOMPARE(w.windowTitle(), QString("数据备份"));
        w.backupButton()->click();
        QCOMPARE(p->lastText(), QString("路径不能为空！"));

        p->files << out.path();
        w.chooseButton()->click();
        QCOMPARE(p->shown.last().caption, QString("选择备份路径："));
        const QString file = out.path() + "/2024-04-19.edb";
        QCOMPARE(QDir::fromNativeSeparators(w.fileBox()->text()), file);
        w.backupButton()->click();
        QCOMPARE(p->lastText(), QString("数据备份成功！"));
        QCOMPARE(DatabaseBackup::problemWith(file, TestDatabase::key()), QString());

        // Cancelling the choice empties the box.
        w.chooseButton()->click();
        QCOMPARE(w.fileBox()->text(), QString());
    }

    void backupFailureIsReported() {
        TestDatabase t;
        keepTestKey(t);
        ScriptedPrompt* p = ScriptedPrompt::install();
        p->files << t.dir() + "/不存在";
        TfrmBackup w;
        w.chooseButton()->click();
        w.backupButton()->click();
        QVERIFY2(p->lastText().startsWith("数据备份失败！"), qPrintable(p->lastText()));
    }

    void restoreAsksThenReplaces() {
        TestDatabase t;
        keepTestKey(t);
        QTemporaryDir out;
        const QString file = out.path() + "/2024-04-18.edb";
        DatabaseBackup::backup(t.path(), file, TestDatabase::key());
        t.db().exec("INSERT INTO UMerchant(MName) VALUES('备份后')");

        ScriptedPrompt* p = ScriptedPrompt::install();
        TfrmRecover w;
        QCOMPARE(w.windowTitle(), QString("数据恢复"));
        w.restoreButton()->click();
        QCOMPARE(p->lastText(), QString("请选择备份文件"));
        p->files << file;
        w.chooseButton()->click();
        QCOMPARE(p->shown.last().caption, QString("打开数据备份文件"));
        // No keeps everything as it is.
        p->answers << false;
        w.restoreButton()->click();
        QCOMPARE(p->lastText(), QString("确认要恢复数据吗?"));
        QCOMPARE(p->shown.last().caption, QString("恢复数据"));
        QCOMPARE(count("UMerchant"), 1);

        // Yes: the program leaves its event loop to log in again on the restored data.
        p->answers << true;
        QTimer::singleShot(0, &w, [&w] { w.restoreButton()->click(); });
        QCOMPARE(QCoreApplication::exec(), restartLoginExitCode);
        QVERIFY2(p->lastText().startsWith("数据恢复成功！"), qPrintable(p->lastText()));
        QVERIFY(p->lastText().contains("db.edb.before-restore-20240419-100000"));
        t.db().open(t.path(), TestDatabase::key());
        QCOMPARE(count("UMerchant"), 0);
    }

    void restoreRefusalKeepsTheDialog() {
        TestDatabase t;
        keepTestKey(t);
        QTemporaryDir out;
        const QString file = out.path() + "/空.edb";
        QFile empty(file);
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        ScriptedPrompt* p = ScriptedPrompt::install();
        p->files << file;
        p->answers << true;
        TfrmRecover w;
        w.chooseButton()->click();
        w.restoreButton()->click();
        QVERIFY2(p->lastText().startsWith("数据恢复失败！"), qPrintable(p->lastText()));
        QVERIFY(p->lastText().contains("空文件"));
        QVERIFY(t.db().isOpen());
        QCOMPARE(count("SUser"), 1);
        QCOMPARE(w.result(), 0);
    }

    void clearingConfirmsEachBox() {
        TestDatabase t;
        t.db().exec("INSERT INTO UMerchant(MName) VALUES('供货商')");
        t.db().exec("INSERT INTO SPerson(PName) VALUES('张三')");
        t.db().exec("INSERT INTO UIn_CG(theNum) VALUES('2404190001')");
        DM().SaveWare(1, 5, 1);
        DM().mySaveUWList("采购入库", "2404190001", 1, 1, 5, 0);
        ScriptedPrompt* p = ScriptedPrompt::install();
        TfrmClean w;
        QCOMPARE(w.windowTitle(), QString("数据清空"));
        QCOMPARE(w.boxes().size(), 13);
        for (QCheckBox* box : w.boxes())
            QVERIFY(!box->isChecked());
        // Ticked: 采购单 (yes), 供应商 (no), 人员 (yes).
        w.boxes()[1]->setChecked(true);
        w.boxes()[11]->setChecked(true);
        w.boxes()[12]->setChecked(true);
        p->answers << true << false << true;
        w.clearButton()->click();
        QCOMPARE(p->texts(), (QStringList{"您正在清空 全部 采购单 数据，请谨慎操作！",
                                          "确认要清空吗？该清空将不可恢复！",
                                          "您正在清空 全部 供应商 数据，请谨慎操作！",
                                          "确认要清空吗？该清空将不可恢复！",
                                          "您正在清空 全部 人员 数据，请谨慎操作！",
                                          "确认要清空吗？该清空将不可恢复！",
                                          "数据清空成功，请重新打开软件！"}));
        QCOMPARE(p->shown[1].caption, QString("清空"));
        QCOMPARE(count("UIn_CG"), 0);
        QCOMPARE(count("UMerchant"), 1);
        QCOMPARE(count("SPerson"), 0);
        QCOMPARE(count("UWare"), 1); // documents cleared, stock kept
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
    }

    void clearingWithNothingTickedStillEnds() {
        TestDatabase t;
        ScriptedPrompt* p = ScriptedPrompt::install();
        TfrmClean w;
        w.clearButton()->click();
        QCOMPARE(p->texts(), QStringList{"数据清空成功，请重新打开软件！"});
    }
};

QTEST_MAIN(TestBackupWindows)
#include "tst_backupwindows.moc"
