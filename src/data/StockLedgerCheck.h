#pragma once

#include <QList>
#include <QStringList>

class Database;

// One item in one warehouse whose stock row and ledger tell different
// stories.
struct StockDisagreement {
    qint64 aid = 0;
    qint64 sid = 0;
    double stock = 0;           // UWare.WCount (summed if the pair has several rows)
    int stockRows = 0;          // how many UWare rows the pair has
    double ledgerSum = 0;       // sum of theIn - theOut over UWList
    bool hasLedger = false;     // whether UWList has rows for the pair
    double lastLedgerStock = 0; // KCCount of the pair's newest ledger row
};

// The promise every stock movement keeps: for each item and warehouse the
// stock on hand equals the sum of the ledger, and the newest ledger row's
// stock figure is the stock on hand.  A pair without ledger rows must have
// no stock; a pair without a stock row must have a ledger summing to zero.
namespace StockLedgerCheck {
// The pairs that break it, ordered by item then warehouse; empty when all is well.
QList<StockDisagreement> run(Database& db);
// Undeleted document lines whose quantity is not above zero (no document
// may book such a line, no correction leave one): one text per line,
// naming the document and the line; empty when all is well.
QStringList lineProblems(Database& db);
} // namespace StockLedgerCheck
