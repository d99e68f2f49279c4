/*
 * The generic save for one-warehouse stock documents, driven by the kind's DocumentKind. The
 * window fills required, headerValues and the other public values. checkHeader refuses the first
 * empty required box. writeHeader builds the header insert from six fixed columns plus the kind's
 * own. writeLine changes stock, writes the line, posts one ledger row and raises a linked request
 * counter.
 */
#include "documents/StockDocumentPlan.h"

#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"

#include <cmath>

Refusal StockDocumentPlan::checkHeader() {
    for (const Required& r : required)
        if (r.value.trimmed().isEmpty())
            return Refusal{r.message, r.field};
    return {};
}

QString StockDocumentPlan::stockWarehouse() const {
    // Only an Out kind names its warehouse here; any other kind returns an empty string.
    return kind_.document->stock == StockEffect::Out ? warehouseId : QString();
}

void StockDocumentPlan::writeHeader(Database& db, const QString& number) {
    const LoginContext& ctx = LoginContext::current();
    QStringList columns = {"theNum", "theUser", "myDate", "Remark", "theDate", "theDel"};
    Params params = {number, ctx.UserName, documentDate, remark, ctx.WorkDate, 0};
    for (const auto& v : headerValues) {
        columns << v.first;
        params << v.second;
    }
    // Rights go by the warehouse's key; the name is kept for display.
    if (kind_.document->headerWarehouseNames.contains(QLatin1String("SName")) &&
        !columns.contains(QLatin1String("SID"))) {
        columns << QStringLiteral("SID");
        params << warehouseId.toLongLong();
    }
    // The placeholders match the columns one to one: six fixed columns plus three header values
    // give nine question marks.
    db.exec(QStringLiteral("insert into %1(%2) Values(%3)")
                .arg(kind_.document->header, columns.join(QLatin1Char(',')),
                     QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            params);
}

void StockDocumentPlan::writeLine(Database& db, const QString& number, int n,
                                  const SaveLine& line) {
    const DocumentKind& doc = *kind_.document;
    const qint64 aid = line.cell(kind_.itemColumn).toLongLong();
    const qint64 sid = warehouseId.toLongLong();
    const bool out = doc.stock == StockEffect::Out;
    // An Out kind subtracts the count and any other kind adds it; a count of 5 on an Out kind
    // changes stock by -5.
    DM().SaveWare(aid, out ? -line.count : line.count, sid);
    QString columns =
        QStringLiteral("theNum,AID,SID,theCount,Remark,myID,%1,theDel").arg(doc.linePrice);
    // The price sits seventh here, matching the kind's price column, which is seventh in columns.
    Params params = {number, aid, sid, line.count, line.cell(EntryLines::Remark), n, line.price, 0};
    if (kind_.daysColumn >= 0) {
        // The save has checked the cell is a number; an empty one is 0 days.
        double days = 0;
        // The days value is rounded to the nearest whole number, halves away from zero, so 2.5 is
        // stored as 3.
        DocumentSave::parseNumber(line.cell(kind_.daysColumn), days);
        columns += QStringLiteral(",theGH");
        params << qint64(std::llround(days));
    }
    db.exec(QStringLiteral("insert into %1(%2) Values(%3)")
                .arg(doc.lines(), columns,
                     QStringList(params.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            params);
    // The count goes into the ledger's out position for an Out kind and into its in position
    // otherwise.
    if (out)
        DM().mySaveUWList(doc.ledgerOut, number, sid, aid, 0, line.count);
    else
        DM().mySaveUWList(doc.ledgerIn, number, sid, aid, line.count, 0);
    const QString request =
        kind_.requestColumn >= 0 ? line.cell(kind_.requestColumn).trimmed() : QString();
    // Both conditions must hold: the window set requestLink for this kind, and the line carries a
    // request ID.
    if (!requestLink.isEmpty() && !request.isEmpty())
        db.exec(QStringLiteral("UPDATE USQ_Bill SET %1 = %1 + ? WHERE (ID = ?)").arg(requestLink),
                {line.count, request.toLongLong()});
}
