#pragma once

#include <QString>
#include <QStringList>

class Database;

// What must hold of the database after a saving process was killed at any
// moment.  The worker keeps a journal in the data folder: before each
// action a line "B <what>", after its commit a line "C <what> ...".  A
// committed document is recorded as "C doc <header table> <number> <lines>",
// a deleted line as "C del <line table> <ID>", an item import as
// "C import <code prefix> <rows>".
namespace FaultCheck {

// Every way in which the database is broken, as readable lines; empty when
// it is sound:
//  - the engine's integrity check;
//  - stock equals the sum of the ledger for every item and warehouse, the
//    ledger's running figures, returned quantities (the shared checks);
//  - every document header has line rows and every line row its header;
//    no number is used twice (documents, lines within a document, items);
//  - what the journal says was committed is there, whole.
// The journal may be missing; a last line cut short is ignored.
QStringList verify(Database& db, const QString& journalPath);

// The journal's committed records, in order (without the leading "C ").
QStringList committed(const QString& journalPath);
// Whether the journal's last action began and never committed.
bool endsInsideAction(const QString& journalPath);

} // namespace FaultCheck
