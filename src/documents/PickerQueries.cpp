/*
 * Builds the picker queries for suppliers, persons and open requisition or borrow lines, each
 * matching the typed text as a contained fragment through bound parameters. Column aliases become
 * the picker's captions. openLineCells turns one open-line row into the cells of a line.
 */
#include "documents/PickerQueries.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "documents/EntryLines.h"

namespace {

// Appends the dialect's LIKE clause with one placeholder, so each use needs one pattern among the
// parameters.
QString like(const QString& column) {
    return column + Dialect::likeParameter();
}

} // namespace

namespace PickerQueries {

RowSet suppliers(Database& db, const QString& text) {
    const QString pattern = Dialect::contains(text);
    // Both placeholders get the same pattern, so a supplier matches on its spelling column or on
    // its name.
    return db.query(QStringLiteral("select ID as FindID, MName as 商家名称, MPhone as 电话号码, "
                                   "MProson as 联系人, MAddress as 地址, Remark as 备注 "
                                   "from UMerchant Where ") +
                        like(QStringLiteral("thePY")) + QStringLiteral(" OR ") +
                        like(QStringLiteral("MName")),
                    {pattern, pattern});
}

RowSet persons(Database& db, const QString& text) {
    const QString pattern = Dialect::contains(text);
    // Three placeholders take three copies of the pattern; the results are sorted by department,
    // then by name.
    return db.query(QStringLiteral("select theNum as 工号, DName as 部门名称, PName as 人员姓名, "
                                   "theJob as 职务 from SPerson Where ") +
                        like(QStringLiteral("PName")) + QStringLiteral(" OR ") +
                        like(QStringLiteral("thePY")) + QStringLiteral(" OR ") +
                        like(QStringLiteral("theNum")) + QStringLiteral(" order by DName,PName"),
                    {pattern, pattern, pattern});
}

RowSet openLines(Database& db, const QString& table, const QString& returner, const QString& text,
                 const QStringList& exclude) {
    // Any table other than borrowLines is read as requisition lines.
    const bool borrow = table == borrowLines;
    const QString header = borrow ? QStringLiteral("UOut_JC") : QStringLiteral("UOut_LY");
    const QString line = borrow ? borrowLines : requisitionLines;
    Params params;
    QString sql =
        QStringLiteral("select %1.theNum as 单号, %1.myDate as %3, "
                       "UArticle.theNum as 物品编码, AType as 物品分类, AName as 物品名称, "
                       "AStandard as 规格型号, AUnit as 单位, APrice as 单价, "
                       "theCount as %4, GHCount as 已归还数, SStorage.SName as 仓库名称, AID, "
                       "%2.SID as SID, theCount-GHCount as SYCount, %2.ID as ID "
                       "from %2 INNER JOIN %1 ON %2.theNum = %1.theNum "
                       "INNER JOIN UArticle ON UArticle.ID = %2.AID "
                       "INNER JOIN SStorage ON SStorage.ID = %2.SID ")
            .arg(header, line, borrow ? QStringLiteral("借用日期") : QStringLiteral("领用日期"),
                 borrow ? QStringLiteral("借用数量") : QStringLiteral("领用数量"));
    const QString pattern = Dialect::contains(text);
    // theLYPro = ? limits the rows to the given person, and theCount > GHCount keeps only lines
    // with something still outstanding.
    sql += QStringLiteral(" Where (") + like(QStringLiteral("AName")) + QStringLiteral(" OR ") +
           like(QStringLiteral("UArticle.thePY")) + QStringLiteral(" OR ") +
           like(QStringLiteral("UArticle.theNum")) +
           QStringLiteral(") AND theLYPro = ? AND theCount > GHCount");
    // The parameter order follows the placeholder order: three patterns, then the returner, then
    // any excluded IDs.
    params << pattern << pattern << pattern << returner;
    // Deleted headers and deleted lines are both left out.
    sql += QStringLiteral(" AND (%1.theDel=0) AND (%2.theDel=0)").arg(header, line);
    if (!exclude.isEmpty()) {
        // One placeholder per excluded item: IDs 7 and 9 give AID NOT IN (?,?).
        sql += QStringLiteral(" AND (AID NOT IN (%1))")
                   .arg(QStringList(exclude.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& id : exclude)
            params << id.toLongLong();
    }
    // Requisition rows also sort by item type before the name.
    sql += borrow ? QStringLiteral(" order by SStorage.SName,AName,AStandard,AUnit")
                  : QStringLiteral(" order by SStorage.SName,AType,AName,AStandard,AUnit");
    return db.query(sql, params);
}

QHash<int, QString> openLineCells(const RowSet& rows, int row, const QString& table) {
    const QString price = rows.text(row, QStringLiteral("单价"));
    // SYCount is what is still outstanding: 5 taken with 2 returned gives 3, which becomes the
    // count and, with the price, the amount.
    const QString still = rows.text(row, QStringLiteral("SYCount"));
    // Columns 9 to 13 carry the item ID, the outstanding count again, the warehouse ID, the source
    // line table and the ID of that line.
    return {{EntryLines::Code, rows.text(row, QStringLiteral("物品编码"))},
            {EntryLines::Name, rows.text(row, QStringLiteral("物品名称"))},
            {EntryLines::Spec, rows.text(row, QStringLiteral("规格型号"))},
            {EntryLines::Unit, rows.text(row, QStringLiteral("单位"))},
            {EntryLines::Price, price},
            {EntryLines::Count, still},
            // The amount of what is returned, as the key release would compute it.
            {EntryLines::Amount, EntryLines::amount(price, still)},
            {9, rows.text(row, QStringLiteral("AID"))},
            {10, still},
            {11, rows.text(row, QStringLiteral("SID"))},
            {12, table},
            {13, rows.text(row, QStringLiteral("ID"))}};
}

} // namespace PickerQueries
