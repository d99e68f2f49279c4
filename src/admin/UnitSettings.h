#pragma once

#include <QString>

class Database;

// The organisation's name (SUnit), shown in titles of exports and reports.
namespace UnitSettings {
QString read(Database& db);
// Stores the name; creates the row when the table has none.
void write(Database& db, const QString& name);
} // namespace UnitSettings
