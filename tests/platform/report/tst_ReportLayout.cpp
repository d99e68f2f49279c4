#include "ReportFixtures.h"
#include "platform/report/ReportLayout.h"

#include <QtTest>

namespace {

ReportTable numberedLines(int n) {
    ReportTable t = fixtures::lineTable();
    for (int i = 1; i <= n; ++i)
        t.addRow({i, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')),
                  QStringLiteral("物品%1").arg(i), 1.0, 1.0, 1.0, QVariant()});
    return t;
}

double topOf(const ReportPage& page, const QString& name) {
    const QList<ReportItem> items = page.named(name);
    return items.isEmpty() ? -1 : items.first().rect.top();
}

} // namespace

class tst_ReportLayout : public QObject {
    Q_OBJECT
private slots:
    void pagination_data();
    void pagination();
    void valuesAndTotals();
    void titleOnPageOneOnly();
    void emptySources();
    void reportsProblems();
    void labelsOnePerPage();
};

// A4, margins 10: 277 mm printable; header 20, rows 5, footer 23.
// 51 rows fill page one (20 + 255 = 275).
void tst_ReportLayout::pagination_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("rowsPerPage");
    QTest::newRow("60 rows") << 60 << QList<int>{51, 9};
    QTest::newRow("footer just fits") << 46 << QList<int>{46};
    QTest::newRow("footer alone on next page") << 47 << QList<int>{47, 0};
    QTest::newRow("page full of rows") << 51 << QList<int>{51, 0};
    QTest::newRow("three pages") << 102 << QList<int>{51, 51, 0};
    QTest::newRow("no rows") << 0 << QList<int>{0};
}

void tst_ReportLayout::pagination() {
    QFETCH(int, rows);
    QFETCH(QList<int>, rowsPerPage);
    const ReportDocument doc = ReportLayout::build(
        fixtures::documentForm(numberedLines(rows), fixtures::headerRow("某商家", "2403050001")));
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pageSize, QSizeF(210, 297));
    QCOMPARE(doc.pages.size(), rowsPerPage.size());

    int expectedId = 1;
    for (int p = 0; p < doc.pages.size(); ++p) {
        const ReportPage& page = doc.pages.at(p);
        // Every page repeats the whole page header at the same place.
        QCOMPARE(page.texts("title"), QStringList{"岚穗测试单位物品采购入库单"});
        QCOMPARE(topOf(page, "title"), 12.0);
        QCOMPARE(page.texts("number"), QStringList{"编号：2403050001"});
        QCOMPARE(page.texts("colTitle").size(), fixtures::columns().size());
        QCOMPARE(topOf(page, "colTitle"), 25.0);

        // Rows continue where the last page stopped, 5 mm apart below the header.
        const QStringList ids = page.texts("myID");
        QCOMPARE(ids.size(), rowsPerPage.at(p));
        const QList<ReportItem> cells = page.named("myID");
        for (int i = 0; i < ids.size(); ++i) {
            QCOMPARE(ids.at(i), QString::number(expectedId++));
            QCOMPARE(cells.at(i).rect, QRectF(10, 30 + 5 * i, 10, 5));
        }

        // The footer only on the last page, right after the last row.
        const bool last = p == doc.pages.size() - 1;
        QCOMPARE(page.texts("totalCount").size(), last ? 1 : 0);
        QCOMPARE(page.texts("signature").size(), last ? 1 : 0);
        if (last) {
            QCOMPARE(topOf(page, "totalCount"), 30.0 + 5 * ids.size());
            QVERIFY(page.named("signature").first().rect.bottom() <= 287.0);
            QCOMPARE(page.texts("totalCount"), QStringList{QString::number(rows)});
        }
        for (const ReportItem& item : page.items)
            QVERIFY2(item.rect.bottom() <= 287.0 + 1e-9, qPrintable(item.name));
    }
    QCOMPARE(expectedId, rows + 1);
}

void tst_ReportLayout::valuesAndTotals() {
    ReportTable lines = fixtures::lineTable();
    lines.addRow({1, "0012", "打印纸", 1234.5, 0.5, 617.25, "[AName] 不是表达式"});
    lines.addRow({2, "A-7", "墨盒", 0.1, 1.5, 617.25, QVariant()});
    lines.addRow({3, "", "", QVariant(), QVariant(), QVariant(), ""});
    const ReportDocument doc =
        ReportLayout::build(fixtures::documentForm(lines, fixtures::headerRow("某商家", "N1")));
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage& page = doc.pages.first();

    QCOMPARE(page.texts("ANum"), (QStringList{"0012", "A-7", ""})); // text never reformatted
    QCOMPARE(page.texts("APrice"), (QStringList{"1,234.50", "0.10", ""}));
    QCOMPARE(page.texts("theCount"), (QStringList{"0.5", "1.5", ""}));
    QCOMPARE(page.texts("Remark"), (QStringList{"[AName] 不是表达式", "", ""}));
    QCOMPARE(page.texts("merchant"), QStringList{"商家名称：某商家"});
    QCOMPARE(page.texts("totalCount"), QStringList{"2"});
    QCOMPARE(page.texts("totalAmount"), QStringList{"1,234.50"});
    QCOMPARE(page.texts("printTime"), QStringList{"打印时间：2024-03-05 10:20:30"});

    // The ruling the form asked for travels with the cells.
    QCOMPARE(page.named("colTitle").first().frame, ReportSides(AllSides));
    QCOMPARE(page.named("theSum").first().frame, LeftSide | RightSide | BottomSide);
}

void tst_ReportLayout::titleOnPageOneOnly() {
    ReportDesign d = fixtures::documentForm(numberedLines(60), fixtures::headerRow("某商家", "N1"));
    d.addTitle(10).addText({0, 0, 190, 10}, "[UName]").setName("cover");
    const ReportDocument doc = ReportLayout::build(d);
    QCOMPARE(doc.pages.size(), 2);
    QCOMPARE(doc.pages[0].texts("cover"), QStringList{"岚穗测试单位"});
    QCOMPARE(topOf(doc.pages[0], "cover"), 10.0);
    QCOMPARE(topOf(doc.pages[0], "title"), 22.0); // the page header follows the title
    QCOMPARE(topOf(doc.pages[0], "myID"), 40.0);
    QCOMPARE(doc.pages[0].texts("myID").size(), 49);
    QCOMPARE(doc.pages[1].texts("cover"), QStringList());
    QCOMPARE(topOf(doc.pages[1], "title"), 12.0);
    QCOMPARE(doc.pages[1].texts("myID").size(), 11);
}

void tst_ReportLayout::emptySources() {
    // A document number that matches nothing: header fields and totals
    // empty or zero, no rows, no complaints.
    const ReportDocument doc = ReportLayout::build(
        fixtures::documentForm(fixtures::lineTable(), ReportTable({"MName", "theNum"})));
    QVERIFY2(doc.errors.isEmpty(), qPrintable(doc.errors.join('\n')));
    QCOMPARE(doc.pages.size(), 1);
    const ReportPage& page = doc.pages.first();
    QCOMPARE(page.texts("title").size(), 1);
    QCOMPARE(page.texts("number"), QStringList{"编号："});
    QCOMPARE(page.texts("myID"), QStringList());
    QCOMPARE(page.texts("totalCount"), QStringList{"0"});
    QCOMPARE(page.texts("totalAmount"), QStringList{"0.00"});
    QCOMPARE(topOf(page, "totalCount"), 30.0);
}

void tst_ReportLayout::reportsProblems() {
    ReportTable lines = fixtures::lineTable();
    lines.addRow({1, "0012", "纸", 1.0, "两个", 1.0, QVariant()});
    ReportDesign d = fixtures::documentForm(lines, fixtures::headerRow("某商家", "N1"));
    d.pageHeader->addText({0, 0, 50, 5}, "[NoSuchField]").setName("bad");
    d.pageHeader->addText({0, 0, 50, 5}, "[header.Missing]");
    d.pageHeader->addText({0, 0, 50, 5}, "编号[theNum").setName("unclosed");
    d.footer->addBarcode({0, 0, 34, 12}, "[header.MName]").setName("code");
    d.footer->addText({0, 0, 50, 5}, "[SUM(nothing.here)]");
    const ReportDocument doc = ReportLayout::build(d);

    const QString all = doc.errors.join('\n');
    for (const char* expected :
         {"NoSuchField", "header.Missing", "编号[theNum", "两个", "nothing.here", "Code 39"})
        QVERIFY2(all.contains(QString::fromUtf8(expected)), qPrintable(all));
    const ReportPage& page = doc.pages.first();
    QCOMPARE(page.texts("bad"), QStringList{QString()});
    QCOMPARE(page.texts("unclosed"), QStringList{"编号[theNum"});
    QVERIFY(!page.named("code").first().error.isEmpty());
}

void tst_ReportLayout::labelsOnePerPage() {
    ReportTable items = fixtures::itemTable();
    items.addRow({"wp-001", "办公用品", "签字笔", "0.5mm", "支", 2.5});
    items.addRow({"WP-002", "办公用品", "打印纸", "A4", "包", 1234.5});
    items.addRow({"WP-003", "工具", "螺丝刀", QVariant(), "把", QVariant()});
    const ReportDocument doc = ReportLayout::build(fixtures::labelForm(items));
    // Lower case is flagged on its label, never printed as other capitals.
    QCOMPARE(doc.errors.size(), 1);
    QVERIFY2(doc.errors.first().contains("小写字母"), qPrintable(doc.errors.first()));
    QCOMPARE(doc.pageSize, QSizeF(60, 30));
    QCOMPARE(doc.pages.size(), 3);
    const QStringList codes = {"wp-001", "WP-002", "WP-003"};
    const QStringList prices = {"单价：2.50", "单价：1,234.50", "单价："};
    for (int p = 0; p < 3; ++p) {
        const ReportPage& page = doc.pages.at(p);
        QCOMPARE(page.texts("code"), QStringList{codes.at(p)});
        QCOMPARE(page.named("code").first().error.isEmpty(), p > 0);
        QCOMPARE(page.named("code").first().rect, QRectF(2, 17, 34, 12));
        QCOMPARE(page.texts("price"), QStringList{prices.at(p)});
        QCOMPARE(page.named("name").first().rect.topLeft(), QPointF(2, 2));
    }
}

QTEST_MAIN(tst_ReportLayout)
#include "tst_ReportLayout.moc"
