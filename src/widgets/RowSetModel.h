#pragma once

#include "data/RowSet.h"

#include <QAbstractTableModel>
#include <QHash>
#include <vector>

// Read-only table over the rows of one query.  Column titles are the
// query's column names (the Chinese aliases); values are shown as RowSet
// writes them (numbers in their shortest form).  Sorting by a title works on
// the loaded rows: ascending first, descending when already ascending by
// that column; the sorted title is bold, red when ascending and blue when
// descending.
class RowSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowSetModel(QObject* parent = nullptr);

    // New rows; any sort mark is cleared.
    void setRowSet(RowSet rows);
    const RowSet& rowSet() const { return rows_; }
    int dataRowCount() const { return rows_.count(); }
    int columnOf(const QString& name) const { return rows_.columnIndex(name); }
    QString text(int row, const QString& column) const;

    // Title click: ascending unless the rows are already sorted ascending by
    // this column, then descending.  Nothing is read again; views keep their
    // current row and selection on the same records.
    void toggleSort(int column);
    // The sort in force, "Column ASC" / "Column DESC", or empty.
    QString sortSpec() const { return sortSpec_; }
    int sortColumn() const { return sortColumn_; }
    // Where the last title sort put the row that was at rowBefore.
    int rowAfterSort(int rowBefore) const {
        return rowBefore >= 0 && rowBefore < int(lastPlaces_.size()) ? lastPlaces_[size_t(rowBefore)]
                                                                      : rowBefore;
    }
    bool sortAscending() const { return sortAscending_; }

    // An empty row shown after the last one while a new row is typed.
    void setBlankRow(bool on);
    bool hasBlankRow() const { return blank_; }

    // Changes the named columns of one row in place (a saved modification).
    void replaceValues(int row, const QHash<QString, QVariant>& values);
    // The row's values as read again (the first row of fresh, by column name).
    void replaceRow(int row, const RowSet& fresh);
    // Rows read on their own (a new record), after the last one, by column
    // name; the sort mark stays.
    void appendRows(const RowSet& more);
    // Further rows of the same statement (same columns), appended as they are.
    void appendPage(const RowSet& more);
    void removeDataRow(int row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

protected:
    // Called before a title sort reorders the rows (a paged list reads the
    // rest first, so the sort covers every row); false gives the sort up.
    virtual bool prepareSort() { return true; }

signals:
    // Around a title sort, so that a holder of a current row can find it again.
    void aboutToSort();
    void sorted();

private:
    RowSet rows_;
    QString sortSpec_;
    int sortColumn_ = -1;
    bool sortAscending_ = true;
    bool blank_ = false;
    std::vector<int> lastPlaces_; // old row -> new row, of the last sort
};
