/*
 * Exercises ArticleFiles, which keeps each item's uploaded file and its JPEG picture with a
 * thumbnail under the data folder. The upload tests work on a fresh test database and read the
 * stored name back through DM().myRetAF. They check the UAFiles rows and the folder contents
 * together. Downloads go through downloadTarget, which picks the destination path, and download
 * refuses to overwrite unless told to. Name rules are checked directly through safeName and
 * keptName with data rows. The picture tests store, compress and delete inside a temporary folder,
 * and check that a failed store leaves the earlier picture and thumbnail byte for byte.
 */
#include "CatalogueFixture.h"
#include "TestDatabase.h"
#include "catalogue/ArticleFiles.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QtTest>

namespace {

// An unreadable file gives "<missing>", which differs from any content the tests write, including
// empty content.
QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The parent folders are made first because the item's folder under Files need not exist yet. A
// failing QVERIFY here records the failure and returns from this helper only.
void write(const QString& file, const QByteArray& data) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Flattens UAFiles into "AID|FType|FSize" entries joined by ';' in AID order, so one QCOMPARE
// checks both the row count and the values. For example, one txt row of size 0 for item 5 gives
// "5|txt|0".
QString rows(Database& db) {
    const RowSet rs = db.query("SELECT AID, FType, FSize FROM UAFiles ORDER BY AID");
    QStringList out;
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, "AID") + "|" + rs.text(i, "FType") + "|" + rs.text(i, "FSize");
    return out.join(';');
}

// A fresh database with one item, and the data folder its files go to.
struct OneItem {
    TestDatabase t;
    // Members are built in declaration order, so t has opened the database before addItem runs,
    // and aid is set before id is derived from it.
    qint64 aid = fixture::addItem(t.db(), "WP0001", "订书机");
    QString id = QString::number(aid);
    // The tests append "Files/..." straight onto this path, so they rely on it ending with a
    // separator.
    QString data = LoginContext::current().AppPath;
};

} // namespace

// Each slot builds its own database or temporary folder, so no test depends on another's files.
class tst_articlefiles : public QObject {
    Q_OBJECT
private slots:
    void uploadReplaceDownload();
    void earlierFilesStillFound();
    void safeNames_data();
    void safeNames();
    void keptNames_data();
    void keptNames();
    void pictureStoreCompressDelete();
    void brokenPictureKeepsTheOld_data();
    void brokenPictureKeepsTheOld();
};

void tst_articlefiles::uploadReplaceDownload() {
    OneItem item;
    Database& db = item.t.db();
    const qint64 aid = item.aid;
    const QString &id = item.id, &data = item.data;
    QTemporaryDir outside;
    const QString first = outside.filePath("说明书.txt");
    const QString second = outside.filePath("发票 2024.pdf");
    write(first, "first file");
    write(second, QByteArray(3 * 1024 * 1024 / 2, 'x')); // 1.5 MB

    // The file keeps its own name, in the item's folder.
    QString error;
    QVERIFY2(ArticleFiles::upload(db, data, aid, first, &error), qPrintable(error));
    // The stored name is "<ID>.<extension>", not the original name; the original name is kept on
    // disk inside Files/<ID>/, and downloadTarget maps back to it.
    QCOMPARE(DM().myRetAF(id), id + ".txt");
    QCOMPARE(contents(data + "Files/" + id + "/说明书.txt"), QByteArray("first file"));
    QCOMPARE(rows(db), id + "|txt|0");

    // A second file replaces the first: one row, the old file gone.
    QVERIFY2(ArticleFiles::upload(db, data, aid, second, &error), qPrintable(error));
    const QString stored = DM().myRetAF(id);
    QCOMPARE(stored, id + ".pdf");
    // FSize is in megabytes: 1572864 bytes / 1048576 = 1.5, while the 10-byte first file showed as
    // 0.
    QCOMPARE(rows(db), id + "|pdf|1.5");
    QCOMPARE(QDir(data + "Files/" + id).entryList(QDir::Files), QStringList{"发票 2024.pdf"});
    // Nothing is left directly in Files, where the flat "<ID>.<extension>" layout would put a
    // file.
    QCOMPARE(QDir(data + "Files").entryList(QDir::Files), QStringList{});

    // Offered under that name; never overwriting without being told to.
    QTemporaryDir target;
    const QString offered = target.filePath("发票 2024.pdf");
    // The stored "<ID>.pdf" resolves to the real name in the item's folder, joined to the target
    // path.
    QCOMPARE(ArticleFiles::downloadTarget(data, stored, target.path()), offered);
    QVERIFY2(ArticleFiles::download(data, stored, target.path(), false, &error),
             qPrintable(error));
    QCOMPARE(contents(offered), contents(second));
    write(offered, "kept");
    // With overwrite false, an existing target is refused and left untouched, and the error text
    // carries the already-exists wording checked next.
    QVERIFY(!ArticleFiles::download(data, stored, target.path(), false, &error));
    QVERIFY2(error.contains("已存在"), qPrintable(error));
    QCOMPARE(contents(offered), QByteArray("kept"));
    QVERIFY(ArticleFiles::download(data, stored, target.path(), true, &error));
    QCOMPARE(contents(offered), contents(second));
}

// Files kept by earlier versions as "Files/<ID>.<extension>" still come
// back, under that name, and a new upload takes their place.
void tst_articlefiles::earlierFilesStillFound() {
    OneItem item;
    Database& db = item.t.db();
    const qint64 aid = item.aid;
    const QString &id = item.id, &data = item.data;
    // Builds the flat layout by hand: the file sits directly in Files, and the row carries only
    // the extension.
    write(data + "Files/" + id + ".doc", "earlier");
    db.exec("INSERT INTO UAFiles (AID, FType, FSize) VALUES (?, 'doc', 0)", {aid});
    QTemporaryDir target;
    QString error;
    QVERIFY2(ArticleFiles::download(data, DM().myRetAF(id), target.path(), false, &error),
             qPrintable(error));
    // The download falls back to the flat file, so it arrives under "<ID>.doc" rather than an
    // original name.
    QCOMPARE(contents(target.filePath(id + ".doc")), QByteArray("earlier"));

    QTemporaryDir outside;
    write(outside.filePath("手册.doc"), "new");
    QVERIFY2(ArticleFiles::upload(db, data, aid, outside.filePath("手册.doc"), &error),
             qPrintable(error));
    // The new upload also removes the flat file, not just adds one in the item's folder.
    QVERIFY(!QFile::exists(data + "Files/" + id + ".doc"));
    QCOMPARE(ArticleFiles::downloadTarget(data, DM().myRetAF(id), target.path()),
             target.filePath("手册.doc"));

    // A row that names a file outside the Files folder copies nothing.
    const qint64 other = fixture::addItem(db, "WP0002", "白板");
    // FType is joined after "<ID>.", so this row makes myRetAF return "<ID>./../../secret".
    // Resolved from Files, that climbs through Files/<ID>. and Files back to the data folder,
    // exactly where the next line puts a real file.
    db.exec("INSERT INTO UAFiles (AID, FType, FSize) VALUES (?, ?, 0)", {other, "/../../secret"});
    write(data + "secret", "private");
    const QString bad = DM().myRetAF(QString::number(other));
    QVERIFY(ArticleFiles::downloadTarget(data, bad, target.path()).isEmpty());
    QVERIFY(!ArticleFiles::download(data, bad, target.path(), true, &error));
    // Only the earlier download is in the target; the refused call wrote nothing.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), QStringList{id + ".doc"});
}

// safeName returns an empty string for a refused name, so each row states only whether the result
// is empty.
void tst_articlefiles::safeNames_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "12.pdf" << true;
    QTest::newRow("no extension") << "12." << true;
    QTest::newRow("dots inside") << "12.tar.gz" << true;
    QTest::newRow("parent") << ".." << false;
    QTest::newRow("current") << "." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("slash") << "12./../../x" << false;
    QTest::newRow("backslash") << "12.\\..\\x" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
}

void tst_articlefiles::safeNames() {
    QFETCH(QString, stored);
    QFETCH(bool, safe);
    QCOMPARE(ArticleFiles::safeName(stored).isEmpty(), !safe);
}

void tst_articlefiles::keptNames_data() {
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("kept");
    const QString longStem = QString(100, QChar(0x6587)); // 300 bytes
    QTest::newRow("plain") << "说明书.txt"
                           << "说明书.txt";
    // Every refused character, including the tab and the backslash, becomes '_': the six
    // characters between c and d give six underscores.
    QTest::newRow("refused characters") << "a:b?c*\"<>|\\d\t.txt"
                                        << "a_b_c______d_.txt";
    // Blanks and dots are stripped from both ends before anything else, leaving "profile".
    QTest::newRow("dots and blanks at the ends") << " .profile. "
                                                 << "profile";
    QTest::newRow("only dots") << "..."
                               << "";
    // The stem is shortened and the extension kept: 65 three-byte characters plus ".pdf" make 199
    // bytes.
    QTest::newRow("long, extension kept") << longStem + ".pdf" << QString(65, QChar(0x6587)) + ".pdf";
}

void tst_articlefiles::keptNames() {
    QFETCH(QString, original);
    QFETCH(QString, kept);
    QCOMPARE(ArticleFiles::keptName(original), kept);
}

void tst_articlefiles::pictureStoreCompressDelete() {
    QTemporaryDir dir;
    // Any picture Qt reads is stored as JPEG; its thumbnail is 200 x 200.
    QImage red(300, 150, QImage::Format_ARGB32);
    red.fill(Qt::red);
    const QString candidate = dir.filePath("photo.png");
    QVERIFY(red.save(candidate));
    const QString picture = dir.filePath("Image/12.jpg");
    QString error;
    QVERIFY2(ArticleFiles::storePicture(candidate, picture, &error), qPrintable(error));
    QCOMPARE(QImageReader::imageFormat(picture), QByteArray("jpeg"));
    // The stored picture keeps the source's 300 x 150 size; only the thumbnail is forced square.
    QCOMPARE(QImage(picture).size(), QSize(300, 150));
    // The thumbnail path is the picture path with "_YS.jpg" appended, next to the picture.
    const QString thumbnail = dir.filePath("Image/12.jpg_YS.jpg");
    QCOMPARE(QImage(thumbnail).size(), QSize(200, 200));
    QCOMPARE(QDir(dir.filePath("Image")).entryList(QDir::Files),
             QStringList({"12.jpg", "12.jpg_YS.jpg"})); // no temporary left behind

    // Compressing halves both sides; the thumbnail is left alone.
    const QByteArray thumb = contents(thumbnail);
    QVERIFY2(ArticleFiles::compressPicture(picture, 50, &error), qPrintable(error));
    // 50 percent of 300 x 150 gives 150 x 75.
    QCOMPARE(QImage(picture).size(), QSize(150, 75));
    QCOMPARE(contents(thumbnail), thumb);
    // A percentage that leaves nothing is refused.
    const QByteArray half = contents(picture);
    QVERIFY(!ArticleFiles::compressPicture(picture, 0, &error));
    // 1 percent of 150 x 75 would be 1.5 x 0.75, under one pixel high, so it is refused like 0 and
    // the file stays as it was.
    QVERIFY(!ArticleFiles::compressPicture(picture, 1, &error));
    QCOMPARE(contents(picture), half);

    // Deleting the picture also removes its thumbnail.
    QVERIFY(ArticleFiles::deletePicture(picture, &error));
    QVERIFY(!QFile::exists(picture));
    QVERIFY(!QFile::exists(thumbnail));
}

void tst_articlefiles::brokenPictureKeepsTheOld_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("text named .jpg") << QByteArray("this is no picture");
    QTest::newRow("empty") << QByteArray();
    QByteArray cut;
    {
        QBuffer b(&cut);
        b.open(QIODevice::WriteOnly);
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(Qt::blue);
        img.save(&b, "JPEG");
    }
    // The first 40 bytes of a real JPEG begin like one but cannot be read as a whole picture.
    QTest::newRow("cut-off JPEG") << cut.left(40);
}

void tst_articlefiles::brokenPictureKeepsTheOld() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    QImage green(40, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    QVERIFY(green.save(dir.filePath("good.png")));
    const QString picture = dir.filePath("Image/7.jpg");
    QString error;
    QVERIFY(ArticleFiles::storePicture(dir.filePath("good.png"), picture, &error));
    const QByteArray before = contents(picture);
    // thumbnailOf gives the same "_YS.jpg" path that storePicture writes.
    const QByteArray thumbBefore = contents(ArticleFiles::thumbnailOf(picture));

    write(dir.filePath("broken.jpg"), bytes);
    // The broken file must be refused before anything is replaced, so both files compare equal to
    // their copies taken before.
    QVERIFY(!ArticleFiles::storePicture(dir.filePath("broken.jpg"), picture, &error));
    QVERIFY2(error.contains("不是可以读取的图片"), qPrintable(error));
    QCOMPARE(contents(picture), before);
    QCOMPARE(contents(ArticleFiles::thumbnailOf(picture)), thumbBefore);
}

QTEST_MAIN(tst_articlefiles)
#include "tst_articlefiles.moc"
