#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// The database of a large organisation after ten years of work, made from
// a seed: the same seed, scale and end date give the same file.  At scale 1:
// 20,000 items in 200 categories, 10 warehouses, 500 persons in 30
// departments, 300 suppliers and about 60,000 documents of the nine kinds
// with 1,000,000 lines, stock and ledger exactly as the document saves leave
// them.  Smaller scales shrink the counts (never below a handful of each).
namespace LargeDataset {

struct Options {
    QString dataDir;  // the data folder; Data/db.edb is created in it
    QString key;      // the database key
    double scale = 1.0;
    quint64 seed = 1;
    QDate end = QDate(2026, 6, 30); // the last day of the ten years
    // Called now and then with the documents written so far and the total.
    std::function<void(qint64 done, qint64 total)> progress;
};

struct Summary {
    qint64 items = 0;
    qint64 documents = 0;
    qint64 lines = 0;
    qint64 ledgerRows = 0;
    qint64 stockRows = 0;
};

// Creates dataDir/Data/db.edb (which must not exist yet) through the
// program's own schema and writes the dataset into it.  The file appears
// only when it is complete.  Throws DatabaseError.
Summary generate(const Options& options);

// Every way in which stock, ledger and documents disagree, as readable
// lines; empty when the database is consistent:
//  - stock equals the sum of the ledger for every item and warehouse, and
//    the last ledger row's stock figure equals the stock;
//  - no stock is negative;
//  - a borrow or requisition line's returned quantity equals the sum of the
//    return-in lines that name it, and never exceeds the line's quantity;
//  - every valid line belongs to a valid document of its kind.
QStringList checkConsistency(Database& db);

} // namespace LargeDataset
