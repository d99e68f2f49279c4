#pragma once

#include "platform/sheet/SheetLayout.h"
#include "widgets/FilterGroup.h"
#include "widgets/ListQuery.h"

#include <QWidget>

class FilterBox;
class ListModel;
class QHBoxLayout;
class QLabel;
class QProgressDialog;
class QPushButton;
class QSplitter;
class SortableGrid;

// The skeleton of a list window: the filter group "查询条件" with the buttons
// 查询, Excel (enabled after the first query) and 退出 beside it; the list
// grid (in a vertical splitter, to which a window may add a second grid);
// and the status strip.  Describe a new list by its statement and filters:
//
//     class TfrmYLB_CG : public ListWindow {
//     public:
//         TfrmYLB_CG() : ListWindow("采购物品一览表", spec()) {
//             filters().add(ListFilter::contains("numberFilter", "编  号", {"theNum"}));
//             filterBox()->addText("numberFilter", 0, 0);
//             setExport(layout, {"编号", "物品名称", ...});
//             grid()->setColumnWidthByName("编号", 86);
//         }
//     };
//
// "查询" collects the filter inputs, runs the list with their bound
// condition (count, totals, first page) and shows "记录：n" and the totals
// in the status strip; the grid reads further pages as it scrolls.  A window
// reads nothing while it is built; an engine error is shown at the button
// that met it and leaves an empty list.
class ListWindow : public QWidget {
    Q_OBJECT
public:
    ListWindow(const QString& caption, ListSpec spec, QWidget* parent = nullptr);
    ~ListWindow() override;

    FilterGroup& filters() { return filters_; }
    FilterBox* filterBox() const { return filterBox_; }
    ListQuery& list() { return list_; }
    ListModel* model() const { return model_; }
    SortableGrid* grid() const { return grid_; }
    QSplitter* splitter() const { return splitter_; }
    QPushButton* queryButton() const { return queryButton_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    QLabel* statusLabel(int i) const;
    QWidget* statusStrip() const { return status_; }
    // The row of buttons beside the filter group (to add a window's own).
    QHBoxLayout* buttonRow() const { return buttons_; }

    // The export's layout and, per layout column, the list column it takes.
    void setExport(SheetLayout layout, QStringList columns);

    // Runs the list (the "查询" button): throws DatabaseError.
    virtual void myRef();
    // Writes the list (the "Excel" button); returns the file written or empty.
    QString exportList(const QString& path = QString());

    void closeWindow();

protected:
    // The condition of the ticked filters (a window may add its own pieces).
    virtual SqlCondition condition();
    // After a successful query: the window's own status texts or columns.
    virtual void afterRef() {}
    // Writes the texts into the status strip, one label each (a window
    // with a strip of its own replaces this).
    virtual void showStatus(const QStringList& texts);

private:
    FilterGroup filters_;
    ListQuery list_;
    FilterBox* filterBox_;
    ListModel* model_;
    SortableGrid* grid_;
    QSplitter* splitter_;
    QPushButton* queryButton_;
    QPushButton* exportButton_;
    QPushButton* exitButton_;
    QHBoxLayout* buttons_;
    QWidget* status_;
    QList<QLabel*> statusLabels_;
    SheetLayout exportLayout_;
    QStringList exportColumns_;
    std::unique_ptr<QProgressDialog> reading_; // a title sort reading the rest
};
