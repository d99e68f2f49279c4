#include "documents/TransferPlan.h"

#include "data/Database.h"
#include "data/TfrmDM.h"

TransferPlan::TransferPlan() : StockDocumentPlan(EntryKind::of(QStringLiteral("db"))) {}

Refusal TransferPlan::checkHeader() {
    if (warehouseId.isEmpty())
        return Refusal{QStringLiteral("调拨仓库 不能为空！请选择 调拨仓库！"),
                       QStringLiteral("warehouse")};
    if (destinationId.isEmpty())
        return Refusal{QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"),
                       QStringLiteral("destination")};
    if (destinationId == warehouseId)
        return Refusal{QStringLiteral("调拨仓库 不能和 入库仓库 相同！"),
                       QStringLiteral("warehouse")};
    if (handler.trimmed().isEmpty())
        return Refusal{QStringLiteral("经办人 不能为空！请选择 经办人！"),
                       QStringLiteral("handler")};
    return {};
}

void TransferPlan::writeLine(Database& db, const QString& number, int n, const SaveLine& line) {
    const DocumentKind& doc = *EntryKind::of(QStringLiteral("db")).document;
    const qint64 aid = line.cell(EntryKind::of(QStringLiteral("db")).itemColumn).toLongLong();
    const qint64 source = warehouseId.toLongLong();
    const qint64 destination = destinationId.toLongLong();
    DM().SaveWare(aid, -line.count, source);
    DM().mySaveUWList(doc.ledgerOut, number, source, aid, 0, line.count);
    DM().SaveWare(aid, line.count, destination);
    DM().mySaveUWList(doc.ledgerIn, number, destination, aid, line.count, 0);
    db.exec(QStringLiteral("insert into UDB_Bill(theNum,AID,theCount,thePrice,Remark,"
                           "myID,DBID,RKID,theDel) Values(?,?,?,?,?,?,?,?,0)"),
            {number, aid, line.count, line.price, line.cell(EntryLines::Remark), n, source,
             destination});
}
