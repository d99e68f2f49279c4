#pragma once

#include "platform/sheet/SheetCell.h"

#include <QHash>
#include <QString>
#include <memory>

// One data row of a read sheet: its cells as text, found by header.  Only
// the cells that have a value are kept.
class SheetRow {
public:
    using HeaderIndex = QHash<QString, int>;

    SheetRow() = default;
    // cells in column order, each column once.
    SheetRow(int line, SheetCells cells, std::shared_ptr<const HeaderIndex> index)
        : line_(line), cells_(std::move(cells)), index_(std::move(index)) {}

    // Row number in the sheet, 1 being its first row (the header row).
    int line() const { return line_; }
    // The cell under the header; empty when the cell or the header is missing.
    QString value(const QString& header) const;
    // The cell in the column (A = 0, in the order of SheetReader::headers()).
    QString cell(int column) const;
    // The cells that have a value, in column order.
    const SheetCells& cells() const { return cells_; }

private:
    int line_ = 0;
    SheetCells cells_;
    std::shared_ptr<const HeaderIndex> index_;
};
