/*
 * Checks and writes return-in lines against the borrow or requisition lines they give back.
 * checkHeader resets the running totals. checkLine adds each line to the total for its source line
 * and compares that total with what is still out, read under a row lock. writeLine then raises the
 * source line's GHCount, adds stock to the line's own warehouse, writes a UIn_GH_Bill row linked
 * to the source and posts a ledger-in row.
 */
#include "documents/ReturnInPlan.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/NumberText.h"
#include "data/TfrmDM.h"
#include "documents/PickerQueries.h"

namespace {

// The returned line's table, only ever one of the two line tables a return
// takes back from.
QString returnedTable(const SaveLine& line) {
    // Any other value yields an empty string, which checkLine treats as nothing still out.
    const QString table = line.cell(ReturnInPlan::tableColumn);
    return table == PickerQueries::borrowLines || table == PickerQueries::requisitionLines
               ? table
               : QString();
}

} // namespace

ReturnInPlan::ReturnInPlan() : StockDocumentPlan(EntryKind::of(QStringLiteral("gh"))) {}

Refusal ReturnInPlan::checkHeader() {
    // The totals must start empty for each save, or the counts of a refused attempt would add into
    // the next one.
    returning_.clear();
    return StockDocumentPlan::checkHeader();
}

Refusal ReturnInPlan::checkLine(Database& db, const SaveLine& line) {
    const QString table = returnedTable(line);
    // Keyed by table and line ID, so grid lines returning the same source line add up. Example:
    // returning 3 and then 4 of a line with 6 still out refuses the second line, since 7 > 6.
    double& returning = returning_[table + QLatin1Char(' ') + line.cell(lineColumn)];
    returning += line.count;
    double stillOut = 0;
    // An unknown table, or a source line that is missing or deleted, leaves stillOut at 0, so any
    // count above 0 is refused.
    if (!table.isEmpty()) {
        // Locked on the server until the save commits: two returns of the
        // same line never both see it still out.
        const RowSet rows = db.query(
            QStringLiteral("select theCount - GHCount as SYCount from %1 where ID=? AND theDel=0")
                    .arg(table) +
                Dialect::lockRows(),
            {line.cell(lineColumn).toLongLong()});
        if (!rows.isEmpty())
            stillOut = rows.number(0, QStringLiteral("SYCount"));
    }
    // Both sides are rounded to four places, so floating-point residue cannot refuse a return of
    // exactly what is out.
    if (NumberText::round4(returning) > NumberText::round4(stillOut))
        return Refusal{line.code() + QLatin1Char(' ') + line.name() +
                           QStringLiteral(" 的归还数大于借用数！"),
                       QString()};
    return {};
}

void ReturnInPlan::writeLine(Database& db, const QString& number, int n, const SaveLine& line) {
    const QString table = returnedTable(line); // checked in checkLine
    const qint64 returned = line.cell(lineColumn).toLongLong();
    const qint64 aid = line.cell(EntryKind::of(QStringLiteral("gh")).itemColumn).toLongLong();
    const qint64 sid = line.cell(warehouseColumn).toLongLong();
    db.exec(QStringLiteral("Update %1 Set GHCount=GHCount+? where ID=?").arg(table),
            {line.count, returned});
    DM().SaveWare(aid, line.count, sid);
    db.exec(QStringLiteral("insert into UIn_GH_Bill(theNum,AID,SID,theCount,Remark,"
                           "myID,theDel,JYID,JYT) Values(?,?,?,?,?,?,0,?,?)"),
            {number, aid, sid, line.count, line.cell(EntryLines::Remark), n, returned, table});
    DM().mySaveUWList(EntryKind::of(QStringLiteral("gh")).document->ledgerIn, number, sid, aid,
                      line.count, 0);
}
