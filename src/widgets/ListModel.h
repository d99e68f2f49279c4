#pragma once

#include "widgets/RowSetModel.h"

#include <functional>

class ListQuery;

// The grid's model over a ListQuery: shows the first page at once and asks
// for the next pages as the view scrolls to the end (canFetchMore /
// fetchMore).  A title sort reads the remaining rows first and then sorts
// every row by its precomputed keys, without running the list again.
//
// A failure while fetching ends the fetching: the rows read stay, and
// fetchError() holds the engine's text for the window to show.
class ListModel : public RowSetModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);

    // Shows the query's first page (after ListQuery::run); nullptr empties.
    void setQuery(ListQuery* query);
    ListQuery* query() const { return query_; }
    // Every row of the list loaded.
    bool complete() const;
    // Loads the remaining rows.  Throws DatabaseError.
    void fetchRest();

    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    QString fetchError() const { return fetchError_; }

    // Told how far a title sort's reading of the remaining rows has come
    // (rows loaded, rows in the list; the last part reports loaded = total)
    // after each part; false stops the reading and gives the sort up (the
    // rows read stay).  Without it the rest is read at once.
    using Progress = std::function<bool(int loaded, int total)>;
    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // Rows read per part.
    void setPartRows(int rows) { partRows_ = rows; }

signals:
    void fetchFailed(const QString& text);

protected:
    bool prepareSort() override;

private:
    ListQuery* query_ = nullptr;
    QString fetchError_;
    Progress progress_;
    int partRows_ = 20000;
};
