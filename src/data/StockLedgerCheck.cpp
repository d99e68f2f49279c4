/*
 * Compares each item-and-warehouse pair's stock rows in UWare with its ledger in UWList, and lists
 * undeleted document lines whose quantity is missing or not above zero. run merges the results of
 * two grouped queries into one map keyed by (AID, SID), then keeps the pairs that fail the check;
 * lineProblems runs one query for every document kind.
 */
#include "data/StockLedgerCheck.h"

#include "data/Database.h"
#include "data/DocumentKind.h"
#include "data/NumberText.h"

#include <QMap>
#include <QPair>
#include <cmath>

namespace {
// Quantities are REAL; sums of many rows drift in the last places.
bool same(double a, double b) {
    // The tolerance grows with the larger magnitude and never falls below 1e-6: 1000 and 1000.0005
    // differ by 0.0005, within 0.001, so they count as the same.
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}
} // namespace

QList<StockDisagreement> StockLedgerCheck::run(Database& db) {
    // A QMap keeps the pairs ordered by item, then warehouse. A pair found by only one of the two
    // queries keeps the other side's defaults: stock 0, no stock rows, or no ledger.
    QMap<QPair<qint64, qint64>, StockDisagreement> pairs;
    const RowSet stock =
        db.query(QStringLiteral("SELECT AID, SID, SUM(COALESCE(WCount, 0)) AS stock, COUNT(*) AS n "
                                "FROM UWare GROUP BY AID, SID"));
    for (int r = 0; r < stock.count(); ++r) {
        StockDisagreement& d = pairs[{stock.integer(r, "AID"), stock.integer(r, "SID")}];
        d.aid = stock.integer(r, "AID");
        d.sid = stock.integer(r, "SID");
        d.stock = stock.number(r, "stock");
        d.stockRows = int(stock.integer(r, "n"));
    }
    // The newest row of a pair is the one written last: the highest ID.
    const RowSet ledger = db.query(
        QStringLiteral("SELECT g.AID, g.SID, g.total, w.KCCount FROM "
                       "(SELECT AID, SID, SUM(COALESCE(theIn, 0) - COALESCE(theOut, 0)) AS total, "
                       "MAX(ID) AS lastId FROM UWList GROUP BY AID, SID) g "
                       "JOIN UWList w ON w.ID = g.lastId"));
    for (int r = 0; r < ledger.count(); ++r) {
        StockDisagreement& d = pairs[{ledger.integer(r, "AID"), ledger.integer(r, "SID")}];
        d.aid = ledger.integer(r, "AID");
        d.sid = ledger.integer(r, "SID");
        d.hasLedger = true;
        d.ledgerSum = ledger.number(r, "total");
        d.lastLedgerStock = ledger.number(r, "KCCount");
    }
    QList<StockDisagreement> out;
    for (const StockDisagreement& d : pairs) {
        // With no ledger, the stock is compared with ledgerSum 0. With no stock row, the stock is
        // 0, so both the ledger sum and the last KCCount must be 0.
        const bool ok = d.stockRows <= 1 && same(d.stock, d.ledgerSum) &&
                        (!d.hasLedger || same(d.lastLedgerStock, d.stock));
        if (!ok)
            out.append(d);
    }
    return out;
}

QStringList StockLedgerCheck::lineProblems(Database& db) {
    QStringList out;
    for (const DocumentKind& k : DocumentKind::all()) {
        const RowSet bad = db.query(
            QStringLiteral("SELECT ID, theNum, theCount FROM %1 WHERE theDel=0 "
                           "AND (theCount IS NULL OR theCount <= 0) ORDER BY ID")
                .arg(k.lines()));
        for (int r = 0; r < bad.count(); ++r)
            out << QStringLiteral("%1 %2 的明细（ID %3）数量为 %4，不大于 0")
                       .arg(k.caption, bad.text(r, "theNum"), bad.text(r, "ID"),
                            bad.isNull(r, bad.columnIndex(QStringLiteral("theCount")))
                                ? QStringLiteral("空")
                                : NumberText::plain(bad.number(r, "theCount")));
    }
    return out;
}
