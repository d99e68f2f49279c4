/*
 * Locates the database file and its lock inside a data folder's Data/ subfolder. It resolves which
 * key opens the database, settling an interrupted key change when it may, and removes files left
 * behind by killed backups and restores. databaseKey tests keys with opensWith on a separate
 * connection and writes the outcome through AppSettings.
 */
#include "data/DataFolder.h"

#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString dataSubFolder(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("Data"));
}

} // namespace

// The check uses a Database of its own, which closes when it leaves scope. Only DatabaseError
// counts as a refusal; any other exception propagates.
bool DataFolder::opensWith(const QString& path, const QString& key) {
    Database check;
    try {
        check.open(path, key);
        return true;
    } catch (const DatabaseError&) {
        return false;
    }
}

QString DataFolder::databasePath(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("Data/db.edb"));
}

QString DataFolder::lockPath(const QString& dir) {
    return QDir(dir).filePath(QStringLiteral("Data/lansui.lock"));
}

QString DataFolder::databaseKey(const QString& dir, bool holdsFolder) {
    const QString current = AppSettings::databaseKey(dir);
    const QString pending = AppSettings::pendingDatabaseKey(dir);
    if (pending.isEmpty())
        return current;
    QLockFile lock(lockPath(dir));
    lock.setStaleLockTime(0);
    // tryLock(0) returns at once instead of waiting. The QLockFile releases the lock when it goes
    // out of scope on return.
    const bool settle = holdsFolder || lock.tryLock(0);
    const QString path = databasePath(dir);
    // The current key is tried first: if it still opens the file, the re-encryption never
    // happened.
    if (opensWith(path, current)) {
        // The change stopped before the file was re-encrypted: forget it.
        if (settle)
            AppSettings::clearPendingDatabaseKey(dir);
        return current;
    }
    // When neither key opens the file, the settings stay as they are and the current key is
    // returned.
    if (!opensWith(path, pending))
        return current;
    // The file was re-encrypted but the new key not yet kept: keep it.
    if (settle && AppSettings::setDatabaseKey(dir, pending))
        AppSettings::clearPendingDatabaseKey(dir);
    return pending;
}

void DataFolder::removeLeftovers(const QString& dir) {
    const QString data = dataSubFolder(dir);
    WorkFolder::removeLeftovers(data);
    // Earlier versions made the restore copy beside the database.
    static const QRegularExpression restoreCopy(
        QStringLiteral("^db\\.edb\\.restore-[A-Za-z0-9]{6}(-journal|-wal|-shm)?$"));
    const QStringList names = QDir(data).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!restoreCopy.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(QDir(data).filePath(name));
        struct stat st {};
        // lstat looks at the entry itself, so only a regular file owned by the effective user is
        // unlinked, never a link or another user's file.
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(path.constData());
    }
}
