#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class EntryLines;

// "导入采购物品信息": the lines of a purchase-in from the sheet Sheet1 of an
// .xls or .xlsx file, whose first row names the eight columns in any order.
namespace PurchaseImport {

// The headed columns, in the order of grid columns 1 to 8.
const QStringList& headers();

struct Result {
    QList<QStringList> rows; // each the eight cells of one line
    QString error;           // why nothing can be imported; empty on success
};

// Reads the file.  A missing column, a file the reader cannot read and more
// data rows than the grid has lines are errors; nothing is cut silently.
Result read(const QString& path);

// Writes the k-th row into columns 1 to 8 of line k.  Amounts stay as the
// sheet has them.  A line whose code changes drops its item and request
// references, so the save resolves the new code.
void apply(EntryLines& lines, const QList<QStringList>& rows);

} // namespace PurchaseImport
