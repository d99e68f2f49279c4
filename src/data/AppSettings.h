#pragma once

#include <QSize>
#include <QString>
#include <optional>

// Program settings kept outside the database (an INI file only the user can
// read): where the data folder is, the database key of each data folder,
// which database a run uses, and the web addresses of the help entries.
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

// The database a run uses: the encrypted file in the data folder (the
// default), or a PostgreSQL server ("[database] engine=postgresql" with
// "[database] connection=host=... dbname=... user=...").
struct DatabaseChoice {
    bool server = false;
    // The server's libpq connection string, never holding a password; empty
    // means libpq's defaults (the PG* environment).
    QString connection;
    // Why the settings or the command line cannot be used; empty when they can.
    QString error;
};
// The choice of the settings; a connection string given on the command line
// (--server) chooses the server for this run whatever the settings say.  A
// password in either is refused: it would lie in the clear in the settings
// file or be seen by every user of the computer on the command line.
DatabaseChoice databaseChoice(const std::optional<QString>& serverOption = std::nullopt);
// Why a connection string cannot be used (a password in it, also in a URI,
// or a form libpq cannot read), or empty; "where" names the settings entry
// or the option it came from.
QString connectionRefusal(const QString& connection, const QString& where);
// "user@host:port/dbname" of a connection string, filled from libpq's
// defaults where it leaves them out (for the user to recognise the server).
QString describeServer(const QString& connection);

// The data folder from the settings, or the per-user default.
QString dataDir();
void setDataDir(const QString& dir);
QString webAddress();
QString manualAddress();
// The password a user gets when an administrator creates or edits them.
QString initialPassword();
// The size a window (by its object name) had when it was last closed;
// invalid when none is kept.
QSize windowSize(const QString& window);
void setWindowSize(const QString& window, const QSize& size);
} // namespace AppSettings
