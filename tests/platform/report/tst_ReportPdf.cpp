#include "ReportFixtures.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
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
    void numbersAreNeverCut_data();
    void numbersAreNeverCut();
    void longTextEndsWithEllipsis();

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

namespace {

// The words pdftotext finds, with their left and right edges in points.
struct Word {
    QString text;
    double left;
    double right;
};
QList<Word> words(const QString& pdf) {
    QList<Word> out;
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>");
    auto it = word.globalMatch(run("pdftotext", {"-bbox", pdf, "-"}));
    while (it.hasNext()) {
        const auto m = it.next();
        out.append({m.captured(3), m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return out;
}

constexpr double kPointsPerMm = 72.0 / 25.4;

} // namespace

void tst_ReportPdf::numbersAreNeverCut_data() {
    QTest::addColumn<double>("width"); // mm
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("money");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<bool>("fits"); // else printed whole over the left edge
    QTest::newRow("price") << 20.0 << QVariant(12345678.90) << true << "12,345,678.90" << true;
    QTest::newRow("quantity total")
        << 15.0 << QVariant(1246918.1781) << false << "1246918.1781" << true;
    QTest::newRow("label price") << 28.0 << QVariant(987654321.5) << true << "单价：987,654,321.50"
                                 << true;
    QTest::newRow("past the smallest size")
        << 8.0 << QVariant(123456789012.5) << true << "123,456,789,012.50" << false;
}

// A right-aligned number wider than its box used to lose its leading digits
// without a sign.
void tst_ReportPdf::numbersAreNeverCut() {
    QFETCH(double, width);
    QFETCH(QVariant, value);
    QFETCH(bool, money);
    QFETCH(QString, printed);
    QFETCH(bool, fits);
    ReportDesign d;
    d.pageSize = QSizeF(100, 20);
    d.margins = QMarginsF(0, 0, 0, 0);
    d.variables["v"] = value;
    const double left = 60 - width;
    const QString text = printed.startsWith("单价") ? "单价：[v]" : "[v]";
    d.addPageHeader(20)
        .addText({left, 5, width, 5}, text)
        .setAlign(HAlign::Right, VAlign::Centre)
        .setFormat(money ? NumberFormat::Money : NumberFormat::General)
        .setFrame(AllSides);
    const ReportDocument doc = ReportLayout::build(d);
    const QString pdf = m_dir.filePath(QStringLiteral("number-%1.pdf").arg(width));
    QVERIFY(ReportPainter::exportPdf(doc, pdf));
    keep(pdf);

    const QList<Word> found = words(pdf);
    const auto w =
        std::find_if(found.begin(), found.end(), [&](const Word& x) { return x.text == printed; });
    QVERIFY2(w != found.end(), qPrintable(printed));
    const double right = (left + width) * kPointsPerMm;
    QVERIFY2(w->right <= right + 0.1, qPrintable(QString::number(w->right)));
    if (fits) {
        QVERIFY2(w->left >= left * kPointsPerMm - 0.1, qPrintable(QString::number(w->left)));
    } else {
        // Whole, over the box's left edge: ink left of the box.
        const QImage page = ReportPainter::renderPage(doc, 0, 300);
        const double px = 300 / 25.4;
        int ink = 0;
        for (int y = int(5 * px); y < int(10 * px); ++y)
            for (int x = int((left - 3) * px); x < int((left - 0.5) * px); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    }
}

// A text too long for its one-line box ends in "…" inside it, cut between
// characters.
void tst_ReportPdf::longTextEndsWithEllipsis() {
    ReportDesign d;
    d.pageSize = QSizeF(100, 20);
    d.margins = QMarginsF(0, 0, 0, 0);
    d.variables["name"] = QStringLiteral("不锈钢六角螺栓M8x60全螺纹镀锌防锈工业级");
    d.addPageHeader(20).addText({10, 5, 30, 5}, "名称：[name]").setFrame(AllSides);
    const QString pdf = m_dir.filePath("ellipsis.pdf");
    QVERIFY(ReportPainter::exportPdf(ReportLayout::build(d), pdf));
    keep(pdf);
    const QString text = run("pdftotext", {pdf, "-"}).trimmed();
    QVERIFY2(text.startsWith("名称：不锈钢") && text.endsWith("…"), qPrintable(text));
    QVERIFY2(!text.contains("工业级"), qPrintable(text));
    for (const Word& w : words(pdf))
        QVERIFY2(w.right <= 40 * kPointsPerMm + 0.1, qPrintable(w.text));
}

QTEST_MAIN(tst_ReportPdf)
#include "tst_ReportPdf.moc"
