/*
 * Builds the stock list's statement pieces with the user's warehouse condition, maps the quantity
 * radios' captions to states and their condition pieces, formats the status strip from the totals,
 * turns the list's condition into one on item IDs for the picture list, and deletes stock records
 * in one transaction.
 */
#include "reports/StockList.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"

namespace StockList {

namespace {
// The order follows QuantityState from Positive, so a state's index is its value minus Positive's.
const char* const captions[] = {"正库存", "零库存",       "负库存",
                                "全部",   "低于最低库存", "高于最高库存"};
} // namespace

QString stateCaption(QuantityState state) {
    // BelowMinimum is 5 and Positive 1, giving index 4, "低于最低库存"; None gives -1 and so an empty
    // caption.
    const int i = int(state) - int(QuantityState::Positive);
    return i >= 0 && i < 6 ? QString::fromUtf8(captions[i]) : QString();
}

QuantityState stateOf(const QString& caption) {
    for (int i = 0; i < 6; ++i)
        if (caption == QString::fromUtf8(captions[i]))
            return QuantityState(i + int(QuantityState::Positive));
    return QuantityState::None;
}

QString stateCondition(QuantityState state) {
    switch (state) {
    case QuantityState::Positive:
        return QStringLiteral("AND (WCount > 0) ");
    case QuantityState::Zero:
        return QStringLiteral("AND (WCount = 0) ");
    case QuantityState::Negative:
        return QStringLiteral("AND (WCount < 0) ");
    // The minimum and maximum tests apply only to items whose theYJ is '是'.
    case QuantityState::BelowMinimum:
        return QStringLiteral("AND (WCount < YJMin) AND (theYJ = '是') ");
    case QuantityState::AboveMaximum:
        return QStringLiteral("AND (WCount > YJMax) AND (theYJ = '是') ");
    default:
        return QString();
    }
}

ListSpec spec() {
    ListSpec s;
    s.select = QStringLiteral("select UWare.ID as ID,SName as 仓库名称,"
                              "theNum as 物品编码,AType as 物品分类,"
                              "AName as 物品名称,AStandard as 规格型号,"
                              "AUnit as 单位,"
                              "APrice as 单价,WCount as 库存数量,"
                              "WCount*APrice as 库存金额,"
                              "UArticle.Remark as 备注,"
                              "AID,SID ");
    s.from = QStringLiteral("from (UWare INNER JOIN SStorage ON UWare.SID = SStorage.ID) "
                            "INNER JOIN UArticle ON UWare.AID = UArticle.ID ");
    s.where = QStringLiteral("WHERE (UWare.ID > 0) ");
    s.where +=
        LoginContext::current().storageCondition(QStringLiteral("UWare.SID"), s.whereParams);
    // The engine pages the list: the stock record's key keeps the order whole.
    s.orderBy = QStringLiteral("ORDER BY UWare.ID");
    s.totals = QStringLiteral("sum(WCount) as 库存数量,sum(WCount*APrice) as 库存金额");
    s.summedColumns = {QStringLiteral("库存数量"), QStringLiteral("库存金额")};
    return s;
}

QStringList statusTexts(int count, const RowSet& totals) {
    // With no totals row the quantity shows 0 and the amount 0; an empty quantity text also shows
    // as 0.
    const bool any = totals.count() > 0;
    const QString quantity = any ? totals.text(0, "库存数量") : QString();
    const double amount = any ? totals.number(0, "库存金额") : 0.0;
    return {QStringLiteral("记录数：%1").arg(count),
            QStringLiteral("库存数量：") + (quantity.isEmpty() ? QStringLiteral("0") : quantity),
            QStringLiteral("库存金额：") + NumberText::money(amount)};
}

SqlCondition itemCondition(const ListSpec& spec, const SqlCondition& condition) {
    SqlCondition c;
    // The sub-select repeats the list's from and where with the extra condition, so the parameters
    // follow in the same order: the list's first, then the condition's.
    c.add(QStringLiteral(" AND (ID IN (SELECT UWare.AID ") + spec.from + spec.where +
              condition.text + QStringLiteral("))"),
          spec.whereParams + condition.params);
    return c;
}

void deleteStock(Database& db, const QList<qint64>& ids) {
    // The records are deleted one statement each, committed together only after every delete.
    Transaction t(db);
    for (qint64 id : ids)
        db.exec(QStringLiteral("Delete From UWare Where ID = ?"), {id});
    t.commit();
}

} // namespace StockList
