/*
 * Empties named groups of tables. groups() builds its fixed caption-to-tables list once, as a
 * function-local static. clear() first turns every caption into a group, throwing on the first
 * unknown one. It then deletes each group's tables inside one Transaction. When the 库存 group is
 * among them, it also removes SLW grant rows and nulls SMRX.theCK, and only then commits.
 */
#include "data/DataClearing.h"

#include "data/Database.h"
#include "data/DatabaseError.h"

const QList<DataClearing::Group>& DataClearing::groups() {
    static const QList<Group> list = {
        {QStringLiteral("申请单"), {QStringLiteral("USQ"), QStringLiteral("USQ_Bill")}},
        {QStringLiteral("采购单"), {QStringLiteral("UIn_CG"), QStringLiteral("UIn_CG_Bill")}},
        {QStringLiteral("退货单"), {QStringLiteral("UOut_TH"), QStringLiteral("UOut_TH_Bill")}},
        {QStringLiteral("领用单"), {QStringLiteral("UOut_LY"), QStringLiteral("UOut_LY_Bill")}},
        {QStringLiteral("借用单"), {QStringLiteral("UOut_JC"), QStringLiteral("UOut_JC_Bill")}},
        {QStringLiteral("归还单"), {QStringLiteral("UIn_GH"), QStringLiteral("UIn_GH_Bill")}},
        {QStringLiteral("调拨单"), {QStringLiteral("UDB"), QStringLiteral("UDB_Bill")}},
        {QStringLiteral("报损单"), {QStringLiteral("UOut_BS"), QStringLiteral("UOut_BS_Bill")}},
        {QStringLiteral("报溢单"), {QStringLiteral("UIn_BY"), QStringLiteral("UIn_BY_Bill")}},
        {QStringLiteral("库存"),
         {QStringLiteral("SStorage"), QStringLiteral("UWare"), QStringLiteral("UWList")}},
        {QStringLiteral("物品"),
         {QStringLiteral("UAType"), QStringLiteral("UArticle"), QStringLiteral("UAFiles")}},
        {QStringLiteral("供应商"), {QStringLiteral("UMerchant")}},
        {QStringLiteral("人员"), {QStringLiteral("SDepartment"), QStringLiteral("SPerson")}},
    };
    return list;
}

void DataClearing::clear(Database& db, const QStringList& captions) {
    QList<const Group*> chosen;
    for (const QString& caption : captions) {
        const Group* found = nullptr;
        // The loop has no break, so when captions repeat the last match wins; the captions in the
        // list are distinct. A caption passed twice is cleared twice, which deletes nothing more.
        for (const Group& g : groups())
            if (g.caption == caption)
                found = &g;
        // The check runs before the Transaction is opened, so an unknown caption leaves every
        // table untouched.
        if (!found)
            throw DatabaseError(QStringLiteral("没有名为 %1 的数据可以清空。").arg(caption));
        chosen << found;
    }
    // If any DELETE throws, the Transaction destructor rolls back because commit() was never
    // reached, undoing the groups already emptied.
    Transaction t(db);
    for (const Group* g : chosen) {
        // Table names come from the fixed list above.
        for (const QString& table : g->tables)
            db.exec(QStringLiteral("DELETE FROM ") + table);
        if (g->caption == QStringLiteral("库存")) {
            // Grants of the warehouses gone go with them.  A restricted user
            // stays restricted (SUser.StorageGrants): to no warehouse until
            // granted new ones, never to every one.
            db.exec(QStringLiteral("DELETE FROM SLW WHERE (SID IS NULL) OR "
                                   "(SID NOT IN (SELECT ID FROM SStorage))"));
            // With no warehouse left, every SMRX row's theCK would name a missing warehouse.
            db.exec(QStringLiteral("UPDATE SMRX SET theCK = NULL"));
        }
    }
    // Nothing is kept until this point; a failure here is thrown and no group is emptied.
    t.commit();
}
