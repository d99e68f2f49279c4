#pragma once

#include "catalogue/Refusal.h"
#include "documents/EntryLines.h"

#include <QString>
#include <QStringList>

class Database;

// One line of the document as the save writes it: the grid line it came
// from, its cells, and its price and count as numbers.
struct SaveLine {
    int row = 0;
    QStringList cells;
    double price = 0;
    double count = 0;

    QString cell(int column) const { return cells.value(column); }
    QString code() const { return cell(EntryLines::Code); }
    QString name() const { return cell(EntryLines::Name); }
};

// What one kind adds to the shared save: its header checks, which warehouse
// its stock check reads, and its statements.  The window fills the plan's
// values from its boxes before each save.
class SavePlan {
public:
    virtual ~SavePlan() = default;
    // The header checks in the kind's order; the first failing one.
    virtual Refusal checkHeader() = 0;
    // Whether a grid line is a line of the document: by default, a line
    // with an item.
    virtual bool isDocumentLine(const EntryLines& lines, int row) const {
        return lines.hasItem(row);
    }
    // A kind's checks of the lines' cells, each over all lines, before
    // anything is read or written; sets row to the failing line.
    virtual Refusal checkLineCells(const QList<SaveLine>& lines, int& row) {
        Q_UNUSED(lines);
        Q_UNUSED(row);
        return {};
    }
    // The warehouse whose stock the lines may not exceed; empty: no check.
    virtual QString stockWarehouse() const { return QString(); }
    // A kind's own line check, after the shared ones (inside the transaction).
    virtual Refusal checkLine(Database&, const SaveLine&) { return {}; }
    // Inside the transaction, after every check and before the number: rows
    // the header refers to (a supplier typed by name).
    virtual void writeFirst(Database& db) { Q_UNUSED(db); }
    virtual void writeHeader(Database& db, const QString& number) = 0;
    // n counts the saved lines from 1.
    virtual void writeLine(Database& db, const QString& number, int n, const SaveLine& line) = 0;
};

struct SaveResult {
    enum Status { Saved, Refused, Failed };
    Status status = Refused;
    QString number;  // when saved
    Refusal refusal; // when refused; field "grid" with row for a line
    int row = -1;
    QString error; // when the engine failed: its message
};

// The save of every entry window: header checks, lines, number checks, then
// in one transaction the stock and count checks, the number, the header and
// every line.  A failure anywhere leaves the database as it was.
namespace DocumentSave {
SaveResult run(Database& db, const EntryLines& lines, SavePlan& plan, bool allowNegative);
// Parses a price or count cell: empty is 0; false when it is no number.
bool parseNumber(const QString& text, double& value);
// The kind's short-stock refusal for an item ("code name"), with what the
// warehouse holds.
QString shortStockMessage(const EntryKind& kind, const QString& item, double onHand);
} // namespace DocumentSave
