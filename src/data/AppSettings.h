#pragma once

#include <QString>

// Program settings kept outside the database (QSettings): where the data
// folder is, the database key, and the web addresses of the help entries.
namespace AppSettings {
QString databaseKey();
// False when the settings file could not be written.
bool setDatabaseKey(const QString& key);
// The data folder from the settings, or the per-user default.
QString dataDir();
void setDataDir(const QString& dir);
QString webAddress();
QString manualAddress();
} // namespace AppSettings
