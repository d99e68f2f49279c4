#pragma once

#include <QByteArray>
#include <QString>

// Files the program hands to other programs (the help manual for the
// browser, exports for the spreadsheet application) live in one folder that
// only this user may enter.  The folder is made 0700, a folder already there
// must be a real folder of this user (never a link), and files in it are
// created anew, 0600, without following links, so nobody else can read them
// or redirect the writing elsewhere.
namespace PrivateFiles {

// The folder (by default under the user's cache folder), made or checked.
// Empty with the reason in *error when it cannot be used.
QString folder(QString* error);
// Uses path instead of the default folder; empty restores the default.
// Tests point it at a temporary folder.
void setFolder(const QString& path);

// Makes or checks path as a private folder: missing levels are created,
// the last one 0700; an existing one must be a folder, not a link, owned by
// this user, and is tightened to 0700.
bool ensurePrivateFolder(const QString& path, QString* error);

// Creates a new empty file "baseName.suffix" in dir, or "baseName (n).suffix"
// when that name is taken (an earlier one may still be open elsewhere).
// Returns its path, or empty with the reason in *error.
QString createFile(const QString& dir, const QString& baseName, const QString& suffix,
                   QString* error);

// Writes data to dir/fileName, replacing an earlier file of that name as a
// whole (a link of that name is replaced, never followed).
bool replaceFile(const QString& dir, const QString& fileName, const QByteArray& data,
                 QString* error);

} // namespace PrivateFiles
