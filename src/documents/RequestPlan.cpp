/*
 * Writes each request line as a USQ_Bill row whose theCG, theLY and theJY counters start at 0.
 * Documents made later from the request raise these counters. No stock change and no ledger row
 * are written.
 */
#include "documents/RequestPlan.h"

#include "data/Database.h"

RequestPlan::RequestPlan() : StockDocumentPlan(EntryKind::of(QStringLiteral("sq"))) {}

void RequestPlan::writeLine(Database& db, const QString& number, int n, const SaveLine& line) {
    db.exec(QStringLiteral("insert into USQ_Bill(theNum,AID,APrice,theCount,Remark,"
                           "myID,theDel,theCG,theLY,theJY) Values(?,?,?,?,?,?,0,0,0,0)"),
            {number, line.cell(EntryKind::of(QStringLiteral("sq")).itemColumn).toLongLong(),
             line.price, line.count, line.cell(EntryLines::Remark), n});
}
