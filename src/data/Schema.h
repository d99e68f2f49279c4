#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Database;

// Tables, indexes and initial rows of the database file, and its upgrades.
namespace Schema {
// The version this program writes; PRAGMA user_version holds a file's version.
// Version 1 is the initial layout; every later version is one upgrade step
// (Schema.cpp), appended to the list with this number raised by one.
constexpr int currentVersion = 5;

// The grantable menu entries (code, caption up to and including the blank
// before its accelerator; "-" for a separator), in menu order.
const QList<QPair<QString, QString>>& menuCatalogue();

// The nine document header tables, in the order of the print-title table.
const QStringList& documentTables();
// Every table's and column's name as the program spells it.
QStringList names();

// Creates every table and index and the initial rows, in one transaction:
// the initial layout followed by the upgrade steps up to `version` (an older
// version only for testing the upgrades).
void create(Database& db, int version = currentVersion);
// Brings an older file up to the current version, each step in its own
// transaction together with the new version number; refuses a file newer
// than the program (or without a version).  Returns what the steps found
// for the administrator to settle (one text each), empty when nothing.
QStringList upgrade(Database& db);
// User names held by more than one user.
QStringList duplicateUserNames(Database& db);
} // namespace Schema
