#pragma once

#include "platform/sheet/SheetRow.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

// Read sheet rows shown as they are, under the sheet's own headers.
class SheetRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(QStringList headers, QList<SheetRow> rows);
    const QList<SheetRow>& rows() const { return rows_; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QStringList headers_;
    QList<SheetRow> rows_;
};
