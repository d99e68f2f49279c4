#pragma once

#include "platform/sheet/SheetCell.h"

#include <QString>

// The rows of one worksheet of an .xls or .xlsx file, read one at a time.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    // The next row that has a cell with a value, with its 1-based row number
    // and those cells in column order (each column once).  False at the end
    // or on an error (errorText() set).
    virtual bool nextRow(int& line, SheetCells& cells) = 0;
    QString errorText() const { return error_; }

protected:
    QString error_;
};
