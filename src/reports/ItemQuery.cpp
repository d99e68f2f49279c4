/*
 * Builds the item list query: condition turns each filled filter into a SQL piece with bound
 * values, spec gives the fixed select, from, where and order, listSql appends the condition after
 * the fixed where, and list runs that statement with the condition's parameters.
 */
#include "reports/ItemQuery.h"

#include "data/Database.h"
#include "data/Dialect.h"

namespace ItemQuery {

SqlCondition condition(const Filters& f) {
    SqlCondition c;
    // Typed text is matched as it stands: its own % and _ are no wildcards.
    const auto like = [](const QString& text) { return QVariant(Dialect::contains(text)); };
    // The category is compared whole; every other input is wrapped by Dialect::contains and
    // matches anywhere in its column.
    if (!f.type.isEmpty())
        c.add(QStringLiteral(" AND (AType = ?)"), {f.type});
    // One name input fills two parameters, the text for AName and its upper-case form for thePY,
    // so typing "ab" also finds the pinyin code "AB".
    if (!f.name.isEmpty())
        // Pinyin codes are stored upper-case.
        c.add(QStringLiteral(" AND ((AName") + Dialect::likeParameter() +
                  QStringLiteral(") OR (thePY") + Dialect::likeParameter() + QStringLiteral("))"),
              {like(f.name), like(f.name.toUpper())});
    if (!f.standard.isEmpty())
        c.add(QStringLiteral(" AND (AStandard") + Dialect::likeParameter() + QStringLiteral(")"),
              {like(f.standard)});
    if (!f.remark.isEmpty())
        c.add(QStringLiteral(" AND (Remark") + Dialect::likeParameter() + QStringLiteral(")"),
              {like(f.remark)});
    if (!f.code.isEmpty())
        c.add(QStringLiteral(" AND (theNum") + Dialect::likeParameter() + QStringLiteral(")"),
              {like(f.code)});
    return c;
}

ListSpec spec() {
    ListSpec s;
    s.select = QStringLiteral("select theNum as 物品编码, AType as 物品分类, "
                              "AName as 物品名称, AStandard as 规格型号, "
                              "AUnit as 单位, APrice as 单价, "
                              "FJCount as 附件数量, Remark as 备注, ID ");
    s.from = QStringLiteral("from UArticle ");
    s.where = QStringLiteral("Where (ID>0) ");
    // ID last: items of one name keep one order from page to page.
    s.orderBy = QStringLiteral("order by AType, AName, ID");
    return s;
}

QString listSql(const SqlCondition& condition) {
    const ListSpec s = spec();
    // Each condition piece starts with " AND", which is why it follows the shared "Where (ID>0) "
    // rather than opening the where.
    return s.select + s.from + s.where + condition.text + QLatin1Char(' ') + s.orderBy;
}

RowSet list(Database& db, const SqlCondition& condition) {
    return db.query(listSql(condition), condition.params);
}

} // namespace ItemQuery
