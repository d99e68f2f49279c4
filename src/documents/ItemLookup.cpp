#include "documents/ItemLookup.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "documents/PickerQueries.h"

namespace {

// The four columns a fragment is looked for in, with their bound patterns.
QString matchCondition(const QString& search, Params& params) {
    const QString like = Dialect::likeParameter();
    const QString pattern = Dialect::contains(search);
    QStringList parts;
    for (const char* column : {"AName", "UArticle.thePY", "UArticle.theNum", "AStandard"}) {
        parts << QLatin1Char('(') + QLatin1String(column) + like + QLatin1Char(')');
        params << pattern;
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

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
    QString sql = QStringLiteral(" Where UWare.AID = UArticle.ID AND ") +
                  matchCondition(search, params) + QStringLiteral(" AND (SID = ?)");
    params << warehouseId.toLongLong();
    if (!allowNegative)
        sql += QStringLiteral(" AND (WCount > 0)");
    return sql;
}

const QString order = QStringLiteral(" order by AType,AName,AStandard,AUnit");

} // namespace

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
    if (kind.stockColumn >= 0 && (kind.stockOnDirectFill || viaPicker))
        cells.insert(kind.stockColumn, rows.text(row, QStringLiteral("库存数量")));
    if (kind.daysColumn >= 0)
        cells.insert(kind.daysColumn, borrowDays);
    return cells;
}

LookupOutcome ItemLookup::run(const LookupContext& ctx) {
    switch (lines_.kind().lookup) {
    case LookupKind::Catalogue:
        return catalogue();
    case LookupKind::OpenLines:
        return openLines(ctx);
    case LookupKind::Stock:
        break;
    }
    return stock(ctx);
}

namespace {

LookupOutcome refused(const QString& message, const QString& field) {
    LookupOutcome out;
    out.action = LookupOutcome::Refused;
    out.message = message;
    out.field = field;
    return out;
}

} // namespace

LookupOutcome ItemLookup::settle(const RowSet& rows, const Match& match) {
    LookupOutcome out;
    out.search = lines_.cell(lines_.row(), EntryLines::Code);
    if (rows.count() == 1) {
        const int row = lines_.row();
        lines_.fill(row, match.cells(rows));
        if (row < EntryLines::lastLine)
            lines_.setCurrent(row + 1, EntryLines::Code);
        out.action = LookupOutcome::Filled;
        return out;
    }
    if (!rows.isEmpty() || match.none == LookupOutcome::Pick) {
        out.action = LookupOutcome::Pick;
        out.rows = rows;
        return out;
    }
    // Nothing offered: a single match among all is an item already on the
    // document; its line gets one more.
    if (!out.search.isEmpty()) {
        const RowSet all = match.withoutExclusion();
        const int line = all.count() == 1 ? lines_.lineOfItem(all.text(0, match.idColumn)) : -1;
        if (line > 0) {
            lines_.addOne(line);
            lines_.setCell(lines_.row(), EntryLines::Code, QString());
            out.action = LookupOutcome::AddedOne;
            return out;
        }
    }
    out.action = match.none;
    if (match.none == LookupOutcome::NotFound)
        out.message = QStringLiteral("物品不存在或已选择！请重新录入！");
    return out;
}

LookupOutcome ItemLookup::stock(const LookupContext& ctx) {
    const EntryKind& kind = lines_.kind();
    const bool transfer = kind.document->stock == StockEffect::Transfer;
    if (ctx.warehouseId.isEmpty())
        return refused(kind.warehouseMessage, QStringLiteral("warehouse"));
    if (transfer && ctx.destinationId.isEmpty())
        return refused(QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"),
                       QStringLiteral("destination"));
    if (transfer && ctx.destinationId == ctx.warehouseId)
        return refused(QStringLiteral("调拨仓库 不能和 入库仓库 相同！"),
                       QStringLiteral("warehouse"));
    if (lines_.hasItem(lines_.row()))
        return {};
    const QString search = lines_.cell(lines_.row(), EntryLines::Code);
    Match match;
    match.idColumn = QStringLiteral("AID");
    match.none = LookupOutcome::NotFound;
    match.cells = [&](const RowSet& rows) {
        return stockCells(kind, rows, 0, ctx.borrowDays, false);
    };
    match.withoutExclusion = [&] {
        return stockRows(db_, search, ctx.warehouseId, {}, ctx.allowNegative);
    };
    return settle(stockRows(db_, search, ctx.warehouseId, lines_.itemIds(), ctx.allowNegative),
                  match);
}

LookupOutcome ItemLookup::catalogue() {
    if (lines_.hasItem(lines_.row()))
        return {};
    const QString search = lines_.cell(lines_.row(), EntryLines::Code);
    Match match;
    match.idColumn = QStringLiteral("ID");
    match.none = LookupOutcome::QuickCreate;
    match.cells = [&](const RowSet& rows) { return catalogueCells(lines_.kind(), rows, 0); };
    match.withoutExclusion = [&] { return catalogueRows(db_, search, {}); };
    return settle(catalogueRows(db_, search, lines_.itemIds()), match);
}

LookupOutcome ItemLookup::openLines(const LookupContext& ctx) {
    if (ctx.returner.trimmed().isEmpty())
        return refused(QStringLiteral("归还人 不能为空！请选择 归还人！"),
                       QStringLiteral("returner"));
    if (lines_.hasItem(lines_.row()))
        return {};
    // None or several go to the picker, which can also switch to the
    // requisition lines.
    Match match;
    match.none = LookupOutcome::Pick;
    match.cells = [](const RowSet& rows) {
        return PickerQueries::openLineCells(rows, 0, PickerQueries::borrowLines);
    };
    return settle(PickerQueries::openLines(db_, PickerQueries::borrowLines, ctx.returner,
                                           lines_.cell(lines_.row(), EntryLines::Code),
                                           lines_.itemIds()),
                  match);
}
