#include "reports/ItemQuery.h"

#include "data/Database.h"

namespace ItemQuery {

SqlCondition condition(const Filters& f) {
    SqlCondition c;
    const auto like = [](const QString& text) {
        return QVariant(QLatin1Char('%') + text + QLatin1Char('%'));
    };
    if (!f.type.isEmpty())
        c.add(QStringLiteral(" AND (AType = ?)"), {f.type});
    if (!f.name.isEmpty())
        c.add(QStringLiteral(" AND ((AName like ?) OR (thePY like ?))"),
              {like(f.name), like(f.name)});
    if (!f.standard.isEmpty())
        c.add(QStringLiteral(" AND (AStandard like ?)"), {like(f.standard)});
    if (!f.remark.isEmpty())
        c.add(QStringLiteral(" AND (Remark like ?)"), {like(f.remark)});
    if (!f.code.isEmpty())
        c.add(QStringLiteral(" AND (theNum like ?)"), {like(f.code)});
    return c;
}

RowSet list(Database& db, const SqlCondition& condition) {
    return db.query(QStringLiteral("select theNum as 物品编码, AType as 物品分类, "
                                   "AName as 物品名称, AStandard as 规格型号, "
                                   "AUnit as 单位, APrice as 单价, "
                                   "FJCount as 附件数量, Remark as 备注, ID "
                                   "from UArticle Where (ID>0)") +
                        condition.text + QStringLiteral(" order by AType, AName"),
                    condition.params);
}

void deleteItems(Database& db, const QList<qint64>& ids) {
    Transaction t(db);
    for (qint64 id : ids) {
        db.exec(QStringLiteral("Delete from UWare Where AID = ?"), {id});
        db.exec(QStringLiteral("Delete From UArticle Where ID = ?"), {id});
    }
    t.commit();
}

} // namespace ItemQuery
