/*
 * Tests how documents that bring items back in or move them between warehouses are saved through
 * DocumentSave::run. Each test builds a fresh TestDatabase, seeds items, stock and borrow lines
 * with the fixture helpers, fills EntryLines by hand or from a picker query, and saves with a
 * ReturnInPlan, TransferPlan or RequestPlan. Refused saves are checked against a snapshot from
 * written(), so a refusal must leave every table and count as it was. Most tests end with
 * StockLedgerCheck, which must find nothing once stock and ledger rows have both changed.
 */
#include "DocumentFixture.h"
#include "TestDatabase.h"
#include "data/StockLedgerCheck.h"
#include "documents/PickerQueries.h"
#include "documents/RequestPlan.h"
#include "documents/ReturnInPlan.h"
#include "documents/TransferPlan.h"

#include <QtTest>

using namespace docfixture;

namespace {

// Stock with the ledger row that brought it.
void stockWithLedger(Database& db, qint64 aid, qint64 sid, double count) {
    // The ledger row's KCCount equals the stock just set, so the item's ledger starts at the same
    // figure the stock table holds.
    setStock(db, aid, sid, count);
    db.exec("insert into UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, "
            "KCCount) values('采购入库', '2404010001', ?, ?, ?, 0, '2024-04-01', 'x', ?)",
            {sid, aid, count, count});
}

// 张三 borrowed count of the item from the warehouse; returns the line's ID.
qint64 borrow(Database& db, qint64 aid, qint64 sid, double count) {
    // Borrow header, returner and handler as in returnIn(), so the lookup by returner finds this
    // borrow.
    db.exec("insert into UOut_JC(theNum, theLYPro, thePZPro, myDate, theUser, Remark, theBGPro, "
            "DName, theDate, theDel, SName) values('2404020001', '张三', '王五', '2024-04-02', "
            "'x', '', '赵六', '仓储部', '2024-04-02', 0, '二号库')");
    // GHCount 0 means nothing is returned yet, so the whole count is still out.
    db.exec("insert into UOut_JC_Bill(theNum, AID, SID, theCount, Remark, myID, thePrice, theDel, "
            "GHCount, theGH) values('2404020001', ?, ?, ?, '', 1, 2, 0, 0, 7)",
            {aid, sid, count});
    // The bill line's ID, which a return bill's JYID must point back to.
    return db.lastInsertId();
}

ReturnInPlan returnIn() {
    ReturnInPlan plan;
    // Each entry pairs a header value with the refusal message given if it is empty.
    plan.required = {{"张三", "归还人 不能为空！请选择 归还人！", "returner"},
                     {"赵六", "经办人 不能为空！请选择 经办人！", "handler"}};
    plan.documentDate = "2024-04-19";
    plan.headerValues = {{"theGHPro", "张三"}, {"theBGPro", "赵六"}};
    return plan;
}

// The returner's open borrow line as the lookup puts it into line 1, with
// the count changed to what is returned.
EntryLines returnLines(Database& db, const QString& count) {
    EntryLines lines(EntryKind::of("gh"));
    const RowSet open = PickerQueries::openLines(db, PickerQueries::borrowLines, "张三", "", {});
    if (open.count() == 1)
        lines.fill(1, PickerQueries::openLineCells(open, 0, PickerQueries::borrowLines));
    // Set after the fill, so it replaces the count that the filled cells brought.
    lines.setCell(1, EntryLines::Count, count);
    return lines;
}

QString written(Database& db) {
    QStringList out;
    // Counts of five tables, then every stock count and every returned count, joined into one
    // string. Equal strings before and after a refused save show that no row was added and no
    // figure changed.
    for (const char* table : {"UIn_GH", "UIn_GH_Bill", "UDB", "UDB_Bill", "UWList"})
        out << QString::number(count(db, table));
    out << TestDatabase::columnValues(db, "UWare", "WCount")
        << TestDatabase::columnValues(db, "UOut_JC_Bill", "GHCount");
    return out.join(' ');
}

TransferPlan transfer(const QString& source, const QString& destination) {
    TransferPlan plan;
    // Both are warehouse IDs as text; an empty destination is one of the refusal cases.
    plan.warehouseId = source;
    plan.destinationId = destination;
    plan.handler = "赵六";
    plan.documentDate = "2024-04-19";
    plan.headerValues = {{"theBGPro", "赵六"}, {"DBName", "物品仓库"}, {"RKName", "二号库"}};
    return plan;
}

} // namespace

class TestInDocuments : public QObject {
    Q_OBJECT
private slots:
    // 2 of 5, then 3; the line is then closed and a further 4 refused.  The
    // items go back into the borrowed line's warehouse.
    void partialReturns() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        const qint64 store2 = addWarehouse(db, "二号库");
        // Stock 1 and 5 borrowed, so after returning 2 the store holds 1 + 2 = 3.
        stockWithLedger(db, pen, store2, 1);
        const qint64 line = borrow(db, pen, store2, 5);

        ReturnInPlan plan = returnIn();
        // One line twice in one document: together more than is out.
        EntryLines twice = returnLines(db, "3");
        for (int c = 1; c < twice.columnCount(); ++c)
            twice.setCell(2, c, twice.cell(1, c));
        const QString untouched = written(db);
        QCOMPARE(DocumentSave::run(db, twice, plan, false).refusal.message,
                 QStringLiteral("0001 钢笔 的归还数大于借用数！"));
        QCOMPARE(written(db), untouched);

        EntryLines first = returnLines(db, "2");
        // Before any return the still-out column shows the full 5.
        QCOMPARE(first.cell(1, ReturnInPlan::stillOutColumn), QStringLiteral("5"));
        QCOMPARE(DocumentSave::run(db, first, plan, false).status, SaveResult::Saved);
        // 1 in stock + 2 returned.
        QCOMPARE(stock(db, pen, store2), 3.0);
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 2.0);
        const RowSet bill = db.query("select SID, JYID, JYT, theCount, myID from UIn_GH_Bill");
        QCOMPARE(bill.text(0, "SID"), QString::number(store2));
        QCOMPARE(bill.text(0, "JYID"), QString::number(line));
        QCOMPARE(bill.text(0, "JYT"), QStringLiteral("UOut_JC_Bill"));
        const RowSet ledger = db.query("select theType, SID, theIn, KCCount from UWList "
                                       "order by ID desc");
        QCOMPARE(ledger.text(0, "theType"), QStringLiteral("归还入库"));
        // The ledger keeps the stock after this change: 1 + 2 = 3.
        QCOMPARE(ledger.text(0, "KCCount"), QStringLiteral("3"));
        QCOMPARE(db.scalar("select theGHPro from UIn_GH").toString(), QStringLiteral("张三"));

        EntryLines second = returnLines(db, "3");
        // 5 borrowed − 2 already returned = 3 still out.
        QCOMPARE(second.cell(1, ReturnInPlan::stillOutColumn), QStringLiteral("3"));
        QCOMPARE(DocumentSave::run(db, second, plan, false).status, SaveResult::Saved);
        // 2 + 3: the borrow line is now fully returned.
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 5.0);
        // Returned in full: no longer offered.
        QVERIFY(PickerQueries::openLines(db, PickerQueries::borrowLines, "张三", "", {}).isEmpty());

        // The earlier lines again, with 4: more than is still out.
        second.setCell(1, EntryLines::Count, "4");
        // The line still names the borrow line, now with nothing out, so any positive count must
        // be refused.
        const QString before = written(db);
        const SaveResult r = DocumentSave::run(db, second, plan, false);
        QCOMPARE(r.status, SaveResult::Refused);
        QCOMPARE(r.refusal.message, QStringLiteral("0001 钢笔 的归还数大于借用数！"));
        QCOMPARE(written(db), before);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    // Another connection returns 3 of the 5 after this window took its line
    // (still out 5 in the grid): returning 3 more here is refused.
    void twoConnections() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        borrow(db, pen, 1, 5);
        // Taken while the grid shows 5 still out.
        EntryLines lines = returnLines(db, "3");
        {
            Database other;
            t.openSecond(other);
            Transaction tx(other);
            // Committed on the second connection, so only 2 remain out in the database while the
            // grid still says 5.
            other.exec("update UOut_JC_Bill set GHCount = GHCount + 3");
            tx.commit();
        }
        ReturnInPlan plan = returnIn();
        const QString before = written(db);
        // The save checks against what the database holds at save time, not against the grid, so 3
        // > 2 is refused.
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Refused);
        QCOMPARE(r.refusal.message, QStringLiteral("0001 钢笔 的归还数大于借用数！"));
        QCOMPARE(written(db), before);
        lines.setCell(1, EntryLines::Count, "2");
        // 2 exactly fits what is left: 3 + 2 = 5 returned.
        QCOMPARE(DocumentSave::run(db, lines, plan, false).status, SaveResult::Saved);
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 5.0);
    }

    // Out of the source and into the destination, a ledger row for each
    // with the stock after its own change.
    void transferSave() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        const qint64 store2 = addWarehouse(db, "二号库");
        // Source 1 holds 10, store2 holds 1.
        stockWithLedger(db, pen, 1, 10);
        stockWithLedger(db, pen, store2, 1);
        EntryLines lines(EntryKind::of("db"));
        // Columns as the stock lookup fills them: 1 code, 2 name, 5 price, 6 count, 9 item ID, 10
        // stock.
        lines.fill(1, {{1, "0001"},
                       {2, "钢笔"},
                       {5, "2.5"},
                       {6, "4"},
                       {9, QString::number(pen)},
                       {10, "10"}});
        TransferPlan plan = transfer("1", QString::number(store2));
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Saved);
        // 10 − 4 in the source, 1 + 4 in the destination.
        QCOMPARE(stock(db, pen, 1), 6.0);
        QCOMPARE(stock(db, pen, store2), 5.0);
        const RowSet ledger = db.query("select theType, SID, theIn, theOut, KCCount from UWList "
                                       "where theNum=? order by ID",
                                       {r.number});
        // Ordered by ID, so the out row comes first; each row's KCCount is the stock of its own
        // warehouse after its own change.
        QCOMPARE(ledger.count(), 2);
        QCOMPARE(ledger.text(0, "theType"), QStringLiteral("调拨出库"));
        QCOMPARE(ledger.text(0, "SID"), QStringLiteral("1"));
        QCOMPARE(ledger.text(0, "theOut"), QStringLiteral("4"));
        QCOMPARE(ledger.text(0, "KCCount"), QStringLiteral("6"));
        QCOMPARE(ledger.text(1, "theType"), QStringLiteral("调拨入库"));
        QCOMPARE(ledger.text(1, "SID"), QString::number(store2));
        QCOMPARE(ledger.text(1, "theIn"), QStringLiteral("4"));
        QCOMPARE(ledger.text(1, "KCCount"), QStringLiteral("5"));
        const RowSet bill = db.query("select DBID, RKID, thePrice, myID from UDB_Bill");
        // DBID is the source warehouse, RKID the destination.
        QCOMPARE(bill.text(0, "DBID"), QStringLiteral("1"));
        QCOMPARE(bill.text(0, "RKID"), QString::number(store2));
        QCOMPARE(bill.text(0, "thePrice"), QStringLiteral("2.5"));
        QCOMPARE(db.scalar("select RKName from UDB").toString(), QStringLiteral("二号库"));
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void transferRefusals_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("message");
        // Rows give the destination, the count and the expected refusal; the source is always "1",
        // holding 10.
        QTest::newRow("to itself") << "1"
                                   << "1"
                                   << "调拨仓库 不能和 入库仓库 相同！";
        QTest::newRow("no destination") << ""
                                        << "1"
                                        << "入库仓库 不能为空！请选择 入库仓库！";
        // A zero count is refused with only the item code in the message.
        QTest::newRow("count 0, code only") << "2"
                                            << "0"
                                            << "0001 数量不能小于或等于0！";
        // 10.5 is more than the 10 in stock; the message quotes the stock there now.
        QTest::newRow("short stock") << "2"
                                     << "10.5"
                                     << "0001 钢笔 的库存不足，不能调拨！现有库存 10。";
    }

    void transferRefusals() {
        QFETCH(QString, destination);
        QFETCH(QString, count);
        QFETCH(QString, message);
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        addWarehouse(db, "二号库");
        stockWithLedger(db, pen, 1, 10);
        EntryLines lines(EntryKind::of("db"));
        lines.fill(1, {{1, "0001"}, {2, "钢笔"}, {6, count}, {9, QString::number(pen)}});
        TransferPlan plan = transfer("1", destination);
        const QString before = written(db);
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Refused);
        QCOMPARE(r.refusal.message, message);
        // A refused transfer writes nothing.
        QCOMPARE(written(db), before);
    }

    // A request moves no stock and writes no ledger; its lines start with
    // nothing delivered.
    void requestSave() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        stockWithLedger(db, pen, 1, 3);
        EntryLines lines(EntryKind::of("sq"));
        // Price 2 in column 5, count 7 in column 6, remark in column 8.
        lines.fill(
            1,
            {{1, "0001"}, {2, "钢笔"}, {5, "2"}, {6, "7"}, {8, "蓝色"}, {9, QString::number(pen)}});
        RequestPlan plan;
        plan.required = {{"张三", "申请人 不能为空！请选择 申请人！", "requester"}};
        plan.documentDate = "2024-04-19";
        plan.headerValues = {{"theSQPro", "张三"}, {"theBGPro", "赵六"}, {"DName", "仓储部"}};
        const QString before = written(db);
        QCOMPARE(DocumentSave::run(db, lines, plan, false).status, SaveResult::Saved);
        // Stock, ledger and the other document tables stay as they were.
        QCOMPARE(written(db), before);
        const RowSet bill = db.query("select * from USQ_Bill");
        QCOMPARE(bill.count(), 1);
        QCOMPARE(bill.text(0, "theCount"), QStringLiteral("7"));
        QCOMPARE(bill.text(0, "APrice"), QStringLiteral("2"));
        QCOMPARE(bill.text(0, "Remark"), QStringLiteral("蓝色"));
        // The three flags each start at 0, so together they read "000".
        QCOMPARE(bill.text(0, "theCG") + bill.text(0, "theLY") + bill.text(0, "theJY"),
                 QStringLiteral("000"));
        QCOMPARE(db.scalar("select DName from USQ").toString(), QStringLiteral("仓储部"));
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }
};

// No GUI is needed: only database and plan code run.
QTEST_GUILESS_MAIN(TestInDocuments)
#include "tst_indocuments.moc"
