#pragma once

#include <QHash>
#include <QPair>
#include <QString>

// The yes/no cells of one worksheet of an .xls file, by (row, column) from 0:
// plain yes/no cells and formulas whose result is yes or no.  The reading
// library hands the first out as the numbers 1 and 0 and drops the second;
// this reads them from the file's records, so they come out as "TRUE" and
// "FALSE" like in .xlsx files.  A file it cannot follow gives no cells.
namespace BiffBooleans {
QHash<QPair<int, int>, bool> read(const QString& path, int sheetIndex);
}
