#include "ReportFixtures.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs an outside tool and returns its standard output.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    if (exitCode)
        *exitCode = p.exitCode();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString zbar(const QString& imageFile) {
    return run("zbarimg", {"--raw", "-q", "-Scode39.enable", imageFile}).trimmed();
}

// LANSUI_KEEP_PDF=<folder> keeps the PDFs for a look by eye
// (pdftoppm -r 60 -png form.pdf page).
void keep(const QString& pdf) {
    const QString folder = qEnvironmentVariable("LANSUI_KEEP_PDF");
    if (folder.isEmpty())
        return;
    const QString target = QDir(folder).filePath(QFileInfo(pdf).fileName());
    QFile::remove(target);
    QFile::copy(pdf, target);
}

ReportTable someLines(int n) {
    ReportTable t = fixtures::lineTable();
    for (int i = 1; i <= n; ++i)
        t.addRow({i, QStringLiteral("WP-%1").arg(i), QStringLiteral("复印纸%1号").arg(i), 1234.5,
                  2.0, 2469.0, QStringLiteral("急用")});
    return t;
}

} // namespace

class tst_ReportPdf : public QObject {
    Q_OBJECT
private slots:
    void chineseTextExtracts();
    void labelBarcodeScans_data();
    void labelBarcodeScans();
    void paintsAtMillimetres();
    void unwritableFileIsReported();

private:
    QTemporaryDir m_dir;
};

void tst_ReportPdf::chineseTextExtracts() {
    const ReportDocument doc = ReportLayout::build(
        fixtures::documentForm(someLines(60), fixtures::headerRow("岚穗文具商行", "2403050001")));
    const QString pdf = m_dir.filePath("form.pdf");
    QString error;
    QVERIFY2(ReportPainter::exportPdf(doc, pdf, &error), qPrintable(error));

    const QString info = run("pdfinfo", {pdf});
    QVERIFY2(info.contains(QRegularExpression("Pages:\\s+2\\b")), qPrintable(info));
    QVERIFY2(info.contains("(A4)"), qPrintable(info));

    // Chinese comes from WenQuanYi, whose text extracts; Latin from the
    // Arial-compatible face.
    const QString fonts = run("pdffonts", {pdf});
    QVERIFY2(fonts.contains("WenQuanYi"), qPrintable(fonts));
    QVERIFY2(fonts.contains("LiberationSans"), qPrintable(fonts));
    QVERIFY2(!fonts.contains("Noto") && !fonts.contains("Droid"), qPrintable(fonts));

    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    for (const char* expected :
         {"岚穗测试单位物品采购入库单", "商家名称：岚穗文具商行", "编号：2403050001", "物品名称",
          "复印纸60号", "1,234.50", "148,140.00", "采购人签字"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QCOMPARE(text.count(QStringLiteral("岚穗测试单位物品采购入库单")), 2); // one per page
    QCOMPARE(text.count(QStringLiteral("148,140.00")), 1);                 // footer once

    keep(pdf);
}

void tst_ReportPdf::labelBarcodeScans_data() {
    QTest::addColumn<bool>("viaPdf");
    QTest::newRow("PDF at 300 dpi") << true;
    QTest::newRow("picture at 300 dpi") << false;
}

void tst_ReportPdf::labelBarcodeScans() {
    QFETCH(bool, viaPdf);
    ReportTable items = fixtures::itemTable();
    items.addRow({"WP-0042", "办公用品", "签字笔", "0.5mm", "支", 2.5});
    items.addRow({"TOOL 7.5/A", "工具", "螺丝刀", "十字", "把", 18.0});
    const ReportDocument doc = ReportLayout::build(fixtures::labelForm(items));
    QCOMPARE(doc.pages.size(), 2);

    QStringList images;
    if (viaPdf) {
        const QString pdf = m_dir.filePath("labels.pdf");
        QVERIFY(ReportPainter::exportPdf(doc, pdf));
        keep(pdf);
        const QString info = run("pdfinfo", {pdf});
        QVERIFY2(
            info.contains(QRegularExpression("Page size:\\s+170(\\.\\d+)? x 85(\\.\\d+)? pts")),
            qPrintable(info));
        run("pdftoppm", {"-r", "300", "-png", pdf, m_dir.filePath("label")});
        images = QDir(m_dir.path()).entryList({"label*.png"}, QDir::Files, QDir::Name);
        for (QString& f : images)
            f = m_dir.filePath(f);
    } else {
        for (int p = 0; p < doc.pages.size(); ++p) {
            images << m_dir.filePath(QStringLiteral("page%1.png").arg(p));
            QVERIFY(ReportPainter::renderPage(doc, p, 300).save(images.last()));
        }
    }
    QCOMPARE(images.size(), 2);
    QCOMPARE(zbar(images.at(0)), QStringLiteral("WP-0042"));
    QCOMPARE(zbar(images.at(1)), QStringLiteral("TOOL 7.5/A"));

    if (viaPdf) {
        const QString text = run("pdftotext", {m_dir.filePath("labels.pdf"), "-"});
        QVERIFY2(text.contains(QStringLiteral("名称：签字笔")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("单价：18.00")), qPrintable(text));
    }
}

void tst_ReportPdf::paintsAtMillimetres() {
    // At 254 dpi one millimetre is ten pixels.
    ReportDesign d;
    d.pageSize = QSizeF(100, 60);
    d.margins = QMarginsF(10, 5, 10, 5);
    QImage red(100, 50, QImage::Format_RGB32);
    red.fill(Qt::red);
    ReportBand& b = d.addPageHeader(50);
    b.addPicture({0, 0, 40, 40}, red); // kept 2:1, so 40 x 20 in the box's middle
    b.addLine({50, 0}, {50, 40}, 0.5);
    b.addText({60, 10, 20, 10}, QString()).setFrame(TopSide, 0.5);
    const QImage page = ReportPainter::renderPage(ReportLayout::build(d), 0, 254);
    QCOMPARE(page.size(), QSize(1000, 600));
    QCOMPARE(page.pixelColor(300, 250), QColor(Qt::red));   // picture's middle
    QCOMPARE(page.pixelColor(300, 140), QColor(Qt::white)); // above it, inside the box
    QCOMPARE(page.pixelColor(300, 155), QColor(Qt::red));
    QCOMPARE(page.pixelColor(600, 250), QColor(Qt::black)); // the rule at 10 + 50 mm
    QCOMPARE(page.pixelColor(610, 250), QColor(Qt::white));
    QCOMPARE(page.pixelColor(800, 150), QColor(Qt::black)); // the frame's top side
    QCOMPARE(page.pixelColor(800, 160), QColor(Qt::white)); // no other side ruled
}

void tst_ReportPdf::unwritableFileIsReported() {
    const ReportDocument doc = ReportLayout::build(fixtures::labelForm(fixtures::itemTable()));
    const QString path = m_dir.filePath("no/such/folder/x.pdf");
    QString error;
    QVERIFY(!ReportPainter::exportPdf(doc, path, &error));
    QVERIFY2(error.contains(path), qPrintable(error));
}

QTEST_MAIN(tst_ReportPdf)
#include "tst_ReportPdf.moc"
