/*
 * Checks the printed output of stock documents and item labels by running external PDF tools on
 * the files the code under test writes. Each test fills a fresh TestDatabase from the fixtures and
 * exports a PDF into the shared temporary directory. It then reads the PDF back through run() with
 * pdfinfo, pdftotext, pdftoppm or zbarimg and matches text, word positions or decoded barcodes.
 * Documents go through DocumentForms::exportPdf in one step, while labels are first built as a
 * ReportDesign, laid out by ReportLayout::build and only then painted by ReportPainter::exportPdf,
 * so the label tests can inspect the layout before any PDF exists.
 */
#include "FormFixtures.h"
#include "TestDatabase.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"
#include "queries/DocumentForms.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using namespace forms;

namespace {

// Returns the tool's standard output decoded as UTF-8; if the tool runs past 60 seconds it returns
// a marker naming the program instead, which contains none of the expected texts, so the check
// that follows fails rather than the run hanging. Standard error and the exit code are ignored
// here.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000))
        return QStringLiteral("<%1 did not finish>").arg(program);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Five office-supply lines and a deleted one: 161 pieces worth 5,119.00.
void addSupplies(Database& db, const QString& table) {
    // Worked totals: quantities 10+120+25+2+4 = 161 and amounts 1850+300+320+2469+180 = 5,119.00.
    // The sixth line carries the extra trailing 1 of the deleted line, so its 999 appears in
    // neither figure and its name must not be printed.
    const QList<Line> lines = {
        {addItem(db, "WP0001", "A4复印纸", "70g", "箱"), 185, 10, "五包一箱"},
        {addItem(db, "WP0002", "中性笔", "0.5mm黑色", "支"), 2.5, 120, QString()},
        {addItem(db, "WP0003", "文件夹", "A4双强力夹", "个"), 12.8, 25, QString()},
        {addItem(db, "WP0004", "订书机", "12号", "台"), 1234.5, 2, "财务室"},
        {addItem(db, "WP0005", "U盘", "32G", "个"), 45, 4, QString()},
        {addItem(db, "WP0006", "碎纸机", "A4", "台"), 999, 1, "已删除", 1},
    };
    addLines(db, table, number, lines);
}

} // namespace

class tst_formpdf : public QObject {
    Q_OBJECT
private slots:
    void everyKindToPdf_data();
    void everyKindToPdf();
    void labelsScan();
    void lowerCaseCodeIsFlagged();
    void bigNumbersPrintWhole();

private:
    // Shared by every test function, so each one writes under its own file name or image prefix
    // and never reads another test's output.
    QTemporaryDir m_dir;
};

void tst_formpdf::everyKindToPdf_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QVariantMap>("header");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("field"); // one header value as printed
    QTest::addColumn<QString>("total"); // the total row as pdftotext lays it out

    // pdftotext -layout pads columns with runs of spaces, hence \s+ between the caption, the
    // quantity and the amount; the amount carries a thousands separator and an escaped decimal
    // point.
    const QString priced = QStringLiteral("合计\\s+161\\s+5,119\\.00");
    QTest::newRow("request") << "USQ" << QVariantMap{{"theSQPro", "张申请"}, {"DName", "办公室"}}
                             << "物品申请单"
                             << "申请人：张申请" << priced;
    QTest::newRow("purchase-in") << "UIn_CG"
                                 << QVariantMap{{"MID", 1}, {"SID", 1}, {"theCGPro", "李采购"}}
                                 << "物品采购入库单"
                                 << "商家名称：岚穗文具商行" << priced;
    QTest::newRow("return-out") << "UOut_TH"
                                << QVariantMap{{"MID", 1}, {"SID", 1}, {"theTHPro", "赵退货"}}
                                << "物品退货出库单"
                                << "退货人：赵退货" << priced;
    QTest::newRow("requisition") << "UOut_LY"
                                 << QVariantMap{{"theLYPro", "孙领用"}, {"SName", "物品仓库"}}
                                 << "物品领用出库单"
                                 << "领用人：孙领用" << priced;
    QTest::newRow("borrowing") << "UOut_JC"
                               << QVariantMap{{"theLYPro", "周借用"}, {"thePZPro", "吴审批"}}
                               << "物品借用出库单"
                               << "审批人：吴审批" << priced;
    // This form's total row is expected to end right after the quantity, with no amount printed;
    // the MultilineOption used below makes $ match at that line's end.
    QTest::newRow("return-in") << "UIn_GH" << QVariantMap{{"theGHPro", "郑归还"}}
                               << "物品归还入库单"
                               << "归还人：郑归还" << QStringLiteral("合计\\s+161\\s*$");
    QTest::newRow("transfer") << "UDB"
                              << QVariantMap{{"DBName", "物品仓库"}, {"RKName", "备件仓库"}}
                              << "物品调拨单"
                              << "入库仓库：备件仓库" << priced;
    QTest::newRow("loss-out") << "UOut_BS"
                              << QVariantMap{{"thePZPro", "冯审批"}, {"SName", "物品仓库"}}
                              << "物品报损出库单"
                              << "审批人：冯审批" << priced;
    QTest::newRow("overflow-in") << "UIn_BY"
                                 << QVariantMap{{"theBGPro", "王经办"}, {"SName", "物品仓库"}}
                                 << "物品报溢入库单"
                                 << "经办人：王经办" << priced;
}

void tst_formpdf::everyKindToPdf() {
    QFETCH(QString, table);
    QFETCH(QVariantMap, header);
    QFETCH(QString, title);
    QFETCH(QString, field);
    QFETCH(QString, total);
    TestDatabase t;
    // The purchase and return headers carry MID 1, and the purchase-in row expects this merchant's
    // name to be printed in the header.
    insertRow(t.db(), "UMerchant", {{"MName", "岚穗文具商行"}});
    addHeader(t.db(), table, number, header);
    addSupplies(t.db(), table);

    const QString pdf = m_dir.filePath(table + ".pdf");
    QString error;
    // On failure exportPdf fills error, which becomes the failure message.
    QVERIFY2(DocumentForms::exportPdf(table, number, pdf, &error), qPrintable(error));
    // pdfinfo reports the page size, and the A4 tag confirms the paper the form was laid out on.
    QVERIFY(run("pdfinfo", {pdf}).contains("(A4)"));
    const QString text = run("pdftotext", {"-layout", pdf, "-"});
    QVERIFY2(text.contains("岚穗软件" + title), qPrintable(text));
    QVERIFY2(text.contains(field), qPrintable(text));
    QVERIFY2(text.contains("编号：" + number), qPrintable(text));
    QVERIFY2(text.contains("订书机"), qPrintable(text));
    // The deleted supply line must be left out of the printed body, not only out of the totals.
    QVERIFY2(!text.contains("碎纸机"), qPrintable(text));
    const QRegularExpression totalRow(total, QRegularExpression::MultilineOption);
    QVERIFY2(totalRow.match(text).hasMatch(), qPrintable(text));
    QVERIFY2(text.contains("打印时间：2024-04-19 10:00:00"), qPrintable(text));
}

void tst_formpdf::labelsScan() {
    TestDatabase t;
    Database& db = t.db();
    addItem(db, "WP-0042", "签字笔", "0.5mm", "支", 2.5);
    addItem(db, "GJ-7", "螺丝刀", "十字", "把", 1234.5, "工具");
    addItem(db, "TOOL 7.5/A", "扳手", "活动", "把", 18, "工具");

    SqlCondition byType;
    byType.add(" AND (AType = ?)", {"工具"});
    const ReportDesign tools = DocumentForms::labelDesign(byType);
    // Label pages are 60 by 30 with margins only on the left and top; the code box at (2,17,34,12)
    // starts at the left margin and fills the lower part of the label.
    QCOMPARE(tools.pageSize, QSizeF(60, 30));
    QCOMPARE(tools.margins, QMarginsF(2, 2, 0, 0));
    const ReportDocument doc = ReportLayout::build(tools);
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pages.size(), 2); // one label per matching item
    QCOMPARE(doc.pages.first().named("code").first().rect, QRectF(2, 17, 34, 12));

    const QString pdf = m_dir.filePath("labels.pdf");
    QVERIFY(ReportPainter::exportPdf(doc, pdf));
    // Plain pdftotext without -layout is enough here, since each expected caption and value is
    // contiguous text.
    const QString text = run("pdftotext", {pdf, "-"});
    // The price shows as 1,234.50: grouped thousands and two decimals, even for the stored 1234.5.
    for (const char* expected :
         {"名称：螺丝刀", "分类：工具", "单位：把", "规格：十字", "单价：1,234.50", "名称：扳手"})
        QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
    QVERIFY(!text.contains("签字笔"));

    // pdftoppm writes one PNG per page, named from the prefix plus a page number; sorting the
    // names keeps page order, so the decoded codes can be compared as an ordered list.
    run("pdftoppm", {"-r", "300", "-png", pdf, m_dir.filePath("label")});
    const QStringList images =
        QDir(m_dir.path()).entryList({"label*.png"}, QDir::Files, QDir::Name);
    QCOMPARE(images.size(), 2);
    QStringList codes;
    // --raw prints only the decoded data, so the trimmed output is the item code itself; an image
    // with no readable symbol gives an empty string.
    for (const QString& image : images)
        codes
            << run("zbarimg", {"--raw", "-q", "-Scode39.enable", m_dir.filePath(image)}).trimmed();
    // The two codes show that hyphen, space, dot and slash survive Code 39; WP-0042 is absent
    // because its item has another type.
    QCOMPARE(codes, QStringList({"GJ-7", "TOOL 7.5/A"}));

    // A value with a quote is only a value.
    SqlCondition quoted;
    // The value is bound to the placeholder, so the quotes and OR remain part of a name that
    // matches no item.
    quoted.add(" AND (AName = ?)", {"x' OR '1'='1"});
    QCOMPARE(DocumentForms::labelDesign(quoted).source("items")->rowCount(), 0);
}

void tst_formpdf::lowerCaseCodeIsFlagged() {
    // Code 39 has no lower case: printing "GJ-8A" for a stored "gj-8a" would
    // give a label whose scan finds no item.
    TestDatabase t;
    addItem(t.db(), "gj-8a", "卷尺", "5米", "把", 9.5, "工具");
    // An empty condition selects every item, here only the one with the lower-case code.
    const ReportDocument doc = ReportLayout::build(DocumentForms::labelDesign(SqlCondition()));
    QCOMPARE(doc.pages.size(), 1);
    const ReportItem code = doc.pages.first().named("code").first();
    // The layout records the problem on the code item itself and also repeats it in the document's
    // error list.
    QVERIFY2(code.error.contains("小写字母"), qPrintable(code.error));
    QVERIFY(doc.errors.contains(code.error));

    const QString pdf = m_dir.filePath("lower.pdf");
    QVERIFY(ReportPainter::exportPdf(doc, pdf));
    // simplified() plus removing spaces joins the message even if pdftotext breaks it across lines
    // or spaces out its characters.
    const QString text = run("pdftotext", {pdf, "-"}).simplified().remove(' ');
    QVERIFY2(text.contains("小写字母"), qPrintable(text));
    // -singlefile renders only the first page and names it lower.png, with no page number suffix.
    run("pdftoppm", {"-r", "300", "-png", "-singlefile", pdf, m_dir.filePath("lower")});
    QProcess zbar;
    zbar.start("zbarimg", {"--raw", "-q", "-Scode39.enable", m_dir.filePath("lower.png")});
    QVERIFY(zbar.waitForFinished(60000));
    // Nothing decodes, because no barcode is drawn for a flagged code.
    QCOMPARE(zbar.readAllStandardOutput().trimmed(), QByteArray());
    QCOMPARE(zbar.exitCode(), 4); // no symbol at all
}

// Every digit of a large price and quantity total shows, inside its column.
void tst_formpdf::bigNumbersPrintWhole() {
    TestDatabase t;
    Database& db = t.db();
    insertRow(db, "UMerchant", {{"MName", "岚穗设备公司"}});
    addHeader(db, "UIn_CG", number, {{"MID", 1}, {"SID", 1}});
    // Worked totals: amount 12,345,678.90 × 1 + 0.01 × 1,246,917.1781 = 12,345,678.90 + 12,469.17
    // = 12,358,148.07; quantity 1 + 1,246,917.1781 = 1,246,918.1781, expected with all four
    // decimals and no grouping.
    addLines(db, "UIn_CG", number,
             {{addItem(db, "SB-0001", "数控机床", "CK6150", "台"), 12345678.90, 1, QString()},
              {addItem(db, "WP-0009", "垫圈", "M8", "个"), 0.01, 1246917.1781, QString()}});
    const QString pdf = m_dir.filePath("big.pdf");
    QString error;
    QVERIFY2(DocumentForms::exportPdf("UIn_CG", number, pdf, &error), qPrintable(error));

    // Column edges in points from the page's left edge (10 mm margin).
    const auto column = [](double left, double width) {
        // Converts millimetres to points at 72/25.4. For example, the amount column at 150 mm with
        // width 20, plus the 10 mm margin, spans 453.54 to 510.24 pt.
        return QPair<double, double>((10 + left) * 72 / 25.4, (10 + left + width) * 72 / 25.4);
    };
    const QList<QPair<QString, QPair<double, double>>> expected = {
        {"12,345,678.90", column(115, 20)}, // 单价
        {"1246917.1781", column(135, 15)},  // 数量 of the line
        {"1246918.1781", column(135, 15)},  // 数量 total
        {"12,358,148.07", column(150, 20)}, // 金额 total
    };
    // Captures xMin, xMax and the word text from pdftotext -bbox output; yMin is matched but
    // ignored, so a number may sit in any row as long as it is inside its column.
    static const QRegularExpression word(
        "<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>");
    const QString boxes = run("pdftotext", {"-bbox", pdf, "-"});
    for (const auto& [text, edges] : expected) {
        bool inside = false;
        QStringList elsewhere;
        auto it = word.globalMatch(boxes);
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.captured(3) != text)
                continue;
            const double left = m.captured(1).toDouble();
            const double right = m.captured(2).toDouble();
            // 0.1 pt of slack absorbs rounding in the reported boxes; a number that is cut or
            // spills past an edge lands in elsewhere and is reported.
            if (left >= edges.first - 0.1 && right <= edges.second + 0.1)
                inside = true;
            else
                elsewhere << QStringLiteral("%1-%2").arg(left).arg(right);
        }
        // The failure message lists every place the text did appear, plus the whole layout text,
        // so truncation or overflow is visible.
        QVERIFY2(inside, qPrintable(text + " at " + elsewhere.join(' ') + "\n" +
                                    run("pdftotext", {"-layout", pdf, "-"})));
    }
    // If the environment variable is set, the PDF is copied out for inspection by eye, since the
    // temporary directory is removed with the test object.
    if (!qEnvironmentVariableIsEmpty("LANSUI_KEEP_PDF"))
        QFile::copy(pdf, QDir(qEnvironmentVariable("LANSUI_KEEP_PDF")).filePath("big.pdf"));
}

QTEST_MAIN(tst_formpdf)
#include "tst_formpdf.moc"
