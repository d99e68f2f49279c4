/*
 * Finds a row's cell by header through the shared header index, then by column with a binary
 * search over the cells, which must be sorted by column.
 */
#include "platform/sheet/SheetRow.h"

#include <algorithm>

QString SheetRow::value(const QString& header) const {
    if (!index_)
        return QString();
    const auto it = index_->constFind(header);
    return it == index_->constEnd() ? QString() : cell(*it);
}

QString SheetRow::cell(int column) const {
    const auto it = std::lower_bound(cells_.cbegin(), cells_.cend(), column,
                                     [](const SheetCell& c, int col) { return c.column < col; });
    return it != cells_.cend() && it->column == column ? it->text : QString();
}
