/*
 * Qt Test cases that drive the admin settings forms through their widgets against a temporary
 * database, while ScriptedPrompt records the messages shown and supplies scripted file choices and
 * yes/no answers. The defaults form is tested from end to end. Values are picked in its lookups,
 * saved, read back through DefaultSettings, and read once more through StartupAlerts::loadDefaults
 * into RunDefaults. The background form is checked by comparing the target file's bytes with the
 * chosen picture. The about form is checked by its labels. init installs the prompt before each
 * case, and cases that inspect prompts install it again after their data setup.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "admin/BackgroundPicture.h"
#include "admin/DefaultSettings.h"
#include "admin/TfrmAbout.h"
#include "admin/TfrmBImage.h"
#include "admin/TfrmMRX.h"
#include "app/AppInfo.h"
#include "app/StartupAlerts.h"
#include "data/Database.h"
#include "data/LoginContext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Emits activated as well as setting the index, because setCurrentIndex alone raises only
// currentIndexChanged. A missing text fails the case with that text as the message, but QVERIFY2
// returns only from this helper, so the caller goes on.
void choose(QComboBox* box, const QString& text) {
    const int i = box->findText(text);
    QVERIFY2(i >= 0, qPrintable(text));
    box->setCurrentIndex(i);
    emit box->activated(i);
}

// An unreadable or missing file yields an empty array, so two missing files compare equal.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    void defaultsSavedAndReadAtNextStart() {
        TestDatabase t;
        Database& db = t.db();
        db.exec("insert into SStorage(SName) values('二号库')");
        db.exec("insert into SPerson(theNum, DName, PName) values('1', '财务部', '张三'), "
                "('2', '行政部', 'O''Neil')");
        db.exec("update SMRX set theCGR='张三' where ID=1");
        // Ties user 1 in SLW to the new storage before login, so the form can offer it.
        db.exec("insert into SLW(UID, SName, SID) select 1, SName, ID from SStorage where SName='二号库'");
        t.loginAs(1);
        // Installed again after the setup, so that texts() later holds only the form's own
        // messages.
        auto* prompt = ScriptedPrompt::install();

        TfrmMRX w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("默认项设置"));
        // Storage starts on the existing warehouse, and purchaser starts on the person written
        // into SMRX row 1 above.
        QCOMPARE(w.lookup(TfrmMRX::Storage)->currentText(), QStringLiteral("物品仓库"));
        QCOMPARE(w.lookup(TfrmMRX::Purchaser)->currentText(), QStringLiteral("张三"));
        QVERIFY(w.reminderBox()->isChecked() && !w.lowStockBox()->isChecked());
        QCOMPARE(w.daysBox()->text(), QStringLiteral("7"));

        choose(w.lookup(TfrmMRX::Storage), "二号库");
        choose(w.lookup(TfrmMRX::Handler), "O'Neil");
        choose(w.lookup(TfrmMRX::Approver), "张三");
        // The 空 button clears its lookup's selection to index -1 rather than picking an entry.
        w.emptyBox(TfrmMRX::Purchaser)->click();
        QCOMPARE(w.lookup(TfrmMRX::Purchaser)->currentIndex(), -1);
        w.negativeStockBox()->setChecked(true);
        w.lowStockBox()->setChecked(true);
        // Only digits go into the days box; an empty one is refused.
        w.daysBox()->clear();
        QTest::keyClicks(w.daysBox(), "1a5");
        // The letter is dropped as it is typed, so "1a5" ends as "15".
        QCOMPARE(w.daysBox()->text(), QStringLiteral("15"));
        w.daysBox()->clear();
        w.saveButton()->click();
        QCOMPARE(prompt->texts(), QStringList{"归还天数 不能为空！请重新录入！"});
        // The refused save wrote nothing, so theCK still reads 1.
        QCOMPARE(DefaultSettings::read(db).theCK, 1);
        QTest::keyClicks(w.daysBox(), "15");
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("默认项设置 保存成功！请重新打开软件！"));

        // What the main window reads when it next shows.
        StartupAlerts::loadDefaults();
        const RunDefaults& d = RunDefaults::current();
        // RunDefaults holds text, so the storage ID is compared as a string, theGH is "15", and
        // the cleared purchaser comes out empty.
        QCOMPARE(d.theCK, db.scalar("select ID from SStorage where SName='二号库'").toString());
        QCOMPARE(d.theJBR, QStringLiteral("O'Neil"));
        QCOMPARE(d.theCGR, QString());
        QCOMPARE(d.thePZR, QStringLiteral("张三"));
        QCOMPARE(d.theGH, QStringLiteral("15"));
        // Three flags are true and one is false, matching the three boxes left checked on the
        // form.
        QVERIFY(d.theFKC && d.theTX && d.YJMin && !d.YJMax);
    }

    // A default whose warehouse is gone shows nothing and is kept as it was;
    // 空 stores 0; a missing row is made by the save.
    void goneWarehouseAndMissingRow() {
        TestDatabase t;
        Database& db = t.db();
        // Storage ID 99 matches no warehouse, and the handler name is in no person list, so
        // neither lookup can show a match.
        db.exec("update SMRX set theCK=99, theJBR='已离职' where ID=1");
        {
            TfrmMRX w;
            w.show();
            QCOMPARE(w.lookup(TfrmMRX::Storage)->currentIndex(), -1);
            QCOMPARE(w.lookup(TfrmMRX::Handler)->currentIndex(), -1);
            // Saving without touching these lookups keeps the stored values instead of writing the
            // empty selections.
            w.saveButton()->click();
        }
        DefaultSettings s = DefaultSettings::read(db);
        QCOMPARE(s.theCK, 99);
        QCOMPARE(s.theJBR, QStringLiteral("已离职"));
        {
            TfrmMRX w;
            w.show();
            w.emptyBox(TfrmMRX::Storage)->click();
            w.saveButton()->click();
        }
        // After 空 on storage, the save writes 0 instead of keeping 99.
        QCOMPARE(DefaultSettings::read(db).theCK, 0);

        // With the table empty, write inserts row ID 1 rather than updating no rows, and the count
        // proves exactly one such row.
        db.exec("delete from SMRX");
        s.theGH = 3;
        s.write(db);
        QCOMPARE(db.scalar("select count(*) from SMRX where ID=1 and theGH=3").toInt(), 1);
    }

    void backgroundReplacedAndRemoved() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        QTemporaryDir sources;
        const QString picture = sources.filePath("山水.jpg");
        QImage image(40, 30, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QVERIFY(image.save(picture, "JPG"));
        const QString notPicture = sources.filePath("notes.jpg");
        {
            QFile f(notPicture);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not a picture");
        }
        // The fixed file the form writes, derived from the login's application path.
        const QString target = BackgroundPicture::path(LoginContext::current().AppPath);

        TfrmBImage w;
        w.show();
        // Nothing chosen: 保存 does nothing.
        prompt->files = {QString()};
        w.openButton()->click();
        w.saveButton()->click();
        QVERIFY(!QFile::exists(target));

        prompt->files = {picture};
        w.openButton()->click();
        QCOMPARE(w.pathBox()->text(), picture);
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("背景图保存成功！请退出软件后重新登录！"));
        // The picture is stored as an exact byte copy, not re-encoded.
        QCOMPARE(fileBytes(target), fileBytes(picture));
        QVERIFY(!QImage(target).isNull());

        // A file that is no picture leaves the current one in place.
        TfrmBImage again;
        again.show();
        // Setting the path box bypasses the open dialog, so the save itself must check that the
        // file reads as an image.
        again.pathBox()->setText(notPicture);
        again.saveButton()->click();
        QVERIFY2(prompt->lastText().startsWith("所选文件不能用作背景图") &&
                     prompt->lastText().contains("不是可以读取的图片"),
                 qPrintable(prompt->lastText()));
        QCOMPARE(fileBytes(target), fileBytes(picture));
        QVERIFY(again.isVisible());

        // 清除 asks first; No keeps it.
        prompt->answers = {false, true};
        again.clearButton()->click();
        QVERIFY(QFile::exists(target));
        again.clearButton()->click();
        QVERIFY(!QFile::exists(target));
        QCOMPARE(prompt->lastText(), QStringLiteral("背景图清除成功！请退出软件后重新登录！"));
        // The confirmation for the second click is the prompt just before the success message.
        QCOMPARE(prompt->shown[prompt->shown.size() - 2].caption, QStringLiteral("清除"));
    }

    void aboutShowsVersionAndOrganisation() {
        TestDatabase t;
        // These are set before the form is built, and its labels are checked without showing it.
        LoginContext::current().VersionText = AppInfo::version;
        LoginContext::current().Edition = AppInfo::edition;
        StartupAlerts::loadDefaults();
        TfrmAbout w;
        QCOMPARE(w.windowTitle(), QStringLiteral("关于"));
        QCOMPARE(w.unitLabel()->text(), QStringLiteral("岚穗软件"));
        // The version label is the build's version text followed by the edition.
        QCOMPARE(w.versionLabel()->text(), QStringLiteral(LANSUI_VERSION " 单机版"));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
