#include "data/DatabaseBackup.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryFile>
#include <filesystem>
#include <sqlcipher/sqlite3.h>
#include <system_error>
#include <unistd.h>

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Replaces to with from in one step: readers see the old file or the new
// one, never a missing or half-written one.
bool renameOver(const QString& from, const QString& to, QString* error) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), ec);
    if (ec && error)
        *error = QString::fromLocal8Bit(ec.message().c_str());
    return !ec;
}

// A new empty file in dir that nobody else can read, left for the caller.
QString newPrivateFile(const QString& dir, const QString& pattern) {
    QTemporaryFile file(dir + QLatin1Char('/') + pattern);
    file.setAutoRemove(false);
    if (!file.open())
        throw DatabaseError(
            QStringLiteral("无法在文件夹 %1 中创建文件：%2").arg(native(dir), file.errorString()));
    return file.fileName();
}

QString engineText(sqlite3* db, int rc) {
    QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    return text.isEmpty() ? QString::fromUtf8(sqlite3_errstr(rc)) : text;
}

bool isBusy(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// A raw connection of the engine's own, keyed; the online backup works
// between two such handles.
sqlite3* openKeyed(const QString& path, const QString& key, int flags, const QString& failText) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, 5000);
        // PRAGMA key takes no parameters: the key goes in as a literal with
        // its quotes doubled.
        QString k = key;
        k.replace(QLatin1Char('\''), QLatin1String("''"));
        rc = sqlite3_exec(
            db, (QStringLiteral("PRAGMA key = '") + k + QLatin1Char('\'')).toUtf8().constData(),
            nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        const QString text = engineText(db, rc);
        sqlite3_close_v2(db);
        throw DatabaseError(failText.arg(native(path), text), rc);
    }
    return db;
}

// Copies the database file source into the new file target through the
// engine's online backup.  One read transaction on the source holds one
// snapshot for every step, so writers elsewhere neither wait for the copy
// nor make it start over.
void onlineBackup(const QString& source, const QString& target, const QString& key,
                  const DatabaseBackup::Progress& progress) {
    sqlite3* from = openKeyed(source, key, SQLITE_OPEN_READWRITE,
                              QStringLiteral("无法打开数据库文件 %1。\n%2"));
    const auto closeFrom = qScopeGuard([from] { sqlite3_close_v2(from); });
    sqlite3* to = openKeyed(target, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            QStringLiteral("无法写入备份文件 %1。\n%2"));
    const auto closeTo = qScopeGuard([to] { sqlite3_close_v2(to); });
    int rc = sqlite3_exec(from, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(from, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(QStringLiteral("无法读取数据库文件 %1：密码错误或不是数据库文件。\n%2")
                                .arg(native(source), engineText(from, rc)),
                            rc);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup)
        throw DatabaseError(QStringLiteral("无法备份到 %1。\n%2")
                                .arg(native(target), engineText(to, sqlite3_errcode(to))),
                            sqlite3_errcode(to));
    int busyTries = 0;
    do {
        rc = sqlite3_backup_step(backup, 1024);
        if (progress) {
            const int total = sqlite3_backup_pagecount(backup);
            progress(total - sqlite3_backup_remaining(backup), total);
        }
        if (isBusy(rc) && ++busyTries <= 100)
            sqlite3_sleep(50);
    } while (rc == SQLITE_OK || (isBusy(rc) && busyTries <= 100));
    sqlite3_backup_finish(backup);
    sqlite3_exec(from, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_DONE)
        throw DatabaseError(
            QStringLiteral("无法备份到 %1。\n%2").arg(native(target), engineText(to, rc)), rc);
}

void removeWithJournal(const QString& path) {
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
}

} // namespace

QString DatabaseBackup::backupFileName(const QString& folder, const QString& workDate) {
    QString name = folder + QLatin1Char('/') + workDate + QStringLiteral(".edb");
    while (name.contains(QStringLiteral("//")))
        name.replace(QStringLiteral("//"), QStringLiteral("/"));
    return name;
}

QStringList DatabaseBackup::integrityProblems(Database& db) {
    const RowSet rs = db.query(QStringLiteral("PRAGMA integrity_check"));
    QStringList problems;
    for (int i = 0; i < rs.count(); ++i)
        if (rs.text(i, 0) != QLatin1String("ok"))
            problems << rs.text(i, 0);
    return problems;
}

QString DatabaseBackup::problemWith(const QString& path, const QString& key) {
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("找不到文件 %1。").arg(native(path));
    if (!info.isFile())
        return QStringLiteral("%1 不是文件。").arg(native(path));
    if (info.size() == 0)
        return QStringLiteral("文件 %1 是空文件，不是数据库。").arg(native(path));
    Database db;
    try {
        db.open(path, key);
    } catch (const DatabaseError& e) {
        return QStringLiteral("文件 %1 不能用本程序的数据库密码打开：不是本程序的数据库，"
                              "或者用的是另一个密码。\n%2")
            .arg(native(path), e.message());
    }
    try {
        const int version = db.schemaVersion();
        if (version > Schema::currentVersion)
            return QStringLiteral("文件 %1 来自更新版本的程序（数据版本 %2，本程序只认识到版本 "
                                  "%3），请先升级程序。")
                .arg(native(path))
                .arg(version)
                .arg(Schema::currentVersion);
        QStringList missing;
        const QStringList tables = db.userTables();
        for (const QString& core :
             {QStringLiteral("RUser"), QStringLiteral("SUnit"), QStringLiteral("SUser")})
            if (!tables.contains(core))
                missing << core;
        if (version < 1 || !missing.isEmpty())
            return QStringLiteral("文件 %1 不是本程序的数据库%2。")
                .arg(native(path), missing.isEmpty()
                                       ? QString()
                                       : QStringLiteral("（缺少数据表 %1）")
                                             .arg(missing.join(QStringLiteral("、"))));
        const QStringList problems = DatabaseBackup::integrityProblems(db);
        if (!problems.isEmpty())
            return QStringLiteral("文件 %1 没有通过数据库完整性检查：\n%2")
                .arg(native(path), problems.mid(0, 10).join(QLatin1Char('\n')));
    } catch (const DatabaseError& e) {
        return QStringLiteral("文件 %1 无法读取：%2").arg(native(path), e.message());
    }
    return QString();
}

void DatabaseBackup::backup(const QString& source, const QString& target, const QString& key,
                            const Progress& progress) {
    if (!QFileInfo(source).isFile())
        throw DatabaseError(QStringLiteral("找不到数据库文件：%1").arg(native(source)));
    const QFileInfo info(target);
    const QString dir = info.absolutePath();
    if (!QFileInfo(dir).isDir())
        throw DatabaseError(QStringLiteral("备份文件夹 %1 不存在。").arg(native(dir)));
    if (sameFile(target, source))
        throw DatabaseError(
            QStringLiteral("备份文件不能是正在使用的数据库文件 %1。").arg(native(target)));
    const QString part = newPrivateFile(dir, info.fileName() + QStringLiteral(".XXXXXX.part"));
    try {
        onlineBackup(source, part, key, progress);
        const QString problem = problemWith(part, key);
        if (!problem.isEmpty())
            throw DatabaseError(
                QStringLiteral("备份出来的文件没有通过检查，原有的备份没有改变。\n") + problem);
        QString error;
        if (!renameOver(part, target, &error))
            throw DatabaseError(
                QStringLiteral("无法写入备份文件 %1：%2").arg(native(target), error));
    } catch (...) {
        removeWithJournal(part);
        throw;
    }
    // The file under its own name must open with the key as well.
    Database check;
    check.open(target, key);
}

QString DatabaseBackup::prepareRestore(const QString& livePath, const QString& backupFile,
                                       const QString& key, const Progress& progress) {
    if (sameFile(backupFile, livePath))
        throw DatabaseError(QStringLiteral("所选文件就是正在使用的数据库文件，不需要恢复。"));
    const QFileInfo source(backupFile);
    if (source.exists() && source.isFile() && source.size() == 0)
        throw DatabaseError(
            QStringLiteral("文件 %1 是空文件，不是数据备份。").arg(native(backupFile)));
    if (!source.exists())
        throw DatabaseError(QStringLiteral("找不到文件 %1。").arg(native(backupFile)));

    // The copy in the data folder is what gets checked and put in place, so
    // the chosen file is only ever read.
    const QString dataDir = QFileInfo(livePath).absolutePath();
    const QString incoming = newPrivateFile(dataDir, QStringLiteral("db.edb.restore-XXXXXX"));
    try {
        QFile in(backupFile);
        QFile out(incoming);
        if (!in.open(QIODevice::ReadOnly))
            throw DatabaseError(
                QStringLiteral("无法读取文件 %1：%2").arg(native(backupFile), in.errorString()));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw DatabaseError(
                QStringLiteral("无法写入文件 %1：%2").arg(native(incoming), out.errorString()));
        const qint64 size = in.size();
        while (!in.atEnd()) {
            if (progress)
                progress(int(out.pos() >> 20), int(size >> 20));
            const QByteArray chunk = in.read(1 << 20);
            if (chunk.isEmpty() && in.error() != QFileDevice::NoError)
                throw DatabaseError(QStringLiteral("无法读取文件 %1：%2")
                                        .arg(native(backupFile), in.errorString()));
            if (out.write(chunk) != chunk.size())
                throw DatabaseError(
                    QStringLiteral("无法写入文件 %1：%2").arg(native(incoming), out.errorString()));
        }
        if (!out.flush() || ::fsync(out.handle()) != 0)
            throw DatabaseError(QStringLiteral("无法写入文件 %1。").arg(native(incoming)));
        out.close();
        const QString problem = problemWith(incoming, key);
        if (!problem.isEmpty())
            throw DatabaseError(QString(problem).replace(native(incoming), native(backupFile)) +
                                QStringLiteral("\n当前数据没有改变。"));
    } catch (...) {
        removeWithJournal(incoming);
        throw;
    }
    return incoming;
}

QString DatabaseBackup::finishRestore(Database& live, const QString& livePath,
                                      const QString& incoming, const QString& key,
                                      const QDateTime& now) {
    try {
        const QString wal = livePath + QStringLiteral("-wal");
        const QString shm = livePath + QStringLiteral("-shm");
        const bool wasOpen = live.isOpen();
        const auto reopen = [&] {
            if (wasOpen)
                live.open(livePath, key);
        };
        if (wasOpen) {
            // Everything written so far must be in the file itself before it
            // is kept aside.
            live.checkpoint();
            live.close();
            // The write-ahead log is removed when the last connection closes;
            // one left means another program still has the database open.
            if (QFileInfo::exists(wal)) {
                reopen();
                throw DatabaseError(
                    QStringLiteral("数据库正被其他程序使用，不能恢复。当前数据没有改变。"));
            }
        }
        QString kept;
        if (QFileInfo::exists(livePath)) {
            const QString stamp = QStringLiteral(".before-restore-") +
                                  now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
            kept = livePath + stamp;
            for (int n = 2; QFileInfo::exists(kept); ++n)
                kept = livePath + stamp + QStringLiteral("-%1").arg(n);
            // A second name for the current file keeps it as it is at no
            // cost; where links are not possible it is copied.
            if (::link(QFile::encodeName(livePath).constData(),
                       QFile::encodeName(kept).constData()) != 0 &&
                !QFile::copy(livePath, kept)) {
                reopen();
                throw DatabaseError(
                    QStringLiteral("无法保留当前数据库的副本 %1，没有恢复。").arg(native(kept)));
            }
            // A database that could not be opened may have a log left by a
            // crash: it belongs to the kept copy, and would damage the
            // restored file if it stayed under the database's name.
            if (QFileInfo::exists(wal)) {
                QString error;
                if (!renameOver(wal, kept + QStringLiteral("-wal"), &error)) {
                    QFile::remove(kept);
                    throw DatabaseError(
                        QStringLiteral("无法移开日志文件 %1：%2。当前数据没有改变。")
                            .arg(native(wal), error));
                }
                QFile::remove(shm);
            }
        }
        QString error;
        if (!renameOver(incoming, livePath, &error)) {
            reopen();
            throw DatabaseError(QStringLiteral("无法替换数据库文件 %1：%2。当前数据没有改变。")
                                    .arg(native(livePath), error));
        }
        return kept;
    } catch (...) {
        removeWithJournal(incoming);
        throw;
    }
}

QString DatabaseBackup::restore(Database& live, const QString& livePath, const QString& backupFile,
                                const QString& key, const QDateTime& now) {
    return finishRestore(live, livePath, prepareRestore(livePath, backupFile, key), key, now);
}
