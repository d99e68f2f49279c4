/*
 * Drives the catalogue's file windows through their buttons against a TestDatabase, with a
 * ScriptedPrompt installed in place of real dialogs. The prompt hands out file choices from its
 * files list and yes/no replies from answers, and records every message in shown; the helpers
 * below filter and read that record. The picture editor test must run open, upload, compress and
 * delete in that order, because each step works on the file the step before stored. The upload
 * test's stored name, read back through myRetAF, is what the download window is given. The list
 * test checks tile layout, and that a click opens the viewer as a modal window.
 */
#include "CatalogueFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "catalogue/ArticleFileWindows.h"
#include "catalogue/TfrmPic_List.h"
#include "catalogue/TfrmPic_M.h"
#include "catalogue/TfrmPic_V.h"
#include "catalogue/TfrmWJ_Do.h"
#include "catalogue/TfrmWJ_Up.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

namespace {

// What the user was told, without the file choices.
QStringList told(const ScriptedPrompt* p) {
    QStringList out;
    for (const auto& s : p->shown)
        if (!s.text.isEmpty())
            out << s.text;
    return out;
}

// Returns the marker "<missing>" rather than empty bytes. A file that was never written then fails
// the comparison plainly, instead of matching an empty expectation.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QPushButton* button(QWidget* w, const char* name) {
    return fixture::child<QPushButton>(w, QLatin1String(name));
}

} // namespace

class tst_filewindows : public QObject {
    Q_OBJECT
private slots:
    void pictureEditor();
    void uploadAndDownloadWindows();
    void pictureListTiles();
};

void tst_filewindows::pictureEditor() {
    TestDatabase t;
    auto* prompt = ScriptedPrompt::install();
    QTemporaryDir outside;
    // The photo is 120 by 80, so compressing it at 50 percent later is expected to leave a 60 by
    // 40 pixmap.
    QImage photo(120, 80, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QVERIFY(photo.save(outside.filePath("photo.bmp")));
    QFile broken(outside.filePath("broken.jpg"));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not a picture");
    broken.close();

    // The stored path for item "12". It must stay absent until an upload succeeds, which the
    // refused broken file checks.
    const QString picture = ArticleFileWindows::pictureFile("12");
    TfrmPic_M w;
    w.theFile = picture;
    w.show();
    // Precondition: before any file is opened, the label shows no picture.
    QVERIFY(w.pictureLabel()->pixmap().isNull());

    // A broken file is refused at once; 上传 then has nothing to store.
    prompt->files = {outside.filePath("broken.jpg")};
    button(&w, "BitBtnOpen")->click();
    QCOMPARE(told(prompt).size(), 1);
    QVERIFY(told(prompt).first().contains("不是可以读取的图片"));
    button(&w, "BitBtnUp")->click();
    QVERIFY(!QFile::exists(picture));

    prompt->files = {outside.filePath("photo.bmp")};
    button(&w, "BitBtnOpen")->click();
    QCOMPARE(w.pictureLabel()->pixmap().size(), QSize(120, 80));
    button(&w, "BitBtnUp")->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("图片上传 成功！"));
    QCOMPARE(QImage(picture).size(), QSize(120, 80));
    // Besides the picture itself, the upload writes a companion "12.jpg_YS.jpg" into the database
    // folder's Image directory. pictureListTiles puts its thumbnail at the same kind of name.
    QVERIFY(QFile::exists(t.dir() + "/Image/12.jpg_YS.jpg"));

    w.percentBox()->setText("50");
    button(&w, "BitBtnYS")->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("图片压缩 成功！"));
    QCOMPARE(w.pictureLabel()->pixmap().size(), QSize(60, 40));

    // 删除 asks first; No keeps the picture.  Without the right nothing happens.
    prompt->answers = {false};
    button(&w, "BitBtnDel")->click();
    QVERIFY(QFile::exists(picture));
    // With the delete right set to the refusing value, the click shows nothing at all, not even
    // the question, so the count of shown entries stays unchanged. The right is set back before
    // the last delete.
    LoginContext::current().RightDelete = QStringLiteral("否");
    const qsizetype before = prompt->shown.size();
    button(&w, "BitBtnDel")->click();
    QCOMPARE(prompt->shown.size(), before);
    LoginContext::current().RightDelete = QStringLiteral("是");
    prompt->answers = {true};
    button(&w, "BitBtnDel")->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("图片删除 成功！"));
    QVERIFY(!QFile::exists(picture));
    // Deleting also clears the label, not just the file.
    QVERIFY(w.pictureLabel()->pixmap().isNull());
}

void tst_filewindows::uploadAndDownloadWindows() {
    TestDatabase t;
    auto* prompt = ScriptedPrompt::install();
    const qint64 id = fixture::addItem(t.db(), "WP0007", "投影仪");
    QTemporaryDir outside;
    QFile manual(outside.filePath("manual.pdf"));
    QVERIFY(manual.open(QIODevice::WriteOnly));
    manual.write("%PDF-1.4 manual");
    manual.close();

    TfrmWJ_Up up;
    up.setWindowTitle("WP0007 投影仪 文件上传");
    up.theAID = QString::number(id);
    up.show();
    // Clicking the action before choosing a file only gives the empty-path message. The title set
    // just above is echoed in the success message that follows.
    up.actionButton()->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("上传文件 不能为空，请单击 打开文件！"));
    prompt->files = {manual.fileName()};
    up.chooseButton()->click();
    QCOMPARE(up.pathBox()->text(), manual.fileName());
    up.actionButton()->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("WP0007 投影仪 文件上传 保存成功！"));
    QCOMPARE(up.result(), int(QDialog::Accepted));

    const QString stored = DM().myRetAF(QString::number(id));
    // The stored name is the item id with the uploaded file's extension, so an id of 1 gives
    // "1.pdf".
    QCOMPARE(stored, QString::number(id) + ".pdf");
    QTemporaryDir target;
    TfrmWJ_Do down;
    down.setWindowTitle("WP0007 投影仪 文件下载");
    down.theFile = stored;
    down.show();
    down.actionButton()->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("下载路径 不能为空，请单击 选择路径！"));
    // For the download window, the prompt's file entry supplies the target folder rather than a
    // file.
    prompt->files = {target.path()};
    down.chooseButton()->click();
    down.actionButton()->click();
    QCOMPARE(told(prompt).last(), QStringLiteral("WP0007 投影仪 文件下载 下载成功！"));
    // Offered under the name it was uploaded with.
    QCOMPARE(contents(target.filePath("manual.pdf")), QByteArray("%PDF-1.4 manual"));

    // A file of that name there already: asked, and No leaves it alone.
    QFile mine(target.filePath("manual.pdf"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    prompt->answers = {false};
    // Answering No to the replace question leaves the clerk's own file in place, which the
    // contents check confirms.
    down.actionButton()->click();
    QCOMPARE(prompt->shown.last().caption, QStringLiteral("下载"));
    QVERIFY(prompt->shown.last().text.endsWith("已存在，要替换它吗？"));
    QCOMPARE(contents(target.filePath("manual.pdf")), QByteArray("mine"));
}

void tst_filewindows::pictureListTiles() {
    TestDatabase t;
    QList<qint64> ids;
    // Each item's code is the list size at insertion time, so the codes run "0" to "4". ids[1] is
    // therefore code "1" named 笔, which gives the viewer caption "1 笔" below.
    for (const char* name : {"尺", "笔", "本", "夹", "胶"})
        ids << fixture::addItem(t.db(), QString::number(ids.size()), QString::fromUtf8(name));
    fixture::addItem(t.db(), "X", "O'Neil 刀");
    QImage thumb(10, 10, QImage::Format_RGB32);
    thumb.fill(Qt::red);
    QVERIFY(QDir(t.dir()).mkpath("Image"));
    // Only ids[1] gets a thumbnail: a red 10 by 10 JPEG.
    QVERIFY(thumb.save(t.dir() + QStringLiteral("/Image/%1.jpg_YS.jpg").arg(ids[1]), "JPEG"));

    TfrmPic_List w;
    // The apostrophe name is passed as a bound parameter. Filtering it out leaves tileIds equal to
    // exactly the five ids.
    w.theCondition = " AND (AName <> ?)";
    w.theParams = {"O'Neil 刀"};
    fixture::showActive(&w);
    QCOMPARE(w.tileIds(), ids);
    QListView* view = w.tiles();
    const auto rect = [&](int row) { return view->visualRect(view->model()->index(row, 0)); };
    // Four tiles a row: the fifth starts the second row.
    QCOMPARE(rect(3).top(), rect(0).top());
    QCOMPARE(rect(4).left(), rect(0).left());
    // The second row of tiles lies at least 240 pixels below the first.
    QVERIFY(rect(4).top() >= rect(0).top() + 240);
    QCOMPARE(view->model()->index(1, 0).data().toString(), QStringLiteral("笔"));
    const QPixmap shown = view->model()->index(1, 0).data(Qt::DecorationRole).value<QPixmap>();
    // The tile decoration is scaled to 200 by 200. The centre pixel is tested against a threshold,
    // because JPEG can shift the red value away from 255.
    QCOMPARE(shown.size(), QSize(200, 200));
    QCOMPARE(shown.toImage().pixelColor(100, 100).red() > 200, true);

    // A click on a tile shows that item's picture.
    QString caption = "<none>", file;
    QTimer::singleShot(0, [&] {
        if (auto* v = qobject_cast<TfrmPic_V*>(QApplication::activeModalWidget())) {
            caption = v->windowTitle();
            file = v->theFile;
            v->reject();
        }
    });
    w.ImgClick(view->model()->index(1, 0));
    QCOMPARE(caption, QStringLiteral("1 笔"));
    QCOMPARE(file, ArticleFileWindows::pictureFile(QString::number(ids[1])));
}

QTEST_MAIN(tst_filewindows)
#include "tst_filewindows.moc"
