#include "platform/sheet/SheetRow.h"

QString SheetRow::value(const QString& header) const {
    if (!index_)
        return QString();
    const auto it = index_->constFind(header);
    if (it == index_->constEnd() || *it >= cells_.size())
        return QString();
    return cells_[*it];
}
