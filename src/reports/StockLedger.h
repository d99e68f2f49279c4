#pragma once

#include "data/RowSet.h"

#include <QList>
#include <QPair>
#include <QString>

class Database;

// The movement ledger (UWList) of one item in one warehouse, and the item's
// documents over all warehouses.
namespace StockLedger {

// The ledger in the order it was written, oldest first: 日期, 用户, 操作事件,
// 编号, 入库数量, 出库数量, 库存数量 and the row's ID.
RowSet rows(Database& db, qint64 aid, qint64 sid);

// Deleting a ledger row leaves stock on hand and the later rows alone.  When
// that would make the item's stock in the warehouse disagree with its ledger
// (stock = sum of in - out, and the newest row's stock figure = stock), the
// text naming the consequence, to be confirmed; empty otherwise.
QString deleteConsequence(Database& db, qint64 rowId);
void deleteRow(Database& db, qint64 rowId);

// The item movement record: the item's data (物品名称, 规格, 单位, 单价,
// 物品编码) and six grids of the lines of its valid documents, newest first.
RowSet item(Database& db, qint64 aid);

struct HistoryGrid {
    QString group;     // the window's group caption
    QString section;   // the section's name in the export
    QString statement; // one "?" for the item
    QList<QPair<QString, int>> widths;
    QStringList exportColumns; // after 序号
};
const QList<HistoryGrid>& historyGrids();
RowSet history(Database& db, const HistoryGrid& grid, qint64 aid);

} // namespace StockLedger
