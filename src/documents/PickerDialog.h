#pragma once

#include "data/RowSet.h"

#include <QDialog>
#include <QStringList>

class QVBoxLayout;
class RowSetModel;
class SortableGrid;

// The shared body of the five pickers: a modal list filling the window,
// rows striped pale green and tooltip colour, Enter or a double click takes
// the current row, Escape closes without taking, other typed keys are
// ignored.  The item pickers add "全选 &A", which takes every row.
class PickerDialog : public QDialog {
    Q_OBJECT
public:
    SortableGrid* grid() const { return grid_; }
    RowSetModel* model() const { return model_; }
    // The rows to choose from (the opener's statement, or the picker's own).
    void setRows(RowSet rows);
    // Takes the current row (if any) and closes.
    void takeCurrent();
    // Takes every row from the first to the last, then closes.
    void takeAll();

protected:
    PickerDialog(const QString& name, const QString& caption, const QSize& size, QWidget* parent);

    // Writes one row back to the opener; after each row of "全选" the opener
    // moves on with afterEachOfAll.
    virtual void take(int row) = 0;
    virtual void afterEachOfAll() {}
    // The hidden columns and widths, applied after every refresh.
    void setColumns(const QList<QPair<QString, int>>& widths, const QStringList& hidden);
    void enableSelectAll();
    QVBoxLayout* layout() const { return layout_; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* layout_;
    SortableGrid* grid_;
    RowSetModel* model_;
};
