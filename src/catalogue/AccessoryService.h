#pragma once

#include "catalogue/Refusal.h"
#include "data/RowSet.h"

class Database;

// An item's accessories (UAccessory).  The item's FJCount is kept equal to
// the sum of its accessories' counts: every change writes the accessory and
// the count in one transaction.
class AccessoryService {
public:
    explicit AccessoryService(Database& db) : db_(db) {}

    // Columns 附件名称, 数量, 备注, ID, AID.
    RowSet list(qint64 aid);
    static Refusal check(const QString& name, const QString& count);
    void add(qint64 aid, const QString& name, const QString& count, const QString& remark);
    void remove(qint64 aid, qint64 accessoryId);

private:
    void recount(qint64 aid);

    Database& db_;
};
