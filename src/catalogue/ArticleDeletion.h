#pragma once

#include <QList>
#include <QString>

class Database;

// Whether an item may be deleted, and its deletion: one rule for 物品管理
// and 物品查询.  An item is held by stock on hand in any warehouse, by a
// loan not fully returned, or by a valid line of any document; deleting it
// would leave stock, loans or documents pointing at nothing.  A held item
// stays, and the refusal names what holds it.
namespace ArticleDeletion {

// Why the item may not be deleted ("<name> 有库存，不能删除！", ...), or
// empty when nothing holds it.
QString refusal(Database& db, qint64 id, const QString& name);

// Deletes the items and their (empty) stock rows in one transaction.  Each
// item is checked inside it; when any is held, nothing is deleted and the
// refusals are returned, one a line.  Empty when the items are gone.
QString remove(Database& db, const QList<qint64>& ids);

} // namespace ArticleDeletion
