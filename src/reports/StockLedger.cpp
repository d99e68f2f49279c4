/*
 * Reads the UWList ledger of one item in one warehouse and the item's documents, and deletes
 * ledger rows and checks what deleting one would cause. rows, item and history are parameterized
 * reads. deleteConsequence is meant to run before deleteRow: it measures two agreements, stock in
 * UWare against the ledger's in minus out, and the newest row's KCCount against that stock, before
 * and after a deletion, and returns a text to confirm only when the deletion alone breaks one.
 * deleteRow removes the row and touches neither UWare nor later rows.
 */
#include "reports/StockLedger.h"

#include "data/Database.h"
#include "data/NumberText.h"

#include <cmath>

namespace StockLedger {

RowSet rows(Database& db, qint64 aid, qint64 sid) {
    // Ordered by ID, the order the rows were written.
    return db.query(QStringLiteral("Select theDate as 日期, UName as 用户, "
                                   "theType as 操作事件, theNum as 编号, "
                                   "theIn as 入库数量, theOut as 出库数量, "
                                   "KCCount as 库存数量, ID "
                                   "from UWList "
                                   "Where (AID = ?) AND (SID = ?) "
                                   "Order by ID"),
                    {aid, sid});
}

namespace {
bool same(double a, double b) {
    // The tolerance is 1e-6 of the larger magnitude, but never under 1e-6 absolute. 1000 and
    // 1000.0005 are the same (tolerance 0.001); 0.5 and 0.5000011 are not (tolerance 1e-6).
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// stock is UWare's quantity, sum the ledger's in minus out, lastStock the newest row's KCCount;
// agrees() needs stock equal to sum and, when a newest row exists, its figure equal to stock.
struct PairState {
    double stock = 0;
    double sum = 0;
    bool hasLast = false;
    double lastStock = 0;
    bool agrees() const { return same(stock, sum) && (!hasLast || same(lastStock, stock)); }
};
} // namespace

QString deleteConsequence(Database& db, qint64 rowId) {
    const RowSet row = db.query(
        QStringLiteral("SELECT AID, SID, theIn, theOut FROM UWList WHERE ID = ?"), {rowId});
    // A row that is no longer there needs no confirmation.
    if (row.isEmpty())
        return QString();
    const qint64 aid = row.integer(0, "AID");
    const qint64 sid = row.integer(0, "SID");
    const RowSet stock = db.query(
        QStringLiteral("SELECT SUM(COALESCE(WCount, 0)) AS s FROM UWare WHERE AID = ? AND SID = ?"),
        {aid, sid});
    const RowSet sums = db.query(
        QStringLiteral("SELECT SUM(COALESCE(theIn, 0) - COALESCE(theOut, 0)) AS s FROM UWList "
                       "WHERE AID = ? AND SID = ?"),
        {aid, sid});
    // The newest two rows: the stock figure that stays newest after the deletion.
    const RowSet last = db.query(QStringLiteral("SELECT ID, KCCount FROM UWList WHERE AID = ? AND "
                                                "SID = ? ORDER BY ID DESC LIMIT 2"),
                                 {aid, sid});
    PairState before;
    before.stock = stock.number(0, "s");
    before.sum = sums.number(0, "s");
    // The row exists for this pair, so the newest-two query always returns at least one row before
    // the deletion.
    before.hasLast = true;
    before.lastStock = last.number(0, "KCCount");

    // Stock stays as it was, since deleting leaves UWare alone; only the ledger sum drops by the
    // row's in minus out. With sum 10, stock 10 and a row of in 3, out 0, the sum becomes 7.
    PairState after = before;
    after.sum -= row.number(0, "theIn") - row.number(0, "theOut");
    // The newest figure changes only when the deleted row is the newest: it falls to the
    // second-newest's KCCount, or to none when the row was the only one.
    if (last.integer(0, "ID") == rowId) {
        after.hasLast = last.count() > 1;
        after.lastStock = after.hasLast ? last.number(1, "KCCount") : 0;
    }
    // No text when the pair still agrees afterwards, or when it already disagreed, since then the
    // deletion does not bring the disagreement.
    if (after.agrees() || !before.agrees())
        return QString();
    // The sum mismatch is reported first; in the example above stock 10 against sum 7 gives this
    // text.
    if (!same(after.stock, after.sum))
        return QStringLiteral("删除这条流水后，库存数量 %1 将与流水合计 %2 不一致，"
                              "库存数量不会随之改变。确认仍要删除吗？")
            .arg(NumberText::plain(after.stock), NumberText::plain(after.sum));
    // Reached when the sums still agree but the figure does not: deleting a newest row with in 0
    // and out 0, whose predecessor shows 8 against stock 10, names 8 and 10.
    return QStringLiteral("删除这条流水后，最后一条流水的库存数量 %1 将与库存数量 %2 不一致。"
                          "确认仍要删除吗？")
        .arg(NumberText::plain(after.lastStock), NumberText::plain(after.stock));
}

void deleteRow(Database& db, qint64 rowId) {
    db.exec(QStringLiteral("DELETE FROM UWList WHERE (ID = ?) "), {rowId});
}

RowSet item(Database& db, qint64 aid) {
    return db.query(QStringLiteral("select AName as 物品名称,AStandard as 规格,AUnit as 单位,"
                                   "APrice as 单价,theNum AS 物品编码 from UArticle"
                                   " Where ID=?"),
                    {aid});
}

const QList<HistoryGrid>& historyGrids() {
    // Built once on first use. The six grids come in the order purchase, requisition, borrowing,
    // return, loss and overflow, each keeping lines where neither the document nor the line is
    // deleted, newest myDate first; widths pair a caption with pixels.
    static const QList<HistoryGrid> grids = {
        {QStringLiteral("购买信息"),
         QStringLiteral("采购记录"),
         QStringLiteral("select myDate AS 采购日期,MName AS 供应商,"
                        "theCGPro AS 采购人, "
                        "theCount as 数量,APrice AS 单价,"
                        "theCount*APrice as 金额,"
                        "UIn_CG_Bill.Remark AS 备注 "
                        " from (UIn_CG INNER JOIN UMerchant "
                        " ON UIn_CG.MID = UMerchant.ID) "
                        " INNER JOIN UIn_CG_Bill "
                        " ON UIn_CG.theNum = UIn_CG_Bill.theNum"
                        " Where AID=? "
                        " and (UIn_CG.theDel=0) AND (UIn_CG_Bill.theDel=0) "
                        "order by myDate DESC"),
         {{QStringLiteral("数量"), 60},
          {QStringLiteral("单价"), 60},
          {QStringLiteral("金额"), 80},
          {QStringLiteral("备注"), 180}},
         {QStringLiteral("采购日期"), QStringLiteral("采购人"), QStringLiteral("数量"),
          QStringLiteral("单价"), QStringLiteral("金额"), QStringLiteral("供应商")}},
        {QStringLiteral("领用记录"),
         QStringLiteral("领用记录"),
         QStringLiteral("select myDate as 领用日期,theLYPro as 领用人,"
                        "theCount as 数量,UOut_LY_Bill.Remark AS 备注 "
                        " from UOut_LY INNER JOIN UOut_LY_Bill ON UOut_LY.theNum = "
                        "UOut_LY_Bill.theNum "
                        " Where AID=? "
                        " and (UOut_LY.theDel=0) AND (UOut_LY_Bill.theDel=0) "
                        "order by myDate DESC"),
         {{QStringLiteral("领用人"), 100},
          {QStringLiteral("数量"), 60},
          {QStringLiteral("备注"), 100}},
         {QStringLiteral("领用日期"), QStringLiteral("领用人"), QStringLiteral("数量")}},
        {QStringLiteral("借用记录"),
         QStringLiteral("借出记录"),
         QStringLiteral("select myDate as 借用日期,theLYPro as 借用人,"
                        "thePZPro as 批准人,theCount as 数量,UOut_JC_Bill.Remark AS 备注 "
                        " from UOut_JC_Bill INNER JOIN UOut_JC ON UOut_JC_Bill.theNum = "
                        "UOut_JC.theNum "
                        " Where AID=? "
                        " and (UOut_JC.theDel=0) AND (UOut_JC_Bill.theDel=0) "
                        " order by myDate DESC"),
         {{QStringLiteral("借用人"), 100},
          {QStringLiteral("批准人"), 100},
          {QStringLiteral("数量"), 60},
          {QStringLiteral("备注"), 100}},
         {QStringLiteral("借用日期"), QStringLiteral("借用人"), QStringLiteral("批准人"),
          QStringLiteral("数量")}},
        {QStringLiteral("归还记录"),
         QStringLiteral("归还记录"),
         QStringLiteral("select myDate as 归还日期,theGHPro as 归还人,"
                        "theCount as 数量,UIn_GH_Bill.Remark AS 备注 "
                        " from UIn_GH INNER JOIN UIn_GH_Bill ON UIn_GH.theNum = "
                        "UIn_GH_Bill.theNum "
                        " Where AID=? "
                        " and (UIn_GH.theDel=0) AND (UIn_GH_Bill.theDel=0) "
                        " order by myDate DESC"),
         {{QStringLiteral("归还人"), 100},
          {QStringLiteral("数量"), 60},
          {QStringLiteral("备注"), 100}},
         {QStringLiteral("归还日期"), QStringLiteral("归还人"), QStringLiteral("数量")}},
        {QStringLiteral("报损记录"),
         QStringLiteral("报损记录"),
         QStringLiteral("select myDate as 报损日期,thePZPro as 批准人,"
                        "theCount as 数量,UOut_BS_Bill.Remark AS 备注 "
                        " from UOut_BS_Bill INNER JOIN UOut_BS ON UOut_BS_Bill.theNum = "
                        "UOut_BS.theNum "
                        " Where AID=? "
                        " and (UOut_BS.theDel=0) AND (UOut_BS_Bill.theDel=0) "
                        " order by myDate DESC"),
         {{QStringLiteral("批准人"), 100},
          {QStringLiteral("数量"), 60},
          {QStringLiteral("备注"), 100}},
         {QStringLiteral("报损日期"), QStringLiteral("批准人"), QStringLiteral("数量")}},
        {QStringLiteral("报溢记录"),
         QStringLiteral("报溢记录"),
         QStringLiteral("select myDate as 报溢日期,thePZPro as 批准人,"
                        "theCount as 数量,UIn_BY_Bill.Remark AS 备注 "
                        " from UIn_BY_Bill INNER JOIN UIn_BY ON UIn_BY_Bill.theNum = "
                        "UIn_BY.theNum "
                        " Where AID=? "
                        " and (UIn_BY.theDel=0) AND (UIn_BY_Bill.theDel=0) "
                        " order by myDate DESC"),
         {{QStringLiteral("批准人"), 100},
          {QStringLiteral("数量"), 60},
          {QStringLiteral("备注"), 100}},
         {QStringLiteral("报溢日期"), QStringLiteral("批准人"), QStringLiteral("数量")}},
    };
    return grids;
}

RowSet history(Database& db, const HistoryGrid& grid, qint64 aid) {
    // The item's ID binds the statement's single placeholder.
    return db.query(grid.statement, {aid});
}

} // namespace StockLedger
