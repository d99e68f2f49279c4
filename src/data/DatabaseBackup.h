#pragma once

#include "data/WorkFolder.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Database;

// Whole-file work on the database: backups, checking a file before it is
// trusted, and putting a backup in place of the current database.  Every
// refusal throws DatabaseError with a message for the user; nothing is
// changed before all checks have passed.
namespace DatabaseBackup {
using Progress = std::function<void(int done, int total)>;

// The backup file for a working date in a folder: "<folder>/<date>.edb",
// with doubled separators reduced to one (a root folder gives one).
QString backupFileName(const QString& folder, const QString& workDate);

// The engine's integrity check of an open database: empty when the file is
// sound, otherwise the problems it found.
QStringList integrityProblems(Database& db);

// Opens the file with the key on a connection of its own and checks that it
// is a sound database of this program: not empty, opens with the key, has
// the core tables, a schema version this program knows, and passes the
// engine's integrity check.  Empty when all is well, otherwise the problem.
QString problemWith(const QString& path, const QString& key);

// Backs the database file source up into target: the engine's online
// backup (on a connection of its own, so the program may keep working) into
// a work folder of its own beside source, checked there, and then renamed
// over target (copied into a new file beside target first when the two are
// on different disks).  Nothing in target's folder is opened by name except
// a new file made exclusively; an earlier backup of that name is replaced
// only by a sound one.  Part files that killed backups left in the folder
// are removed first.
void backup(const QString& source, const QString& target, const QString& key,
            const Progress& progress = {});

// Puts the backup file in place of the database at livePath.  The file is
// copied into a work folder beside the database and checked first; a
// refusal leaves the database and the connection live as they were.  Then
// live (when open) is closed, the current file kept as
// "<livePath>.before-restore-<yyyyMMdd-HHmmss>" and the checked copy renamed
// over it.  The connection stays closed for the caller to reopen.  Works
// too when the current database cannot be opened or is missing (a new
// machine).  Returns the path of the kept copy, empty when there was none.
// Only a regular file is accepted (never a pipe or a device).
QString restore(Database& live, const QString& livePath, const QString& backupFile,
                const QString& key, const QDateTime& now);

// The checked copy of a backup file, waiting in its work folder; it goes
// with the folder unless finishRestore has put it in place.
struct RestoreCopy {
    std::unique_ptr<WorkFolder> folder;
    QString file;
};

// The two halves of restore(), so that the long first half may run away
// from the connection's thread.
RestoreCopy prepareRestore(const QString& livePath, const QString& backupFile, const QString& key,
                           const Progress& progress = {});
QString finishRestore(Database& live, const QString& livePath, const RestoreCopy& incoming,
                      const QString& key, const QDateTime& now);
} // namespace DatabaseBackup
