#pragma once

#include <QDialog>
#include <QList>

class QLineEdit;
class QPushButton;
class RowSetModel;
class SortableGrid;

// 物品流动记录: an item's data and the lines of its valid purchase-in,
// requisition, borrow, return-in, loss and overflow documents over all
// warehouses, newest first.  The opener gives the item and the warehouse
// and stock of the record it was opened from.
class TfrmLDJL : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLDJL(QWidget* parent = nullptr);

    QString theAID;
    QString storageName;
    QString stockCount;

    // The six grids, in the order of StockLedger::historyGrids().
    SortableGrid* grid(int i) const { return grids_.value(i); }
    RowSetModel* model(int i) const { return models_.value(i); }
    QLineEdit* itemBox(const QString& caption) const;
    QPushButton* excelButton() const { return excel_; }

    void load();
    // Writes the export to path (empty: a new private file, then opened).
    QString exportHistory(const QString& path = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    QList<SortableGrid*> grids_;
    QList<RowSetModel*> models_;
    QList<QPair<QString, QLineEdit*>> boxes_;
    QPushButton* excel_;
    bool shown_ = false;
};
