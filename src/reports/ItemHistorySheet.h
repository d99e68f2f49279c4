#pragma once

#include "data/RowSet.h"

#include <QList>
#include <QString>
#include <QStringList>

// The item movement record as a spreadsheet: the title, the item block
// (name, specification, unit, price, warehouse, stock) and one section per
// grid of documents, each numbered from 1.  Remarks are not written.
namespace ItemHistorySheet {
struct Content {
    QString title;       // organisation name + "物品流动记录表"
    QStringList item;    // 物品名称, 规格, 单位, 单价, 所在仓库, 库存数量
    QList<RowSet> grids; // in the order of StockLedger::historyGrids()
};
// False with the reason in *error when the file could not be written.
bool write(const QString& path, const Content& content, QString* error);
} // namespace ItemHistorySheet
