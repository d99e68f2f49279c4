/*
 * Tests ItemLookup, which turns what is typed in the current grid cell into an outcome: refused,
 * pick from rows, line filled, one added to an existing line, not found, quick create, or nothing.
 * Stock lookups for an out kind need a warehouse and list only items stocked there; catalogue
 * lookups need no warehouse and leave the stock column empty. The static stockRows and
 * catalogueRows queries are also checked directly for the negative-stock filter and for typed text
 * taken literally.
 */
#include "DocumentFixture.h"
#include "TestDatabase.h"
#include "documents/ItemLookup.h"

#include <QtTest>

using namespace docfixture;

// The stock and catalogue lookups of the entry grid on a small database.
class TestItemLookup : public QObject {
    Q_OBJECT
private slots:
    void stockLookup() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "铅笔", "QB", 1.5, "黑");
        const qint64 pencase = addItem(db, "0002", "铅笔盒", "QBH", 8);
        setStock(db, pen, 1, 4);
        setStock(db, pencase, 1, 2);
        EntryLines lines(EntryKind::of("ly"));
        ItemLookup lookup(db, lines);
        LookupContext ctx;
        ctx.warehouseName = "物品仓库";

        // No warehouse: refused, nothing looked up.
        LookupOutcome out = lookup.run(ctx);
        QCOMPARE(out.action, LookupOutcome::Refused);
        QCOMPARE(out.message, QStringLiteral("出库仓库 不能为空！请选择 出库仓库！"));
        ctx.warehouseId = "1";

        // Two matches: the picker's rows.
        lines.setCell(1, 1, "qb");
        out = lookup.run(ctx);
        QCOMPARE(out.action, LookupOutcome::Pick);
        QCOMPARE(out.rows.count(), 2);

        // Exactly one: the line is filled and the cursor is on its count.
        lines.setCell(1, 1, "0001");
        out = lookup.run(ctx);
        QCOMPARE(out.action, LookupOutcome::Filled);
        QStringList line;
        // Code, name, "A4", unit, price 1.5, count 1, amount 1.5, remark, item ID, stock 4.
        for (int c = 1; c <= 10; ++c)
            line << lines.cell(1, c);
        QCOMPARE(line, QStringList({"0001", "铅笔", "A4", "个", "1.5", "1", "1.5", "黑",
                                    QString::number(pen), "4"}));
        QCOMPARE(lines.row(), 1);
        // The cursor moves to the count, column 6.
        QCOMPARE(lines.column(), 6);

        // "QB" now matches only the pencil case: the pencil is already a line.
        lines.setCurrent(2, 1);
        lines.setCell(2, 1, "QB");
        out = lookup.run(ctx);
        QCOMPARE(out.action, LookupOutcome::Filled);
        QCOMPARE(lines.cell(2, 9), QString::number(pencase));

        // The same item again adds 1 to its line and clears what was typed.
        lines.setCurrent(3, 1);
        lines.setCell(3, 1, "0001");
        out = lookup.run(ctx);
        QCOMPARE(out.action, LookupOutcome::AddedOne);
        // The count goes from 1 to 2 and the amount to 1.5 × 2 = 3; the cursor stays on row 3.
        QCOMPARE(lines.cell(1, 6), QStringLiteral("2"));
        QCOMPARE(lines.cell(1, 7), QStringLiteral("3"));
        QCOMPARE(lines.cell(3, 1), QString());
        QCOMPARE(lines.row(), 3);

        // Nothing, or nothing typed and nothing left: the message.
        lines.setCell(3, 1, "橡皮");
        out = lookup.run(ctx);
        QCOMPARE(out.action, LookupOutcome::NotFound);
        QCOMPARE(out.message, QStringLiteral("物品不存在或已选择！请重新录入！"));
        lines.setCell(3, 1, "");
        // An empty cell with every match already taken also gives NotFound.
        QCOMPARE(lookup.run(ctx).action, LookupOutcome::NotFound);

        // A line that has an item is not looked up again.
        lines.setCurrent(1, 1);
        // Row 1 already has an item, so nothing is looked up.
        QCOMPARE(lookup.run(ctx).action, LookupOutcome::Nothing);
    }

    // Three items in warehouse 1 hold 3, 0 and −2; a fourth holds 5 in another warehouse.
    void positiveStockFilter_data() {
        QTest::addColumn<bool>("allowNegative");
        QTest::addColumn<int>("listed");
        QTest::newRow("negative stock not allowed") << false << 1;
        QTest::newRow("negative stock allowed") << true << 3;
    }
    void positiveStockFilter() {
        QFETCH(bool, allowNegative);
        QFETCH(int, listed);
        TestDatabase t;
        Database& db = t.db();
        setStock(db, addItem(db, "0001", "尺子", "CZ"), 1, 3);
        setStock(db, addItem(db, "0002", "尺子", "CZ"), 1, 0);
        setStock(db, addItem(db, "0003", "尺子", "CZ"), 1, -2);
        const qint64 other = addWarehouse(db, "二号库");
        setStock(db, addItem(db, "0004", "尺子", "CZ"), other, 5);
        // Not allowed lists only the item with 3, so a stock of 0 is left out too; allowed lists
        // all three in warehouse 1, never the other warehouse's item.
        QCOMPARE(ItemLookup::stockRows(db, "CZ", "1", {}, allowNegative).count(), listed);
    }

    // Each text must match only names that contain it as typed: "50%" must not match "500纸" and
    // "A_B" must not match "AxB 夹".
    void typedTextIsLiteral_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("codes");
        QTest::newRow("quote") << "O'Neil" << QStringList{"0002"};
        QTest::newRow("percent") << "50%" << QStringList{"0003"};
        QTest::newRow("underscore") << "A_B" << QStringList{"0004"};
        // Text shaped like a statement matches no item, and the query still runs.
        QTest::newRow("statement text") << "') OR 1=1 --" << QStringList{};
    }
    void typedTextIsLiteral() {
        QFETCH(QString, typed);
        QFETCH(QStringList, codes);
        TestDatabase t;
        Database& db = t.db();
        addItem(db, "0001", "普通笔", "PTB");
        addItem(db, "0002", "O'Neil 笔", "ONB");
        addItem(db, "0003", "50%纸", "Z");
        addItem(db, "0004", "A_B 夹", "J");
        addItem(db, "0005", "AxB 夹", "J");
        addItem(db, "0006", "500纸", "Z");
        const RowSet rows = ItemLookup::catalogueRows(db, typed, {});
        QStringList found;
        for (int i = 0; i < rows.count(); ++i)
            found << rows.text(i, "物品编码");
        QCOMPARE(found, codes);
    }

    void catalogueLookup() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB", 12, "蓝");
        const qint64 ruler = addItem(db, "0002", "钢尺", "GC", 3);
        addItem(db, "00020", "钢尺套", "GCT", 3);
        EntryLines lines(EntryKind::of("cg"));
        ItemLookup lookup(db, lines);

        lines.setCell(1, 1, "G");
        // "G" matches several items, so the picker is offered.
        QCOMPARE(lookup.run({}).action, LookupOutcome::Pick);
        lines.setCell(1, 1, "gb");
        QCOMPARE(lookup.run({}).action, LookupOutcome::Filled);
        QStringList line;
        for (int c = 1; c <= 10; ++c)
            line << lines.cell(1, c);
        // The catalogue lookup leaves the stock column empty.
        QCOMPARE(line, QStringList({"0001", "钢笔", "A4", "个", "12", "1", "12", "蓝",
                                    QString::number(pen), ""}));
        // On to the price, this kind's first figure.
        QCOMPARE(lines.row(), 1);
        QCOMPARE(lines.column(), 5);
        lines.setCurrent(2, 1);
        lines.setCell(2, 1, "钢笔");
        QCOMPARE(lookup.run({}).action, LookupOutcome::AddedOne);
        QCOMPARE(lines.cell(1, 6), QStringLiteral("2"));
        QCOMPARE(lines.cell(2, 1), QString());

        // Nothing found: quick creation with what was typed.
        lines.setCell(2, 1, "新物品");
        // For this kind an empty result offers quick creation, where the stock lookup gave
        // NotFound.
        const LookupOutcome out = lookup.run({});
        QCOMPARE(out.action, LookupOutcome::QuickCreate);
        QCOMPARE(out.search, QStringLiteral("新物品"));

        // A whole code is that item, though it is part of another's code.
        lines.setCell(2, 1, "0002");
        // "0002" is also the start of "00020", but the exact code picks one item.
        QCOMPARE(lookup.run({}).action, LookupOutcome::Filled);
        QCOMPARE(lines.itemId(2), QString::number(ruler));
        // Typed again, it adds one to its line, whatever else it matches.
        lines.setCurrent(3, 1);
        lines.setCell(3, 1, "0002");
        QCOMPARE(lookup.run({}).action, LookupOutcome::AddedOne);
        QCOMPARE(lines.cell(2, 6), QStringLiteral("2"));
    }

    void transferNeedsTwoWarehouses() {
        TestDatabase t;
        EntryLines lines(EntryKind::of("db"));
        ItemLookup lookup(t.db(), lines);
        // The first field is the source ID and the third the destination ID, as the messages show;
        // the checks run source, then destination, then sameness.
        const QList<QPair<LookupContext, QString>> cases = {
            {LookupContext{"", "", "2", false, "", ""}, "调拨仓库 不能为空！请选择 调拨仓库！"},
            {LookupContext{"1", "", "", false, "", ""}, "入库仓库 不能为空！请选择 入库仓库！"},
            {LookupContext{"1", "", "1", false, "", ""}, "调拨仓库 不能和 入库仓库 相同！"},
        };
        for (const auto& c : cases) {
            const LookupOutcome out = lookup.run(c.first);
            QCOMPARE(out.action, LookupOutcome::Refused);
            QCOMPARE(out.message, c.second);
        }
    }
};

// No GUI is needed: only the lookup and its queries run.
QTEST_GUILESS_MAIN(TestItemLookup)
#include "tst_itemlookup.moc"
