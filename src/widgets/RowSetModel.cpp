#include "widgets/RowSetModel.h"

#include <QColor>
#include <QFont>
#include <stdexcept>

RowSetModel::RowSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RowSetModel::setRowSet(RowSet rows) {
    beginResetModel();
    rows_ = std::move(rows);
    lastPlaces_.clear();
    sortSpec_.clear();
    sortColumn_ = -1;
    sortAscending_ = true;
    blank_ = false;
    endResetModel();
}

QString RowSetModel::text(int row, const QString& column) const {
    if (row < 0 || row >= rows_.count())
        return QString();
    return rows_.text(row, column);
}

void RowSetModel::toggleSort(int column) {
    if (column < 0 || column >= rows_.columns().size())
        return;
    if (!prepareSort())
        return;
    const QString name = rows_.columns().at(column);
    const bool ascending = sortSpec_ != name + QStringLiteral(" ASC");
    emit aboutToSort();
    // A layout change, not a reset: the view keeps its selection, current
    // cell, hidden columns and widths, and moves them with their rows.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> order = rows_.sortedOrder(column, !ascending);
    std::vector<int>& placeOf = lastPlaces_;
    placeOf.assign(order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i)
        placeOf[size_t(order[i])] = int(i);
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) {
        const int row = i.row() < int(placeOf.size()) ? placeOf[size_t(i.row())] : i.row();
        after.append(index(row, i.column()));
    }
    changePersistentIndexList(before, after);
    sortSpec_ = name + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    sortColumn_ = column;
    sortAscending_ = ascending;
    rows_.reorder(order);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    emit sorted();
}

void RowSetModel::setBlankRow(bool on) {
    if (on == blank_)
        return;
    const int at = rows_.count();
    if (on) {
        beginInsertRows(QModelIndex(), at, at);
        blank_ = true;
        endInsertRows();
    } else {
        beginRemoveRows(QModelIndex(), at, at);
        blank_ = false;
        endRemoveRows();
    }
}

void RowSetModel::replaceValues(int row, const QHash<QString, QVariant>& values) {
    if (row < 0 || row >= rows_.count())
        return;
    for (auto it = values.begin(); it != values.end(); ++it) {
        const int c = rows_.columnIndex(it.key());
        if (c >= 0)
            rows_.setValue(row, c, it.value());
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RowSetModel::replaceRow(int row, const RowSet& fresh) {
    if (row < 0 || row >= rows_.count() || fresh.isEmpty())
        return;
    for (int c = 0; c < rows_.columns().size(); ++c) {
        const int from = fresh.columnIndex(rows_.columns().at(c));
        if (from >= 0)
            rows_.setValue(row, c, fresh.value(0, from));
    }
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RowSetModel::appendRows(const RowSet& more) {
    if (more.isEmpty())
        return;
    const int columns = int(rows_.columns().size());
    std::vector<int> from(static_cast<size_t>(columns));
    for (int c = 0; c < columns; ++c)
        from[size_t(c)] = more.columnIndex(rows_.columns().at(c));
    const int at = rows_.count();
    beginInsertRows(QModelIndex(), at, at + more.count() - 1);
    for (int r = 0; r < more.count(); ++r) {
        QVector<QVariant> values(columns);
        for (int c = 0; c < columns; ++c)
            if (from[size_t(c)] >= 0)
                values[c] = more.value(r, from[size_t(c)]);
        rows_.appendRow(std::move(values));
    }
    endInsertRows();
}

void RowSetModel::appendPage(const RowSet& more) {
    if (more.isEmpty())
        return;
    const int at = rows_.count();
    beginInsertRows(QModelIndex(), at, at + more.count() - 1);
    if (!rows_.append(more)) {
        endInsertRows();
        throw std::invalid_argument("page with other columns");
    }
    endInsertRows();
}

void RowSetModel::removeDataRow(int row) {
    if (row < 0 || row >= rows_.count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.removeRow(row);
    endRemoveRows();
}

int RowSetModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_.count() + (blank_ ? 1 : 0);
}

int RowSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.columns().size());
}

QVariant RowSetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rows_.count())
        return QVariant();
    if (role == Qt::DisplayRole)
        return rows_.text(index.row(), index.column());
    if (role == Qt::TextAlignmentRole && rows_.isNumber(index.row(), index.column()))
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return QVariant();
}

QVariant RowSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= rows_.columns().size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        return rows_.columns().at(section);
    case Qt::ForegroundRole:
        if (section == sortColumn_)
            return QColor(sortAscending_ ? Qt::red : Qt::blue);
        break;
    case Qt::FontRole:
        if (section == sortColumn_) {
            QFont f;
            f.setBold(true);
            return f;
        }
        break;
    default:
        break;
    }
    return QVariant();
}
