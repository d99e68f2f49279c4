#pragma once

#include <QList>
#include <QString>

// One cell that has a value: its column (A = 0) and its text.  Rows keep
// only such cells, in column order, never a padding of empty ones up to the
// last column.
struct SheetCell {
    int column = 0;
    QString text;
};

using SheetCells = QList<SheetCell>;
