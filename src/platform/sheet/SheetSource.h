#pragma once

#include <QString>
#include <QStringList>

// The rows of one worksheet of an .xls or .xlsx file, read one at a time.
class SheetSource {
public:
    virtual ~SheetSource() = default;
    // The next row that has a cell, with its 1-based row number and its cells
    // by column (A = 0).  Row numbers are counted in 64 bits: a damaged file
    // may number its rows past any int.  False at the end or on an error (errorText() set).
    virtual bool nextRow(qint64& line, QStringList& cells) = 0;
    QString errorText() const { return error_; }

protected:
    QString error_;
};
