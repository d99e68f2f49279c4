#include "catalogue/AccessoryService.h"

#include "data/Database.h"

RowSet AccessoryService::list(qint64 aid) {
    return db_.query(QStringLiteral("SELECT theName AS 附件名称, theCount AS 数量, "
                                    "Remark AS 备注, ID, AID FROM UAccessory "
                                    "WHERE AID = ? ORDER BY ID"),
                     {aid});
}

Refusal AccessoryService::check(const QString& name, const QString& count) {
    if (name.isEmpty())
        return {QStringLiteral("附件名称 不能为空！"), QStringLiteral("theName")};
    if (count.isEmpty())
        return {QStringLiteral("数量 不能为空！"), QStringLiteral("theCount")};
    return {};
}

void AccessoryService::recount(qint64 aid) {
    // Summed rather than adjusted, so an item created without a count (NULL)
    // or one that drifted is right again after the change.
    db_.exec(QStringLiteral("UPDATE UArticle SET FJCount = (SELECT COALESCE(SUM(theCount), 0) "
                            "FROM UAccessory WHERE AID = ?) WHERE ID = ?"),
             {aid, aid});
}

void AccessoryService::add(qint64 aid, const QString& name, const QString& count,
                           const QString& remark) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("INSERT INTO UAccessory (AID, theName, theCount, Remark) "
                            "VALUES (?, ?, ?, ?)"),
             {aid, name, count.toInt(), remark});
    recount(aid);
    tx.commit();
}

void AccessoryService::remove(qint64 aid, qint64 accessoryId) {
    Transaction tx(db_);
    db_.exec(QStringLiteral("DELETE FROM UAccessory WHERE ID = ?"), {accessoryId});
    recount(aid);
    tx.commit();
}
