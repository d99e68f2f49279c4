#pragma once

#include "platform/sheet/SheetRow.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// What one master-data import reads and shows: the sheet's headers (all of
// them required, in any order), the window's hint and column widths, and
// the closing message.
struct ImportKind {
    enum Id { Items, Persons, Suppliers };
    Id id = Items;
    QString caption;
    QString hint;
    QStringList headers;
    QList<int> widths;
    QSize size;
    QString doneText; // "%1" is the number of records created

    static const ImportKind& of(Id id);
};

// A data row that was not imported, and why.
struct ImportRefusal {
    qint64 line = 0; // sheet row, 1 being the header row
    QString reason;
};

struct ImportResult {
    int imported = 0; // records created
    int existing = 0; // rows whose record was there already (left untouched)
    int booked = 0;   // item rows whose quantity went into stock
    QList<ImportRefusal> refused;
    bool cancelled = false; // nothing was written

    // What the user is told at the end: the kind's closing message, then
    // what was left alone and the refused rows with their reasons (the
    // first twenty; the rest are counted).
    QString summary(const ImportKind& kind) const;
};

// Imports items, persons or suppliers from read sheet rows.  Everything runs
// in one transaction: a cancel or an engine failure leaves the database as
// it was.  Records that exist already are counted and left as they are;
// rows that cannot be imported are listed with their reasons.  Every value
// is bound.
//
//   SheetImport import(db, ImportKind::of(ImportKind::Items));
//   import.setStockWarehouse(sid); // optional: book each row's quantity
//   ImportResult r = import.run(rows, [&](int done, int total) { ...; return !cancelled; });
class SheetImport {
public:
    // Called now and then with the rows done so far; returning false cancels.
    using Progress = std::function<bool(int done, int total)>;

    SheetImport(Database& db, const ImportKind& kind) : db_(db), kind_(kind) {}

    // Item import only: the warehouse each row's 库存数量 is booked into,
    // with a ledger row "物品导入" as a document would write; 0 books nothing.
    void setStockWarehouse(qint64 sid) { warehouse_ = sid; }

    // Throws DatabaseError (after rolling back) when the engine fails.
    ImportResult run(const QList<SheetRow>& rows, const Progress& progress = {});

private:
    class Run;
    Database& db_;
    const ImportKind& kind_;
    qint64 warehouse_ = 0;
};
