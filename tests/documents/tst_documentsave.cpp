/*
 * Calls DocumentSave::run directly on loss-out documents (kind "bs"), with no window. lossOut
 * builds a header plan with the approver and handler filled in, and putLine fills grid cells by
 * column number. Each test saves against its own fresh TestDatabase, then checks the SaveResult
 * and the tables the save wrote or left alone. The cases are a full grid of lastLine lines, an
 * insert failure that must roll everything back, refusals for bad or excessive lines, header and
 * empty-grid refusals, and stock checked against the plan's warehouse rather than the line's stock
 * cell.
 */
#include "DocumentFixture.h"
#include "TestDatabase.h"
#include "documents/DocumentSave.h"
#include "documents/StockDocumentPlan.h"

#include <QtTest>

using namespace docfixture;

namespace {

// A loss-out document on warehouse sid, approver and handler filled in.
StockDocumentPlan lossOut(qint64 sid) {
    StockDocumentPlan plan(EntryKind::of("bs"));
    // The order of this list matters: headerAndEmptyDocument blanks entry 1, the handler, by its
    // index.
    plan.required = {{"王五", "审批人 不能为空！请选择 审批人！", "approver"},
                     {"赵六", "经办人 不能为空！请选择 经办人！", "handler"}};
    plan.warehouseId = QString::number(sid);
    // This date is stored as the header's myDate. In ninetyNineLines the expected number
    // 2404190001 has digits matching theDate, 2024-04-19, not this date.
    plan.documentDate = "2024-04-18";
    plan.remark = "季度盘点";
    plan.headerValues = {{"thePZPro", "王五"}, {"theBGPro", "赵六"}, {"SName", "物品仓库"}};
    return plan;
}

// Cells are given by column number: 1 gets a code text, 2 the name, 5 the price, 6 the count and 9
// the item ID. The tests below read and set cells by the same numbers, and use 10 for the stock on
// hand.
void putLine(EntryLines& lines, int row, qint64 aid, const QString& count,
             const QString& price = "2") {
    lines.fill(row, {{1, QStringLiteral("C%1").arg(aid)},
                     {2, "物品"},
                     {5, price},
                     {6, count},
                     {9, QString::number(aid)}});
}

// Every table a save writes, as one text.
QString written(Database& db) {
    // Header rows, line rows, ledger rows and every stock figure are joined into one string, so a
    // before/after comparison catches a write to any of them.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(count(db, "UOut_BS"))
        .arg(count(db, "UOut_BS_Bill"))
        .arg(count(db, "UWList"))
        .arg(TestDatabase::columnValues(db, "UWare", "WCount"));
}

} // namespace

class TestDocumentSave : public QObject {
    Q_OBJECT
private slots:
    void ninetyNineLines() {
        TestDatabase t;
        Database& db = t.db();
        EntryLines lines(EntryKind::of("bs"));
        QList<qint64> items;
        // One line for each grid row up to EntryLines::lastLine, which is where the 99 rows
        // checked below come from. Each item has 10 in warehouse 1 and loses 3.
        for (int i = 1; i <= EntryLines::lastLine; ++i) {
            items << addItem(db, QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), "物品",
                             "WP");
            setStock(db, items.last(), 1, 10);
            putLine(lines, i, items.last(), "3");
        }
        StockDocumentPlan plan = lossOut(1);
        // Negative stock is off, and each line's 3 is within its stock of 10, so every line
        // passes.
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(r.number, QStringLiteral("2404190001"));
        QCOMPARE(count(db, "UOut_BS_Bill"), 99);
        // myID numbers the lines from 1, so the last grid row is stored as 99.
        QCOMPARE(db.scalar("select max(myID) from UOut_BS_Bill").toInt(), 99);
        const RowSet header = db.query("select * from UOut_BS");
        QCOMPARE(header.text(0, "myDate"), QStringLiteral("2024-04-18"));
        QCOMPARE(header.text(0, "theDate"), QStringLiteral("2024-04-19"));
        QCOMPARE(header.text(0, "thePZPro"), QStringLiteral("王五"));
        QCOMPARE(header.text(0, "theUser"), QStringLiteral("系统管理员"));
        const RowSet ledger =
            db.query("select theType, theIn, theOut, KCCount from UWList where AID=?", {items[5]});
        // The item had 10 on hand and lost 3, which leaves KCCount at 7, the stock after this
        // movement.
        QCOMPARE(ledger.text(0, "theType"), QStringLiteral("报损出库"));
        QCOMPARE(ledger.text(0, "theOut"), QStringLiteral("3"));
        QCOMPARE(ledger.text(0, "KCCount"), QStringLiteral("7"));
        QCOMPARE(stock(db, items[98], 1), 7.0);
    }

    void failureLeavesNothing() {
        TestDatabase t;
        Database& db = t.db();
        EntryLines lines(EntryKind::of("bs"));
        for (int i = 1; i <= 5; ++i) {
            const qint64 aid = addItem(db, QString::number(i), "物品", "WP");
            setStock(db, aid, 1, 10);
            putLine(lines, i, aid, "1");
        }
        // The fourth line row cannot be written.
        TestDatabase::refuseInserts(db, "refuse", "UOut_BS_Bill", "NEW.myID = 4", "disk full");
        const QString before = written(db);
        StockDocumentPlan plan = lossOut(1);
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Failed);
        QVERIFY2(r.error.contains("disk full"), qPrintable(r.error));
        // Nothing the header or the first three lines wrote survives, and no transaction is left
        // open on the connection.
        QCOMPARE(written(db), before);
        QCOMPARE(db.transactionDepth(), 0);
        // The lines are still there for another try.
        QCOMPARE(lines.cell(4, 9), QStringLiteral("4"));
        TestDatabase::dropRefusal(db, "refuse", "UOut_BS_Bill");
        // The retry, with the same lines and plan, still gets the first number, so the failed save
        // used no number up.
        QCOMPARE(DocumentSave::run(db, lines, plan, false).number, QStringLiteral("2404190001"));
    }

    void refusals_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // Rows that fail to parse name the line as 第2行 and give its code and name; the zero-count
        // and short-stock refusals give only the code and name.
        QTest::newRow("count not a number") << "2"
                                            << "1.2.3"
                                            << "第2行 C2 物品 的数量“1.2.3”不是有效的数字！";
        QTest::newRow("price not a number") << "1..5"
                                            << "1"
                                            << "第2行 C2 物品 的单价“1..5”不是有效的数字！";
        QTest::newRow("zero count") << "2"
                                    << "0"
                                    << "C2 物品 数量不能小于或等于0！";
        // A count of 6 against a stock of 5 is refused, and the message quotes the 5 on hand.
        QTest::newRow("more than the stock") << "2"
                                             << "6"
                                             << "C2 物品 的库存不足，不能报损！现有库存 5。";
    }
    void refusals() {
        QFETCH(QString, price);
        QFETCH(QString, count);
        QFETCH(QString, message);
        TestDatabase t;
        Database& db = t.db();
        const qint64 a = addItem(db, "1", "物品", "WP");
        const qint64 b = addItem(db, "2", "物品", "WP");
        setStock(db, a, 1, 5);
        setStock(db, b, 1, 5);
        EntryLines lines(EntryKind::of("bs"));
        putLine(lines, 1, a, "5");
        putLine(lines, 2, b, count, price);
        StockDocumentPlan plan = lossOut(1);
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Refused);
        QCOMPARE(r.refusal.message, message);
        QCOMPARE(r.row, 2);
        // A refusal writes no header row.
        QCOMPARE(docfixture::count(db, "UOut_BS"), 0);
    }

    void headerAndEmptyDocument() {
        TestDatabase t;
        EntryLines lines(EntryKind::of("bs"));
        StockDocumentPlan plan = lossOut(1);
        // A value of one space counts as empty: the handler is refused with its own message and
        // field.
        plan.required[1].value = " ";
        SaveResult r = DocumentSave::run(t.db(), lines, plan, false);
        QCOMPARE(r.refusal.message, QStringLiteral("经办人 不能为空！请选择 经办人！"));
        QCOMPARE(r.refusal.field, QStringLiteral("handler"));
        plan.required[1].value = "赵六";
        // Once the header is complete, the empty grid is what gets refused, with the field
        // pointing at the grid.
        r = DocumentSave::run(t.db(), lines, plan, false);
        QCOMPARE(r.refusal.message, QStringLiteral("报损明细 不能为空！"));
        QCOMPARE(r.refusal.field, QStringLiteral("grid"));
    }

    void stockOfTheSavedWarehouse() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 a = addItem(db, "1", "物品", "WP");
        const qint64 other = addWarehouse(db, "二号库");
        setStock(db, a, 1, 100);
        setStock(db, a, other, 2);
        EntryLines lines(EntryKind::of("bs"));
        // Taken while the first warehouse was chosen: the line says 100 on hand.
        putLine(lines, 1, a, "3");
        // Column 10 holds the stock on hand as the grid shows it. The save does not go by it: it
        // checks warehouse other, which has 2.
        lines.setCell(1, 10, "100");
        StockDocumentPlan plan = lossOut(other);
        SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.refusal.message, QStringLiteral("C1 物品 的库存不足，不能报损！现有库存 2。"));
        // Exactly the stock is allowed; with negative stock allowed, more is too.
        lines.setCell(1, 6, "2");
        // A count equal to the stock, 2, saves and leaves 0. After that, 4 with negative stock
        // allowed leaves 0 - 4 = -4.
        QCOMPARE(DocumentSave::run(db, lines, plan, false).status, SaveResult::Saved);
        QCOMPARE(stock(db, a, other), 0.0);
        lines.setCell(1, 6, "4");
        QCOMPARE(DocumentSave::run(db, lines, plan, true).status, SaveResult::Saved);
        QCOMPARE(stock(db, a, other), -4.0);
        // Neither save touched the first warehouse's 100.
        QCOMPARE(stock(db, a, 1), 100.0);
        // The header keeps the warehouse's key beside its name: rights go by it.
        QCOMPARE(db.scalar("select count(*) from UOut_BS where SID=?", {other}).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestDocumentSave)
#include "tst_documentsave.moc"
