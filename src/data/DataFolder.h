#pragma once

#include <QString>

// What every program that opens a data folder (the program itself,
// lansui-admin, the tools) does the same way: find the key the database
// file opens with, and clear away what killed backups and restores left.
namespace DataFolder {
QString databasePath(const QString& dir);
// True when the database file opens with the key (on a connection of its own).
bool opensWith(const QString& path, const QString& key);
// The lock one program at a time holds on the folder.
QString lockPath(const QString& dir);

// The key the folder's database file opens with.  A key change that was
// interrupted left the new key "pending": when the file opens with the
// current key the change is undone, when only with the pending one it is
// finished.  The settings are changed so only by a process that holds the
// folder (holdsFolder) or can take its lock for the moment (a key change may
// be under way in the one that holds it); otherwise the key is used for this
// run only.
QString databaseKey(const QString& dir, bool holdsFolder = false);

// Removes the work folders and the restore copies of killed backups and
// restores in the folder's Data/ (never a file of another name or user).
void removeLeftovers(const QString& dir);
} // namespace DataFolder
