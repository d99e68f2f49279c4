#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

// One data row of a read sheet: its cells as text, found by header.
class SheetRow {
public:
    using HeaderIndex = QHash<QString, int>;

    SheetRow() = default;
    SheetRow(qint64 line, QStringList cells, std::shared_ptr<const HeaderIndex> index)
        : line_(line), cells_(std::move(cells)), index_(std::move(index)) {}

    // Row number in the sheet, 1 being its first row (the header row).
    qint64 line() const { return line_; }
    // The cell under the header; empty when the cell or the header is missing.
    QString value(const QString& header) const;
    // Cells in the order of SheetReader::headers().
    const QStringList& cells() const { return cells_; }

private:
    qint64 line_ = 0;
    QStringList cells_;
    std::shared_ptr<const HeaderIndex> index_;
};
