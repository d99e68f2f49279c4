#pragma once

#include "data/SqlCondition.h"
#include "widgets/ListQuery.h"

#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The statements of the stock list: one row per stock record (an item in a
// warehouse) with the item's data, the quantity on hand and its value.
namespace StockList {

// The state of the quantity chosen by the radio buttons.
enum class QuantityState { None, Positive, Zero, Negative, All, BelowMinimum, AboveMaximum };

// The radio buttons' captions, in the order of QuantityState from Positive.
QString stateCaption(QuantityState state);
// The state of a caption ("低于最低库存"), None for any other text.
QuantityState stateOf(const QString& caption);
// The condition piece of a state (empty for None and All).
QString stateCondition(QuantityState state);

// The list over the user's warehouses (all of them when the user has none),
// with its totals 库存数量 and 库存金额.
ListSpec spec();

// "记录数：n", "库存数量：q", "库存金额：1,234.50" from the totals.
QStringList statusTexts(int count, const RowSet& totals);

// A condition for the picture list (on UArticle.ID) that keeps the items of
// the stock records the list shows under condition.
SqlCondition itemCondition(const ListSpec& spec, const SqlCondition& condition);

// Deletes the stock records, in one transaction.  No ledger row is written.
void deleteStock(Database& db, const QList<qint64>& ids);

} // namespace StockList
