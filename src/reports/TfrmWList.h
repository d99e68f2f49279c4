#pragma once

#include <QDialog>

class QMenu;
class RowSetModel;
class SortableGrid;

// 库存流动记录: the ledger of one item in one warehouse, oldest first; it
// exports what it shows and deletes ledger rows (stock on hand stays).
class TfrmWList : public QDialog {
    Q_OBJECT
public:
    TfrmWList(const QString& caption, qint64 aid, qint64 sid, QWidget* parent = nullptr);

    SortableGrid* grid() const { return grid_; }
    RowSetModel* model() const { return model_; }
    QMenu* listMenu() const { return menu_; }

    void myRef();
    void N_ExcelClick(); // EXCEL导出
    void N_DelClick();   // 删除
    // Writes the export to path (empty: a new private file, then opened).
    QString exportLedger(const QString& path = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    qint64 aid_;
    qint64 sid_;
    SortableGrid* grid_;
    RowSetModel* model_;
    QMenu* menu_;
    bool shown_ = false;
};
