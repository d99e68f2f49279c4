#pragma once

#include <QString>

// Program settings kept outside the database (an INI file only the user can
// read): where the data folder is, the database key of each data folder, and
// the web addresses of the help entries.
namespace AppSettings {
// Keeps the settings in this file instead of the user's own (tests); an
// empty path goes back to the user's file.
void useFile(const QString& path);
QString filePath();
// Makes the settings file 0600 and its folder 0700 when this user owns them.
void tighten();
// Takes away what group and others may do with a file or folder that this
// user owns (what the owner may do stays as it is); others' are left alone.
void makePrivate(const QString& path);

// The key of the database in the data folder dataDir.  Keys are kept per
// folder under its canonical path, so any spelling of the folder finds the
// same key; without one the built-in default is used.
QString databaseKey(const QString& dataDir);
// False when the settings file could not be written.
bool setDatabaseKey(const QString& dataDir, const QString& key);
// A key change in progress: the new key is saved here before the file is
// re-encrypted, and made the current key only when that has succeeded.
QString pendingDatabaseKey(const QString& dataDir);
bool setPendingDatabaseKey(const QString& dataDir, const QString& key);
bool clearPendingDatabaseKey(const QString& dataDir);

// The data folder from the settings, or the per-user default.
QString dataDir();
void setDataDir(const QString& dir);
QString webAddress();
QString manualAddress();
// The password a user gets when an administrator creates or edits them.
QString initialPassword();
} // namespace AppSettings
