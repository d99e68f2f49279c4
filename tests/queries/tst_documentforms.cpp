#include "FormFixtures.h"
#include "TestDatabase.h"
#include "queries/DocumentForms.h"

#include <QtTest>

using namespace forms;

namespace {

// The left edges of the cells of a page's total row.
QList<double> totalCells(const ReportPage& page, double top) {
    QList<double> lefts;
    for (const ReportItem& i : page.items)
        if (i.kind == ReportItem::Kind::Text && qFuzzyCompare(i.rect.top(), top) &&
            i.frame != NoSides)
            lefts << i.rect.left() - 10; // from the printable area's edge
    return lefts;
}

} // namespace

class tst_documentforms : public QObject {
    Q_OBJECT
private slots:
    void longPurchaseSpreadsOverPages();
    void returnInHasWarehouseAndNoAmounts();
    void formWithoutLines_data();
    void formWithoutLines();
    void lineOfDeletedItemStillPrinted();
};

void tst_documentforms::longPurchaseSpreadsOverPages() {
    TestDatabase t;
    Database& db = t.db();
    const qint64 mid = insertRow(db, "UMerchant", {{"MName", "岚穗文具商行"}});
    addHeader(db, "UIn_CG", number,
              {{"MID", mid},
               {"SID", 1},
               {"SName", "物品仓库"},
               {"theCGPro", "李采购"},
               {"theBGPro", "王经办"}});
    const qint64 paper = addItem(db, "WP0001", "A4复印纸", "70g", "箱");
    QList<Line> lines;
    QStringList expected; // 序号 is the line number, so deleted lines leave gaps
    for (int i = 1; i <= 60; ++i) {
        lines.append({paper, 1234.5, 2.0, QStringLiteral("第%1行").arg(i)});
        expected << QString::number(lines.size());
        if (i % 20 == 0) // deleted lines between the valid ones
            lines.append({paper, 999, 1000, QStringLiteral("已删除"), 1});
    }
    addLines(db, "UIn_CG", number, lines);
    // Another document's lines stay out.
    addLines(db, "UIn_CG", "2404190002", {{paper, 1, 7, "别的单据"}});

    const ReportDocument doc = DocumentForms::document("UIn_CG", number);
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pageSize, QSizeF(210, 297));
    QCOMPARE(doc.pages.size(), 2);

    const QStringList columnTitles = {"序号", "物品编码", "物品名称", "规格型号", "单位",
                                      "单价", "数量",     "金额",     "备注"};
    QStringList numbers;
    for (const ReportPage& page : doc.pages) {
        // Every page repeats the title, the fields and the column titles, in
        // the same places.
        QCOMPARE(page.texts("title"), QStringList{"岚穗软件物品采购入库单"});
        QCOMPARE(page.named("title").first().rect, QRectF(10, 12, 190, 7));
        QCOMPARE(page.texts("header"), QStringList({"商家名称：岚穗文具商行", "编号：2404190001"}));
        QCOMPARE(page.named("header").last().rect, QRectF(165, 20, 35, 5));
        QCOMPARE(page.named("header").last().hAlign, HAlign::Right);
        QCOMPARE(page.texts("columnTitle"), columnTitles);
        QCOMPARE(page.named("columnTitle").at(2).rect, QRectF(45, 25, 50, 5));
        QCOMPARE(page.named("序号").first().rect.top(), 30.0); // lines start below the titles
        numbers += page.texts("序号");
        QVERIFY(!page.texts("备注").contains("已删除"));
    }
    QCOMPARE(numbers, expected);

    // The total and the footer follow the last line, on the last page only.
    const ReportPage& first = doc.pages.first();
    const ReportPage& last = doc.pages.last();
    QVERIFY(first.named("合计").isEmpty());
    QVERIFY(first.named("footer").isEmpty());
    const double lastLineBottom = last.named("序号").last().rect.bottom();
    QCOMPARE(last.named("合计").first().rect.top(), lastLineBottom);
    QCOMPARE(last.texts("合计数量"), QStringList{"120"});
    QCOMPARE(last.texts("合计金额"), QStringList{"148,140.00"});
    QCOMPARE(totalCells(last, lastLineBottom), QList<double>({0, 10, 135, 150, 170}));
    QCOMPARE(
        last.texts("footer"),
        QStringList({"采购日期：2024-04-18", "采购人：李采购", "经办人：王经办",
                     "入库仓库：物品仓库", "备注：月度补货", "打印时间：2024-04-19 10:00:00",
                     "采购人签字：_____________________", "经办人签字：_____________________"}));
    QCOMPARE(last.named("footer").last().rect.top(), lastLineBottom + 23 - 5);

    // Money with separators and two decimals, quantities in their shortest form.
    QCOMPARE(first.texts("单价").first(), QStringLiteral("1,234.50"));
    QCOMPARE(first.texts("数量").first(), QStringLiteral("2"));
    QCOMPARE(first.texts("金额").first(), QStringLiteral("2,469.00"));
    QCOMPARE(first.texts("物品编码").first(), QStringLiteral("WP0001"));
}

void tst_documentforms::returnInHasWarehouseAndNoAmounts() {
    TestDatabase t;
    Database& db = t.db();
    const qint64 spare = insertRow(db, "SStorage", {{"SName", "备件仓库"}});
    addHeader(db, "UIn_GH", number, {{"theGHPro", "郑归还"}, {"theBGPro", "王经办"}});
    const qint64 drill = addItem(db, "GJ0007", "电钻", "500W", "把", 320);
    addLines(db, "UIn_GH", number, {{drill, 0, 1, "完好", 0, spare}, {drill, 0, 2.5, "有划痕"}});

    const ReportDocument doc = DocumentForms::document("UIn_GH", number);
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage& page = doc.pages.first();
    QCOMPARE(page.texts("title"), QStringList{"岚穗软件物品归还入库单"});
    QCOMPARE(page.texts("columnTitle"), QStringList({"序号", "物品编码", "物品名称", "规格型号",
                                                     "单位", "数量", "入库仓库", "备注"}));
    QCOMPARE(page.named("入库仓库").first().rect, QRectF(140, 30, 25, 5));
    QCOMPARE(page.texts("入库仓库"), QStringList({"备件仓库", "物品仓库"}));
    QCOMPARE(page.texts("数量"), QStringList({"1", "2.5"}));
    QVERIFY(page.named("单价").isEmpty());
    QVERIFY(page.named("金额").isEmpty());
    QVERIFY(page.named("合计金额").isEmpty());
    QCOMPARE(page.texts("合计数量"), QStringList{"3.5"});
    QCOMPARE(totalCells(page, 40), QList<double>({0, 10, 115, 130, 155}));
    QVERIFY(page.texts("header").contains("归还人：郑归还"));
}

void tst_documentforms::formWithoutLines_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("num");
    QTest::addColumn<QString>("title");
    QTest::newRow("no such number") << "UOut_BS"
                                    << "2404199999"
                                    << "岚穗软件物品报损出库单";
    QTest::newRow("quote in the number") << "UIn_CG"
                                         << "24'0419"
                                         << "岚穗软件物品采购入库单";
    // Lines of a deleted requisition or borrowing are not printed.
    QTest::newRow("deleted requisition") << "UOut_LY" << number << "岚穗软件物品领用出库单";
    QTest::newRow("deleted borrowing") << "UOut_JC" << number << "岚穗软件物品借用出库单";
}

void tst_documentforms::formWithoutLines() {
    QFETCH(QString, table);
    QFETCH(QString, num);
    QFETCH(QString, title);
    TestDatabase t;
    const qint64 pen = addItem(t.db(), "WP0002", "中性笔", "0.5mm", "支", 2.5);
    addHeader(t.db(), table, number, {{"theDel", 1}});
    addLines(t.db(), table, number, {{pen, 2.5, 4, QString()}});

    const ReportDocument doc = DocumentForms::document(table, num);
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage& page = doc.pages.first();
    QCOMPARE(page.texts("title"), QStringList{title});
    QVERIFY(page.named("序号").isEmpty());
    QCOMPARE(page.texts("合计数量"), QStringList{"0"});
    QCOMPARE(page.texts("合计金额"), QStringList{"0.00"});
    QVERIFY(!page.named("footer").isEmpty());

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DocumentForms::design("SUser", num));
}

void tst_documentforms::lineOfDeletedItemStillPrinted() {
    // Items can be deleted from the catalogue while documents name them; the
    // form keeps their lines so that its total stays the document's total.
    TestDatabase t;
    Database& db = t.db();
    const qint64 kept = addItem(db, "WP0003", "文件夹", "A4", "个", 12.8);
    const qint64 gone = addItem(db, "WP0004", "订书机", "12号", "台", 30);
    addHeader(db, "UDB", number, {{"DBName", "物品仓库"}, {"RKName", "备件仓库"}});
    addLines(db, "UDB", number, {{kept, 12.8, 10, QString()}, {gone, 30, 2, QString()}});
    db.exec("DELETE FROM UArticle WHERE ID = ?", {gone});

    const ReportDocument doc = DocumentForms::document("UDB", number);
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    const ReportPage& page = doc.pages.first();
    QCOMPARE(page.texts("物品名称"), QStringList({"文件夹", ""}));
    QCOMPARE(page.texts("金额"), QStringList({"128.00", "60.00"}));
    QCOMPARE(page.texts("合计金额"), QStringList{"188.00"});
    QCOMPARE(page.texts("header"),
             QStringList({"调拨日期：2024-04-18", "调拨仓库：物品仓库", "入库仓库：备件仓库",
                          "经办人：", "编号：2404190001"}));
}

QTEST_MAIN(tst_documentforms)
#include "tst_documentforms.moc"
