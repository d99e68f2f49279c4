#pragma once

#include "data/Database.h"
#include "data/QueryCursor.h"
#include "data/SqlCondition.h"
#include "platform/sheet/SheetLauncher.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

// What a list reads: its statement in pieces.  Every list window is this
// descriptor plus its filters (FilterGroup) and its grid settings:
//
//     ListSpec spec;
//     spec.select  = "SELECT theNum AS 编号, myDate AS 采购日期, ... ";
//     spec.from    = "FROM UIn_CG INNER JOIN UMerchant ON UIn_CG.MID = UMerchant.ID ";
//     spec.where   = "WHERE (theDel = 0) ";          // fixed part, may hold "?"
//     spec.orderBy = "ORDER BY theNum DESC";         // end with a unique key
//     spec.totals  = "sum(theCount) AS 数量";        // optional, exact over all rows
//     ListQuery list(db, spec);
//     list.run(filters.condition());                 // count, totals, first page
//     model.setQuery(&list);                         // the grid fetches the rest
//
// The list is never read whole before it is shown: run() reads the first
// page, then the count and the totals with one aggregate statement (a list
// that ends within its first page is counted from it); further pages come
// as the grid scrolls (ListModel), in parts for a title sort, or all at once
// for an export.
// A list the program works out itself instead of the engine (a list of
// groups summed in memory): every row, in the list's order, with the totals.
class ComputedList {
public:
    virtual ~ComputedList() = default;
    virtual int count() const = 0;
    // Rows first .. first+count-1, with the list's columns.
    virtual RowSet rows(int first, int count) const = 0;
    // One row of totals, or an empty set.
    virtual RowSet totals() const = 0;
};

struct ListSpec {
    QString select;
    QString from;
    QString where; // "WHERE ..." (or empty); values of its "?" in whereParams
    QVariantList whereParams;
    QString groupBy; // "GROUP BY ..." for a list of groups, else empty
    QString orderBy; // "ORDER BY ..."; the last key must make the order unique
    // Aggregate columns over the same rows, shown in the status strip by
    // their aliases: "sum(theCount) AS 数量, sum(APrice*theCount) AS 金额".
    QString totals;
    int pageSize = 200;
    // When set, run() hands the full WHERE (fixed part and condition) and
    // its values to this instead of reading the count, the totals and the
    // pages from the engine; select, groupBy and orderBy still describe the
    // same list as one statement (listSql()).
    std::function<std::shared_ptr<const ComputedList>(Database&, const QString& where,
                                                      const QVariantList& params)>
        compute;
    // The totals' aliases, in order, when each total sums the list column
    // of that name (sum(theCount) AS 数量 over "theCount AS 数量"): a list
    // that fits in its first page then takes its totals from those rows
    // instead of a second statement.  Empty: the statement always.
    QStringList summedColumns;
    // When set, run() asks it for the count and the totals of a list longer
    // than its first page: one row, "rowsCounted" and then the totals by
    // their aliases.  An empty answer leaves them to the aggregate statement.
    std::function<std::optional<RowSet>(Database&)> countAndTotals;
};

class ListQuery {
public:
    ListQuery(Database& db, ListSpec spec);

    const ListSpec& spec() const { return spec_; }
    ListSpec& spec() { return spec_; }

    // Totals read by a statement of their own instead of spec().totals (a
    // window whose totals follow other rules than its list); cleared by an
    // empty statement.
    void setTotalsStatement(const QString& sql, const QVariantList& params = {});
    // Totals over rows that hang off the listed ones (the lines of the
    // documents listed): sqlBeforeKeys ends in "IN " and is followed by the
    // list's keyColumn selected with the list's own condition, so the totals
    // describe exactly the rows listed.  Cleared by an empty statement.
    void setTotalsOverKeys(const QString& sqlBeforeKeys, const QString& keyColumn);
    // Reads the totals again with the condition of the last run (after a
    // correction changed what they sum); nothing before the first run.
    void rereadTotals();

    // Runs the list with the condition appended to the fixed WHERE: the
    // first page, the count and the totals (a list that ends within its
    // first page is counted from it).  Throws DatabaseError; the previous
    // result is dropped first, so a failure leaves an empty list.
    void run(const SqlCondition& condition = {});
    bool hasRun() const { return cursor_ != nullptr || computed_ != nullptr; }

    // The full statement and its values, as run.
    QString listSql() const;
    QVariantList listParams() const;

    int count() const { return count_; }
    // One row of totals (empty when there are none).
    const RowSet& totals() const { return totals_; }
    // "记录：n" and then each total as "alias：value" (empty reads "0").
    QStringList statusTexts() const;

    // Rows read so far are handed out once: the first page after run(),
    // then each further page.
    RowSet takeFirstPage() { return std::move(firstPage_); }
    bool atEnd() const;
    // The next page, or the next rows rows.
    RowSet fetchMore(int rows = 0);
    RowSet fetchRest();

    // An export of the whole list in the statement's order, read afresh
    // page by page: one value per name in columns (the list's column of that
    // name; a name the list lacks gives an empty value).
    SheetLauncher::RowSource exportRows(const QStringList& columns) const;
    // The same from rows already loaded (a list sorted on screen).
    static SheetLauncher::RowSource exportRows(const RowSet& rows, const QStringList& columns);

private:
    QString whereText() const;
    void countAndTotal(const QVariantList& params, const RowSet& firstPage, bool whole);
    std::optional<RowSet> columnSums(const RowSet& rows) const;
    bool ownTotals() const { return !totalsSql_.isEmpty() || !keyTotalsSql_.isEmpty(); }
    void readOwnTotals(const QVariantList& params);

    Database& db_;
    ListSpec spec_;
    SqlCondition condition_;
    QString totalsSql_;
    QVariantList totalsParams_;
    QString keyTotalsSql_;
    QString keyColumn_;
    std::unique_ptr<QueryCursor> cursor_;
    std::shared_ptr<const ComputedList> computed_;
    int handedOut_ = 0; // rows of computed_ handed out so far
    RowSet firstPage_;
    RowSet totals_;
    int count_ = 0;
};
