/*
 * Assembles a list's statement from its ListSpec pieces plus the current filter condition and
 * reads it in stages. run() first drops the previous result. It then either asks spec.compute for
 * a list worked out in memory, or opens a QueryCursor for the first page and works out the count
 * and totals. Later pages come from fetchMore/fetchRest out of whichever source run() set up, and
 * handedOut_ tracks progress through a computed list. Outside the computed path, totals set by
 * setTotalsStatement or setTotalsOverKeys take precedence over every other way of getting them.
 * exportRows reads through its own cursor, so the grid's reading is left where it was.
 */
#include "widgets/ListQuery.h"

#include <QVector>

ListQuery::ListQuery(Database& db, ListSpec spec) : db_(db), spec_(std::move(spec)) {}

void ListQuery::setTotalsStatement(const QString& sql, const QVariantList& params) {
    totalsSql_ = sql;
    totalsParams_ = params;
}

void ListQuery::setTotalsOverKeys(const QString& sqlBeforeKeys, const QString& keyColumn) {
    keyTotalsSql_ = sqlBeforeKeys;
    keyColumn_ = keyColumn;
}

void ListQuery::readOwnTotals(const QVariantList& params) {
    // When both are set, the key form wins. It reuses the list's FROM and WHERE, so it takes the
    // list's parameter values; the plain statement keeps the values given with it.
    if (!keyTotalsSql_.isEmpty())
        totals_ = db_.query(keyTotalsSql_ + QStringLiteral("(SELECT ") + keyColumn_ +
                                QLatin1Char(' ') + spec_.from + QLatin1Char(' ') + whereText() +
                                QLatin1Char(')'),
                            params);
    else
        totals_ = db_.query(totalsSql_, totalsParams_);
}

void ListQuery::rereadTotals() {
    // Nothing to do before a run, or when the totals come from the spec rather than a statement of
    // their own.
    if (!hasRun() || !ownTotals())
        return;
    readOwnTotals(listParams());
}

QString ListQuery::whereText() const {
    // The condition is appended with no separator, so a fixed WHERE is expected to end in a space,
    // as the neutral one does.
    QString where = spec_.where;
    if (!condition_.text.isEmpty()) {
        // The condition's pieces start with AND; a list without a fixed
        // WHERE gets a neutral one to hang them on.
        if (where.trimmed().isEmpty())
            where = QStringLiteral("WHERE (1 = 1) ");
        where += condition_.text;
    }
    return where;
}

QString ListQuery::listSql() const {
    QString sql = spec_.select;
    // Pieces are joined with one space only where the text so far lacks one: "SELECT a " + "FROM
    // t" gives "SELECT a FROM t"; empty pieces are skipped.
    for (const QString& piece : {spec_.from, whereText(), spec_.groupBy, spec_.orderBy}) {
        if (piece.isEmpty())
            continue;
        if (!sql.endsWith(QLatin1Char(' ')))
            sql += QLatin1Char(' ');
        sql += piece;
    }
    return sql;
}

QVariantList ListQuery::listParams() const {
    // The order matches the placeholders' order in the text: the fixed WHERE's values, then the
    // condition's.
    return spec_.whereParams + condition_.params;
}

void ListQuery::run(const SqlCondition& condition) {
    // Everything is reset before any reading, so a throw below leaves hasRun() false and an empty
    // list. condition_ is set last here because listParams() and whereText() read it.
    cursor_.reset();
    computed_.reset();
    handedOut_ = 0;
    firstPage_ = RowSet();
    totals_ = RowSet();
    count_ = 0;
    condition_ = condition;

    const QVariantList params = listParams();
    if (spec_.compute) {
        std::shared_ptr<const ComputedList> computed = spec_.compute(db_, whereText(), params);
        count_ = computed->count();
        totals_ = computed->totals();
        firstPage_ = computed->rows(0, spec_.pageSize);
        // The first page counts as handed out, so fetchMore continues from the row after it.
        handedOut_ = firstPage_.count();
        computed_ = std::move(computed);
        return;
    }
    auto cursor = std::make_unique<QueryCursor>(db_, listSql(), params);
    // The cursor stays local until the count succeeds. On a throw it is freed, so cursor_ stays
    // empty and the list has not run.
    RowSet firstPage = cursor->fetch(spec_.pageSize);
    try {
        // atEnd() right after the first fetch means the whole list fit in its first page.
        countAndTotal(params, firstPage, cursor->atEnd());
    } catch (...) {
        count_ = 0;
        totals_ = RowSet();
        throw;
    }
    firstPage_ = std::move(firstPage);
    cursor_ = std::move(cursor);
}

void ListQuery::countAndTotal(const QVariantList& params, const RowSet& firstPage, bool whole) {
    const bool own = ownTotals();
    const bool totals = own || !spec_.totals.isEmpty();
    // Cases are tried cheapest first. With no totals wanted, a list that fit in its first page is
    // counted from it without any statement.
    if (whole && !totals) {
        // The list ends within its first page: count its rows.
        count_ = firstPage.count();
        return;
    }
    // This case is reached only with spec totals. If an alias has no column of that name,
    // columnSums gives nothing and the cases below are tried instead.
    if (whole && !spec_.summedColumns.isEmpty() && !own) {
        if (std::optional<RowSet> sums = columnSums(firstPage)) {
            count_ = firstPage.count();
            totals_ = std::move(*sums);
            return;
        }
    }
    // The hook serves only ungrouped lists without totals of their own. Its first column is the
    // count, and its row becomes the totals only when totals are wanted. An empty answer falls
    // through to the aggregate statement.
    if (spec_.countAndTotals && spec_.groupBy.isEmpty() && !own) {
        if (std::optional<RowSet> summed = spec_.countAndTotals(db_)) {
            count_ = int(summed->integer(0, summed->columns().value(0)));
            if (totals)
                totals_ = std::move(*summed);
            return;
        }
    }
    const QString body = spec_.from + QLatin1Char(' ') + whereText();
    // Count and (when they cover the same rows) totals in one statement.
    QString countSql;
    // A grouped list counts its groups through a subquery. Its totals cannot share that statement,
    // so they are read separately below.
    if (!spec_.groupBy.isEmpty())
        countSql = QStringLiteral("SELECT count(*) FROM (SELECT 1 AS one ") + body +
                   QLatin1Char(' ') + spec_.groupBy + QStringLiteral(") grouped");
    else if (!own && !spec_.totals.isEmpty())
        countSql = QStringLiteral("SELECT count(*) AS rowsCounted, ") + spec_.totals +
                   QLatin1Char(' ') + body;
    else
        countSql = QStringLiteral("SELECT count(*) ") + body;
    RowSet counted = db_.query(countSql, params);
    // The count is read from the first column, whatever its name.
    count_ = int(counted.integer(0, counted.columns().value(0)));
    if (own) {
        readOwnTotals(params);
    } else if (!spec_.totals.isEmpty()) {
        if (spec_.groupBy.isEmpty()) {
            totals_ = std::move(counted);
        } else {
            totals_ = db_.query(QStringLiteral("SELECT ") + spec_.totals + QLatin1Char(' ') + body,
                                params);
        }
    }
}

// The totals summed over rows already read, as the aggregate statement
// gives them: "rowsCounted" first, a total of only NULLs is NULL, of only
// integers an integer.  Empty when a total has no column of its alias.
std::optional<RowSet> ListQuery::columnSums(const RowSet& rows) const {
    const QStringList& aliases = spec_.summedColumns;
    std::vector<int> at;
    for (const QString& alias : aliases) {
        at.push_back(rows.columnIndex(alias));
        if (at.back() < 0)
            return std::nullopt;
    }
    RowSet out(QStringList{QStringLiteral("rowsCounted")} + aliases, {}, {});
    out.addInteger(rows.count());
    for (const int c : at) {
        qint64 whole = 0;
        double sum = 0;
        bool any = false, real = false;
        for (int r = 0; r < rows.count(); ++r) {
            if (rows.isNull(r, c))
                continue;
            any = true;
            const QVariant v = rows.value(r, c);
            // Int and LongLong values are summed exactly in whole. Any other type marks the total
            // real, and sum keeps every non-null value as a double. Values 2, NULL, 3 give the
            // integer 5; values 2 and 1.5 give 3.5.
            if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
                whole += v.toLongLong();
            else
                real = true;
            sum += rows.real(r, c);
        }
        if (!any)
            out.addNull();
        else if (real)
            out.addReal(sum);
        else
            out.addInteger(whole);
    }
    out.endRow();
    return out;
}

QStringList ListQuery::statusTexts() const {
    QStringList out{QStringLiteral("记录：%1").arg(count_)};
    if (totals_.isEmpty())
        return out;
    const QStringList& columns = totals_.columns();
    // The count shares the totals' statement when it can; skip its column.
    const int first = columns.value(0) == QLatin1String("rowsCounted") ? 1 : 0;
    for (int c = first; c < columns.size(); ++c) {
        QString v = totals_.text(0, c);
        // An empty text is shown as "0".
        if (v.isEmpty())
            v = QStringLiteral("0");
        out << columns[c] + QStringLiteral("：") + v;
    }
    return out;
}

bool ListQuery::atEnd() const {
    // A computed list ends once all count_ rows have been handed out.
    if (computed_)
        return handedOut_ >= count_;
    // Before any run, and on the computed path, there is no cursor, which counts as the end.
    return !cursor_ || cursor_->atEnd();
}

RowSet ListQuery::fetchMore(int rows) {
    if (atEnd())
        return RowSet();
    // A count of zero or less means one page of spec.pageSize rows.
    const int n = rows > 0 ? rows : spec_.pageSize;
    if (computed_) {
        RowSet page = computed_->rows(handedOut_, n);
        handedOut_ += page.count();
        return page;
    }
    return cursor_->fetch(n);
}

RowSet ListQuery::fetchRest() {
    if (atEnd())
        return RowSet();
    if (computed_) {
        // Hands out everything after the rows already given, then marks the list fully handed out.
        RowSet rest = computed_->rows(handedOut_, count_ - handedOut_);
        handedOut_ = count_;
        return rest;
    }
    return cursor_->fetchAll();
}

namespace {
std::vector<int> columnMap(const RowSet& rows, const QStringList& columns) {
    std::vector<int> map;
    for (const QString& c : columns)
        map.push_back(rows.columnIndex(c));
    return map;
}

void fill(const RowSet& rows, int r, const std::vector<int>& map, QVariantList& out) {
    out.clear();
    for (int c : map)
        out << (c >= 0 ? rows.value(r, c) : QVariant());
}
} // namespace

SheetLauncher::RowSource ListQuery::exportRows(const QStringList& columns) const {
    struct State {
        std::unique_ptr<QueryCursor> cursor;
        std::shared_ptr<const ComputedList> computed; // or the rows worked out
        int computedNext = 0;
        RowSet page;
        std::vector<int> map;
        int next = 0;
    };
    // The state sits behind a shared_ptr, so every copy of the returned function advances the same
    // position.
    auto state = std::make_shared<State>();
    // A computed list is shared as it is and not worked out again. Otherwise a fresh cursor is
    // opened now with the current statement and values, apart from cursor_.
    if (computed_)
        state->computed = computed_;
    else
        state->cursor = std::make_unique<QueryCursor>(db_, listSql(), listParams());
    const int pageSize = 1000;
    return [state, columns, pageSize](QVariantList& row) {
        if (state->next >= state->page.count()) {
            if (state->computed) {
                if (state->computedNext >= state->computed->count())
                    return false;
                state->page = state->computed->rows(state->computedNext, pageSize);
                state->computedNext += state->page.count();
            } else {
                if (state->cursor->atEnd())
                    return false;
                state->page = state->cursor->fetch(pageSize);
            }
            state->next = 0;
            // The column map is built once, from the first page's columns, and reused for every
            // later page.
            if (state->map.empty())
                state->map = columnMap(state->page, columns);
            // An empty page ends the export even when the source has not reported its end.
            if (state->page.isEmpty())
                return false;
        }
        fill(state->page, state->next++, state->map, row);
        return true;
    };
}

SheetLauncher::RowSource ListQuery::exportRows(const RowSet& rows, const QStringList& columns) {
    auto map = columnMap(rows, columns);
    auto next = std::make_shared<int>(0);
    // The rows are captured by value; next is shared, so copies of the function step through them
    // together.
    return [rows, map, next](QVariantList& row) {
        if (*next >= rows.count())
            return false;
        fill(rows, (*next)++, map, row);
        return true;
    };
}
