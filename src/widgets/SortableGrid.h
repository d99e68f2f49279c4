#pragma once

#include <QHash>
#include <QStringList>
#include <QTableView>

class RowSetModel;

// Read-only grid over a RowSetModel: whole-row selection, hidden columns and
// widths kept by column name across reloads, and (when switched on) sorting
// of the loaded rows by a click on a column title.  Columns without a set
// width fit the widest value of all rows; the last column fills the width.
class SortableGrid : public QTableView {
    Q_OBJECT
public:
    explicit SortableGrid(QWidget* parent = nullptr);

    void setRowSetModel(RowSetModel* model);
    RowSetModel* rowSetModel() const { return model_; }

    void setTitleSort(bool on) { titleSort_ = on; }
    bool titleSort() const { return titleSort_; }

    void setHiddenColumns(const QStringList& columns);
    void setColumnWidthByName(const QString& column, int width);

    // Section index of a column name, -1 when absent.
    int columnOf(const QString& name) const;

private:
    void applyColumns();
    int contentWidth(int column) const; // pixels for the widest value or the title
    void titleClicked(int section);

    RowSetModel* model_ = nullptr;
    QMetaObject::Connection resetConnection_;
    bool titleSort_ = false;
    QStringList hidden_;
    QHash<QString, int> widths_;
};
