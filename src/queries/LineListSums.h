#pragma once

#include "data/RowSet.h"
#include "data/SqlCondition.h"

#include <optional>

class Database;
struct LineListKind;

// The count and the totals of a long line list, summed by the program
// instead of the list's aggregate statement.  That statement looks up each
// line's document and item (ten years of requisitions: 450,000 lookups);
// here the documents and the items that pass the filters are read once and
// the kind's lines straight through, each matched in memory.
namespace LineListSums {

// The list's conditions split by the table they test.
struct Conditions {
    SqlCondition documents; // over the kind's documentFrom
    SqlCondition lines;     // over its lineFrom
    SqlCondition items;     // over UArticle
};

// The statement finds the lines of a few documents through the number
// index sooner than a pass over every line of the kind: the pass is taken
// when at least this many documents, and a fifth of the kind's, pass the
// filters.
constexpr int documentsWorthAPass = 2000;

// One row, "rowsCounted" and then the totals by their aliases, as the
// list's aggregate statement gives them (a total over no value is NULL).
// Empty when the kind has no documentFrom or too few documents pass (see
// above; minDocuments 0 always sums): the caller runs the statement then.
std::optional<RowSet> countAndTotals(Database& db, const LineListKind& kind, const Conditions& c,
                                     int minDocuments = documentsWorthAPass);

} // namespace LineListSums
