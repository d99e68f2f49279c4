#pragma once

#include "data/RowSet.h"
#include "platform/sheet/SheetLayout.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <array>
#include <functional>
#include <vector>

class Database;

// 物品流动报表: per stock record of the stock list, what the valid documents
// of each kind moved for that item in that warehouse (requests: the item's
// total, as their lines name no warehouse), optionally within a period of
// document dates.  Each kind's lines are read with one statement.
class MovementSummary {
public:
    static constexpr int KindCount = 10;

    // The sheet's title and columns (after 序号): the stock list's ten
    // columns, then the ten quantities.
    static SheetLayout layout(const QString& from, const QString& to);

    // Reads the ten sums; from and to ("yyyy-mm-dd", both included) empty
    // for all dates.  step(done, KindCount) after each statement; false from
    // it stops (and load returns false).
    bool load(Database& db, const QString& from, const QString& to,
              const std::function<bool(int done, int total)>& step = {});

    // The quantities of one stock record, in the layout's order.
    std::array<double, KindCount> quantities(qint64 aid, qint64 sid) const;
    // A sheet row for a row of the stock list.
    QVariantList sheetRow(const RowSet& list, int row) const;

private:
    // The place of an item in a warehouse (warehouse 0: the requests) in
    // sums_, added when new; -1 from find when there is none.
    int placeOf(qint64 aid, qint64 wid);
    int find(qint64 aid, qint64 wid) const;

    // An open-addressing table from (item, warehouse) to its place: a
    // million lines go through it, so it stays small and flat.
    struct Slot {
        qint64 aid = 0;
        qint64 wid = 0;
        int place = -1; // -1: empty
    };
    std::vector<Slot> slots_;
    int places_ = 0;
    // Each kind's sums by place: summing one kind touches one small array.
    std::array<std::vector<double>, KindCount> sums_;
    // Where the stock list's columns are in the rows given to sheetRow.
    mutable QStringList listColumnsOf_;
    mutable QList<int> listColumnIndex_;
};
