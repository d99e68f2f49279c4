#include "widgets/RowSetModel.h"

#include <QColor>
#include <QFont>

RowSetModel::RowSetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RowSetModel::setRowSet(RowSet rows) {
    beginResetModel();
    rows_ = std::move(rows);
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
    const QString name = rows_.columns().at(column);
    const bool ascending = sortSpec_ != name + QStringLiteral(" ASC");
    emit aboutToSort();
    beginResetModel();
    sortSpec_ = name + (ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC"));
    sortColumn_ = column;
    sortAscending_ = ascending;
    rows_.sort(sortSpec_);
    endResetModel();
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

// RowSet keeps its rows to itself; a changed row means a new RowSet.
void RowSetModel::rebuild(const std::function<bool(int, QVector<QVariant>&)>& edit) {
    const int columns = rows_.columns().size();
    QVector<QVector<QVariant>> rows;
    rows.reserve(rows_.count());
    for (int r = 0; r < rows_.count(); ++r) {
        QVector<QVariant> values(columns);
        for (int c = 0; c < columns; ++c)
            values[c] = rows_.value(r, c);
        if (edit(r, values))
            rows.append(std::move(values));
    }
    rows_ = RowSet(rows_.columns(), QStringList(), std::move(rows));
}

void RowSetModel::replaceValues(int row, const QHash<QString, QVariant>& values) {
    if (row < 0 || row >= rows_.count())
        return;
    rebuild([&](int r, QVector<QVariant>& v) {
        if (r == row)
            for (auto it = values.begin(); it != values.end(); ++it) {
                const int c = rows_.columnIndex(it.key());
                if (c >= 0)
                    v[c] = it.value();
            }
        return true;
    });
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RowSetModel::removeDataRow(int row) {
    if (row < 0 || row >= rows_.count())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rebuild([row](int r, QVector<QVariant>&) { return r != row; });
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
    if (role == Qt::TextAlignmentRole) {
        const int type = rows_.value(index.row(), index.column()).typeId();
        if (type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int)
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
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
