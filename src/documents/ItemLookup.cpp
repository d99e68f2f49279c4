/*
 * Builds the item queries behind the grid's Enter and F3 and turns their rows into line cells. run
 * picks the source from the kind's lookup: a warehouse's stock, the whole catalogue, or a
 * returner's open borrow lines. Each source first checks its header values, then may add one to a
 * line already holding the typed code, then queries with the document's items excluded. settle
 * decides from the rows whether to fill the current line, offer a picker, add one to an existing
 * line or report nothing. The Match given to settle carries the cell builder, the ID column, the
 * outcome for no rows and a re-query without the exclusion.
 */
#include "documents/ItemLookup.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "documents/PickerQueries.h"

namespace {

// The four columns a fragment is looked for in, with their bound patterns.
QString matchCondition(const QString& search, Params& params) {
    // One contains-pattern is bound four times, once per column, so the parameters follow the
    // placeholders' order. Example: search "ab" adds four equal parameters; the OR clauses are
    // wrapped in one pair of parentheses so the ANDs around them apply to the whole.
    const QString like = Dialect::likeParameter();
    const QString pattern = Dialect::contains(search);
    QStringList parts;
    for (const char* column : {"AName", "UArticle.thePY", "UArticle.theNum", "AStandard"}) {
        parts << QLatin1Char('(') + QLatin1String(column) + like + QLatin1Char(')');
        params << pattern;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// An empty list adds no clause and no parameter. Example: ids "3" and "7" give " AND (AID NOT IN
// (?,?))" with 3 and 7 bound as integers; text that is not a number binds 0.
QString exclusion(const QString& column, const QStringList& ids, Params& params) {
    if (ids.isEmpty())
        return QString();
    for (const QString& id : ids)
        params << id.toLongLong();
    return QStringLiteral(" AND (%1 NOT IN (%2))")
        .arg(column, QStringList(ids.size(), QStringLiteral("?")).join(QLatin1Char(',')));
}

// The items drive the join: the fragment is tested once per item and the
// stock row found by its (AID, SID) index.  Reading the warehouse's stock
// rows first and each item by key costs several times more on a large
// catalogue.  CROSS JOIN keeps that order in SQLite; elsewhere it is an
// ordinary inner join.
const QString stockFrom = QStringLiteral(" from UArticle CROSS JOIN UWare");

QString stockWhere(const QString& search, const QString& warehouseId, bool allowNegative,
                   Params& params) {
    // Parameters run: the four patterns, then the warehouse ID; stockRows appends the excluded IDs
    // after these, matching the placeholders' positions.
    QString sql = QStringLiteral(" Where UWare.AID = UArticle.ID AND ") +
                  matchCondition(search, params) + QStringLiteral(" AND (SID = ?)");
    params << warehouseId.toLongLong();
    // Without negative stock allowed, items with no stock left are not offered at all.
    if (!allowNegative)
        sql += QStringLiteral(" AND (WCount > 0)");
    return sql;
}

const QString order = QStringLiteral(" order by AType,AName,AStandard,AUnit");

} // namespace

// The unaliased AID closes the row; it is the ID column the stock lookup reads item IDs from.
RowSet ItemLookup::stockRows(Database& db, const QString& search, const QString& warehouseId,
                             const QStringList& exclude, bool allowNegative) {
    Params params;
    QString sql = QStringLiteral("select UArticle.theNum as 物品编码, AType as 物品分类, "
                                 "AName as 物品名称, AStandard as 规格型号, "
                                 "AUnit as 单位, APrice as 单价, "
                                 "WCount as 库存数量, Remark as 备注, AID") +
                  stockFrom + stockWhere(search, warehouseId, allowNegative, params);
    sql += exclusion(QStringLiteral("AID"), exclude, params) + order;
    return db.query(sql, params);
}

// The same captions as the stock query but with no stock count; the catalogue row's own ID serves
// as the item ID.
RowSet ItemLookup::catalogueRows(Database& db, const QString& search, const QStringList& exclude) {
    Params params;
    QString sql = QStringLiteral("select theNum as 物品编码, AType as 物品分类, "
                                 "AName as 物品名称, AStandard as 规格型号, "
                                 "AUnit as 单位, APrice as 单价, "
                                 "Remark as 备注, ID from UArticle Where ") +
                  matchCondition(search, params);
    sql += exclusion(QStringLiteral("ID"), exclude, params) + order;
    return db.query(sql, params);
}

namespace {

// Columns 1 to 7 and the item ID of a taken row: count 1, the amount of one.
QHash<int, QString> itemCells(const EntryKind& kind, const RowSet& rows, int row,
                              const QString& idColumn) {
    // A taken row starts at a count of 1, so the amount is the price of one; the remark is copied
    // only when the kind asks for it.
    const QString price = rows.text(row, QStringLiteral("单价"));
    QHash<int, QString> cells = {{EntryLines::Code, rows.text(row, QStringLiteral("物品编码"))},
                                 {EntryLines::Name, rows.text(row, QStringLiteral("物品名称"))},
                                 {EntryLines::Spec, rows.text(row, QStringLiteral("规格型号"))},
                                 {EntryLines::Unit, rows.text(row, QStringLiteral("单位"))},
                                 {EntryLines::Price, price},
                                 {EntryLines::Count, QStringLiteral("1")},
                                 {EntryLines::Amount, price},
                                 {kind.itemColumn, rows.text(row, idColumn)}};
    if (kind.copyItemRemark)
        cells.insert(EntryLines::Remark, rows.text(row, QStringLiteral("备注")));
    return cells;
}

} // namespace

QHash<int, QString> ItemLookup::catalogueCells(const EntryKind& kind, const RowSet& rows, int row) {
    return itemCells(kind, rows, row, QStringLiteral("ID"));
}

QHash<int, QString> ItemLookup::stockCells(const EntryKind& kind, const RowSet& rows, int row,
                                           const QString& borrowDays, bool viaPicker) {
    QHash<int, QString> cells = itemCells(kind, rows, row, QStringLiteral("AID"));
    // The stock figure goes in when the kind has a stock column and either the row came from the
    // picker or the kind wants it on a direct fill as well; a days column gets the borrow days.
    if (kind.stockColumn >= 0 && (kind.stockOnDirectFill || viaPicker))
        cells.insert(kind.stockColumn, rows.text(row, QStringLiteral("库存数量")));
    if (kind.daysColumn >= 0)
        cells.insert(kind.daysColumn, borrowDays);
    return cells;
}

LookupOutcome ItemLookup::run(const LookupContext& ctx, Mode mode) {
    // Stock has no return inside the switch: it falls to the call below.
    switch (lines_.kind().lookup) {
    case LookupKind::Catalogue:
        return catalogue(mode);
    case LookupKind::OpenLines:
        return openLines(ctx, mode);
    case LookupKind::Stock:
        break;
    }
    return stock(ctx, mode);
}

namespace {

LookupOutcome refused(const QString& message, const QString& field) {
    LookupOutcome out;
    out.action = LookupOutcome::Refused;
    out.message = message;
    out.field = field;
    return out;
}

// The one row whose code is exactly the typed text, or -1.
int rowOfCode(const RowSet& rows, const QString& code) {
    // Codes compare case-insensitively; a second match returns -1, so an ambiguous code is never
    // taken directly. Example: rows coded "A1" and "a1" for "a1" give -1.
    int found = -1;
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.text(i, QStringLiteral("物品编码")).compare(code, Qt::CaseInsensitive) != 0)
            continue;
        if (found >= 0)
            return -1;
        found = i;
    }
    return found;
}

} // namespace

QString ItemLookup::search(Mode mode) const {
    const int row = lines_.row();
    // F3 on a line that already holds an item searches with an empty text rather than the line's
    // code.
    return mode == Mode::Choose && lines_.hasItem(row) ? QString()
                                                        : lines_.cell(row, EntryLines::Code);
}

bool ItemLookup::addToLine(int line, LookupOutcome& out) {
    // A line number of 0 or less means no such line, and nothing is added.
    if (line <= 0)
        return false;
    lines_.addOne(line);
    // The current line's typed code is emptied, since the count went to the other line.
    lines_.setCell(lines_.row(), EntryLines::Code, QString());
    out.action = LookupOutcome::AddedOne;
    return true;
}

LookupOutcome ItemLookup::settle(const RowSet& rows, const Match& match, Mode mode) {
    LookupOutcome out;
    out.search = search(mode);
    // Choose always offers the picker with whatever rows came back, none included.
    if (mode == Mode::Choose) {
        out.action = LookupOutcome::Pick;
        out.rows = rows;
        return out;
    }
    // A code typed or scanned in full is that item, whatever else the text
    // is part of.
    const int exact = rows.count() == 1 ? 0 : rowOfCode(rows, out.search.trimmed());
    if (exact >= 0) {
        const int row = lines_.row();
        lines_.fill(row, match.cells(rows, exact));
        // The item is known: on to its figures.
        lines_.setCurrent(row, lines_.figureColumn());
        out.action = LookupOutcome::Filled;
        return out;
    }
    // Several rows, or a source whose empty result also goes to the picker, end in the picker.
    if (!rows.isEmpty() || match.none == LookupOutcome::Pick) {
        out.action = LookupOutcome::Pick;
        out.rows = rows;
        return out;
    }
    // Nothing offered: a single match among all is an item already on the
    // document; its line gets one more.
    if (!out.search.isEmpty()) {
        // Re-run without the exclusion: one row now means the only match is excluded because it
        // already sits on a line.
        const RowSet all = match.withoutExclusion();
        if (all.count() == 1 && addToLine(lines_.lineOfItem(all.text(0, match.idColumn)), out))
            return out;
    }
    // Otherwise the source's own outcome for nothing found; only NotFound carries a message.
    out.action = match.none;
    if (match.none == LookupOutcome::NotFound)
        out.message = QStringLiteral("物品不存在或已选择！请重新录入！");
    return out;
}

LookupOutcome ItemLookup::stock(const LookupContext& ctx, Mode mode) {
    const EntryKind& kind = lines_.kind();
    const bool transfer = kind.document->stock == StockEffect::Transfer;
    // Checked in this order: warehouse, destination of a transfer, then the two being the same;
    // the field names which box the refusal points to.
    if (ctx.warehouseId.isEmpty())
        return refused(kind.warehouseMessage, QStringLiteral("warehouse"));
    if (transfer && ctx.destinationId.isEmpty())
        return refused(QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"),
                       QStringLiteral("destination"));
    if (transfer && ctx.destinationId == ctx.warehouseId)
        return refused(QStringLiteral("调拨仓库 不能和 入库仓库 相同！"),
                       QStringLiteral("warehouse"));
    // Enter on a line that already holds an item does nothing: a default outcome.
    if (lines_.hasItem(lines_.row()) && mode == Mode::Enter)
        return {};
    LookupOutcome again;
    again.search = search(mode);
    // Enter first looks for a line already holding the typed code and adds one to it, with no
    // query.
    if (mode == Mode::Enter && addToLine(lines_.lineOfCode(again.search), again))
        return again;
    const QString text = again.search;
    Match match;
    match.idColumn = QStringLiteral("AID");
    match.none = LookupOutcome::NotFound;
    // The lambdas capture locals by reference, which holds because settle runs before this
    // function returns; false marks a direct fill, not the picker.
    match.cells = [&](const RowSet& rows, int row) {
        return stockCells(kind, rows, row, ctx.borrowDays, false);
    };
    match.withoutExclusion = [&] {
        return stockRows(db_, text, ctx.warehouseId, {}, ctx.allowNegative);
    };
    return settle(stockRows(db_, text, ctx.warehouseId, lines_.itemIds(), ctx.allowNegative),
                  match, mode);
}

LookupOutcome ItemLookup::catalogue(Mode mode) {
    if (lines_.hasItem(lines_.row()) && mode == Mode::Enter)
        return {};
    LookupOutcome again;
    again.search = search(mode);
    if (mode == Mode::Enter && addToLine(lines_.lineOfCode(again.search), again))
        return again;
    const QString text = again.search;
    Match match;
    match.idColumn = QStringLiteral("ID");
    // No catalogue match leads to creating the item with the typed code.
    match.none = LookupOutcome::QuickCreate;
    match.cells = [&](const RowSet& rows, int row) {
        return catalogueCells(lines_.kind(), rows, row);
    };
    match.withoutExclusion = [&] { return catalogueRows(db_, text, {}); };
    return settle(catalogueRows(db_, text, lines_.itemIds()), match, mode);
}

LookupOutcome ItemLookup::openLines(const LookupContext& ctx, Mode mode) {
    if (ctx.returner.trimmed().isEmpty())
        return refused(QStringLiteral("归还人 不能为空！请选择 归还人！"),
                       QStringLiteral("returner"));
    if (lines_.hasItem(lines_.row()) && mode == Mode::Enter)
        return {};
    // None or several go to the picker, which can also switch to the
    // requisition lines.
    Match match;
    // With none set to Pick, settle always reaches the picker before its re-query, so idColumn and
    // withoutExclusion are left unset here.
    match.none = LookupOutcome::Pick;
    match.cells = [](const RowSet& rows, int row) {
        return PickerQueries::openLineCells(rows, row, PickerQueries::borrowLines);
    };
    // There is no add-one step for a typed code as in the stock and catalogue sources; the search
    // and the excluded items go straight to the open-lines query.
    return settle(PickerQueries::openLines(db_, PickerQueries::borrowLines, ctx.returner,
                                           search(mode), lines_.itemIds()),
                  match, mode);
}
