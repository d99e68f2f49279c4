#pragma once

#include "documents/EntryKind.h"

#include <QList>
#include <QPair>
#include <QString>

class Database;
class EntryLines;

// What the four outgoing windows (requisition, borrow, return to supplier,
// loss) do differently: their boxes and layout, the order of their header
// checks, the header columns they write and their warehouse rule.  One row
// per kind; the window reads it.
//
// Box names: a person's field ("requisitioner", "handler", ...), "date",
// "warehouse", "remark", the supplier boxes ("MName", "MPhone", "MProson",
// "MAddress", "MRemark") and "supplierHint".  Value sources of checks and
// header columns: a person's field, "department" (the hidden holder the
// person picker fills), "warehouse" (its ID), "warehouseName", "supplier"
// (the picked supplier's ID, empty unless one was picked for the name shown).
struct OutgoingKind {
    struct Person {
        QString field;  // the box's name among the window's fields
        QString target; // the person picker's key
        bool department = false;
    };
    struct Check {
        QString source;
        QString message;
        QString field; // the box focused on refusal
    };
    using Row = QList<QPair<QString, QString>>; // label, box

    const EntryKind* entry = nullptr;
    QList<Person> persons;
    QString supplierMode; // the supplier picker's mode; empty: no supplier boxes
    // Rows of label + box, each group under its title.
    QList<QPair<QString, QList<Row>>> groups;
    QString help;
    QList<Check> checks;
    QList<QPair<QString, QString>> headerColumns; // column, source
    QString requestLink;                          // USQ_Bill column raised by a linked line
    bool emptyOnWarehouseChange = false;

    QString code() const { return entry->document->code; }
    // The help line with the warehouse rule added.
    QString helpLine() const;

    static const QList<OutgoingKind>& all();
    static const OutgoingKind& of(const QString& code);
};

namespace OutgoingLines {
// Reads again, for the warehouse now chosen, the stock figure of every line
// with an item.  Returns the lines whose item has no stock row there.
QList<int> rereadStock(Database& db, EntryLines& lines, const QString& warehouseId);
} // namespace OutgoingLines
