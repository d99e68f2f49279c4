#pragma once

#include <QList>
#include <QPair>
#include <QString>

class Database;

// Tables, indexes and initial rows of the database file, and its upgrades.
namespace Schema {
// The version this program writes; PRAGMA user_version holds a file's version.
constexpr int currentVersion = 1;

// The grantable menu entries (code, caption up to and including the blank
// before its accelerator; "-" for a separator), in menu order.
const QList<QPair<QString, QString>>& menuCatalogue();

// The nine document header tables, in the order of the print-title table.
const QStringList& documentTables();

// Creates every table and index and the initial rows, in one transaction.
void create(Database& db);
// Brings an older file up to the current version, each step in a
// transaction; refuses a file newer than the program.
void upgrade(Database& db);
} // namespace Schema
