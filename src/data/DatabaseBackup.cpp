#include "data/DatabaseBackup.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/FileErrorText.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <cerrno>
#include <fcntl.h>
#include <sqlcipher/sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

QByteArray encoded(const QString& path) {
    return QFile::encodeName(path);
}

bool sameFile(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// Replaces to with from in one step: readers see the old file or the new
// one, never a missing or half-written one.  A link named to is replaced,
// never followed.
bool renameOver(const QString& from, const QString& to, QString* error) {
    if (::rename(encoded(from).constData(), encoded(to).constData()) == 0)
        return true;
    if (error)
        *error = FileErrorText::ofErrno(errno);
    return false;
}

// Closes a descriptor when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // Closes now, reporting whether the last writes reached the file.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// A new file nobody else can read, made exclusively: never an existing file
// or a link planted under the name.
int createNew(const QString& path) {
    return ::open(encoded(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                  0600);
}

// Copies everything from in to out and syncs it; the texts name the places
// ("无法读取文件 X") and get the reason appended.
void copyAll(int in, int out, qint64 size, const DatabaseBackup::Progress& progress,
             const QString& readFailure, const QString& writeFailure) {
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    qint64 done = 0;
    for (;;) {
        if (progress)
            progress(int(done >> 20), int(size >> 20));
        const ssize_t n = ::read(in, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw DatabaseError(readFailure + FileErrorText::ofErrno(errno));
        if (n == 0)
            break;
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = ::write(out, buffer.constData() + written, size_t(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                throw DatabaseError(writeFailure + FileErrorText::ofErrno(errno));
            written += w;
        }
        done += n;
    }
    if (::fsync(out) != 0)
        throw DatabaseError(writeFailure + FileErrorText::ofErrno(errno));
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
    int rc = sqlite3_open_v2(encoded(path).constData(), &db, flags, nullptr);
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
        const QString text = FileErrorText::ofEngine(rc, engineText(db, rc));
        sqlite3_close_v2(db);
        throw DatabaseError(failText.arg(native(path), text), rc);
    }
    return db;
}

// Copies the database file source into the new file target (in a work
// folder beside it) through the engine's online backup.  One read
// transaction on the source holds one snapshot for every step, so writers
// elsewhere neither wait for the copy nor make it start over.
void onlineBackup(const QString& source, const QString& target, const QString& key,
                  const DatabaseBackup::Progress& progress) {
    sqlite3* from =
        openKeyed(source, key, SQLITE_OPEN_READWRITE, QStringLiteral("无法打开数据库文件 %1：%2"));
    const auto closeFrom = qScopeGuard([from] { sqlite3_close_v2(from); });
    // The copy is made in the data folder first, so a failure there names it.
    const QString writeFailure = QStringLiteral("无法在数据文件夹 %1 中写出备份：%2")
                                     .arg(native(QFileInfo(source).absolutePath()));
    sqlite3* to = openKeyed(target, key, SQLITE_OPEN_READWRITE,
                            QStringLiteral("无法在数据文件夹中创建备份 %1：%2"));
    const auto closeTo = qScopeGuard([to] { sqlite3_close_v2(to); });
    int rc = sqlite3_exec(from, "BEGIN", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(from, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw DatabaseError(
            QStringLiteral("无法读取数据库文件 %1：%2")
                .arg(native(source), FileErrorText::ofEngine(rc, engineText(from, rc))),
            rc);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
        const int code = sqlite3_extended_errcode(to);
        throw DatabaseError(writeFailure.arg(FileErrorText::ofEngine(code, engineText(to, code))),
                            code);
    }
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
        throw DatabaseError(writeFailure.arg(FileErrorText::ofEngine(rc, engineText(to, rc))), rc);
}

// The part files a killed backup into folder may have left: ours by their
// name (of this backup's target, or of a backup named by a date), owned by
// this user, a plain file, and held by no running backup.
void removeLeftoverParts(const QString& folder, const QString& targetName) {
    const QString tail = QStringLiteral("\\.[A-Za-z0-9]{6}\\.part(-journal|-wal|-shm)?$");
    const QRegularExpression ours(QStringLiteral("^(") + QRegularExpression::escape(targetName) +
                                  QStringLiteral("|\\d{4}-\\d\\d-\\d\\d\\.edb)") + tail);
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QByteArray path = encoded(QDir(folder).filePath(name));
        struct stat named {};
        struct stat st {};
        if (::lstat(path.constData(), &named) != 0 || !S_ISREG(named.st_mode) ||
            named.st_uid != ::geteuid())
            continue;
        // Opened for reading only, to learn whether a running backup holds
        // it: never through a link, never waiting on a pipe, and only when
        // it is still the plain file seen above.
        const Descriptor fd(
            ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.get() >= 0 && ::fstat(fd.get(), &st) == 0 && st.st_ino == named.st_ino &&
            st.st_dev == named.st_dev && ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
    }
}

// Puts the checked file made in place of target: renamed when both are on
// one disk, otherwise copied into a new file beside target first (made
// exclusively, held locked while it is written) and that renamed.
void placeBackup(const QString& made, const QString& target) {
    QString error;
    if (::rename(encoded(made).constData(), encoded(target).constData()) == 0)
        return;
    if (errno != EXDEV)
        throw DatabaseError(QStringLiteral("无法写入备份文件 %1：%2")
                                .arg(native(target), FileErrorText::ofErrno(errno)));
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    QString part;
    Descriptor out;
    for (int tries = 0; out.get() < 0; ++tries) {
        static const QLatin1String letters(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        QString random;
        for (int i = 0; i < 6; ++i)
            random += letters[QRandomGenerator::system()->bounded(int(letters.size()))];
        part = info.absoluteFilePath() + QLatin1Char('.') + random + QStringLiteral(".part");
        out.reset(createNew(part));
        if (out.get() < 0 && (errno != EEXIST || tries > 100))
            throw DatabaseError(QStringLiteral("无法在备份文件夹 %1 中创建文件：%2")
                                    .arg(native(folder), FileErrorText::ofErrno(errno)));
    }
    try {
        ::flock(out.get(), LOCK_EX);
        const Descriptor in(::open(encoded(made).constData(), O_RDONLY | O_CLOEXEC));
        if (in.get() < 0)
            throw DatabaseError(QStringLiteral("无法读取文件 %1：%2")
                                    .arg(native(made), FileErrorText::ofErrno(errno)));
        const QString writeFailure = QStringLiteral("无法写入备份文件夹 %1：").arg(native(folder));
        copyAll(in.get(), out.get(), QFileInfo(made).size(), {},
                QStringLiteral("无法读取文件 %1：").arg(native(made)), writeFailure);
        if (!out.close())
            throw DatabaseError(writeFailure + FileErrorText::ofErrno(errno));
        if (!renameOver(part, target, &error))
            throw DatabaseError(
                QStringLiteral("无法写入备份文件 %1：%2").arg(native(target), error));
    } catch (...) {
        ::unlink(encoded(part).constData());
        throw;
    }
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
    removeLeftoverParts(dir, info.fileName());
    // The backup is made and checked where nobody else can plant a file
    // beside it; only the finished, checked and closed file goes to the
    // target folder, which may be shared.
    const WorkFolder work(QFileInfo(source).absolutePath());
    const QString made = work.filePath(QStringLiteral("backup.edb"));
    Descriptor created(createNew(made));
    if (created.get() < 0)
        throw DatabaseError(QStringLiteral("无法在数据文件夹中创建备份 %1：%2")
                                .arg(native(made), FileErrorText::ofErrno(errno)));
    created.reset();
    onlineBackup(source, made, key, progress);
    const QString problem = problemWith(made, key);
    if (!problem.isEmpty())
        throw DatabaseError(QStringLiteral("备份出来的文件没有通过检查，原有的备份没有改变。\n") +
                            problem);
    placeBackup(made, target);
}

DatabaseBackup::RestoreCopy DatabaseBackup::prepareRestore(const QString& livePath,
                                                           const QString& backupFile,
                                                           const QString& key,
                                                           const Progress& progress) {
    if (sameFile(backupFile, livePath))
        throw DatabaseError(QStringLiteral("所选文件就是正在使用的数据库文件，不需要恢复。"));
    // Without waiting: a pipe or a device would otherwise hold the data
    // folder until something is written to it.  What it is is checked on
    // the opened file itself.
    const Descriptor in(
        ::open(encoded(backupFile).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.get() < 0)
        throw DatabaseError(errno == ENOENT
                                ? QStringLiteral("找不到文件 %1。").arg(native(backupFile))
                                : QStringLiteral("无法读取文件 %1：%2")
                                      .arg(native(backupFile), FileErrorText::ofErrno(errno)));
    struct stat st {};
    if (::fstat(in.get(), &st) != 0)
        throw DatabaseError(QStringLiteral("无法读取文件 %1：%2")
                                .arg(native(backupFile), FileErrorText::ofErrno(errno)));
    if (!S_ISREG(st.st_mode))
        throw DatabaseError(
            QStringLiteral("%1 不是普通文件（是文件夹、设备或管道），不能用来恢复。")
                .arg(native(backupFile)));
    if (st.st_size == 0)
        throw DatabaseError(
            QStringLiteral("文件 %1 是空文件，不是数据备份。").arg(native(backupFile)));
    ::fcntl(in.get(), F_SETFL, ::fcntl(in.get(), F_GETFL) & ~O_NONBLOCK);

    // The copy in a work folder beside the database is what gets checked and
    // put in place, so the chosen file is only ever read.
    const QString dataDir = QFileInfo(livePath).absolutePath();
    RestoreCopy copy;
    copy.folder = std::make_unique<WorkFolder>(dataDir);
    copy.file = copy.folder->filePath(QStringLiteral("restore.edb"));
    const QString writeFailure = QStringLiteral("无法写入数据文件夹 %1：").arg(native(dataDir));
    Descriptor out(createNew(copy.file));
    if (out.get() < 0)
        throw DatabaseError(writeFailure + FileErrorText::ofErrno(errno));
    copyAll(in.get(), out.get(), st.st_size, progress,
            QStringLiteral("无法读取文件 %1：").arg(native(backupFile)), writeFailure);
    if (!out.close())
        throw DatabaseError(writeFailure + FileErrorText::ofErrno(errno));
    const QString problem = problemWith(copy.file, key);
    if (!problem.isEmpty())
        throw DatabaseError(QString(problem).replace(native(copy.file), native(backupFile)) +
                            QStringLiteral("\n当前数据没有改变。"));
    return copy;
}

QString DatabaseBackup::finishRestore(Database& live, const QString& livePath,
                                      const RestoreCopy& incoming, const QString& key,
                                      const QDateTime& now) {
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
        const QString stamp =
            QStringLiteral(".before-restore-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
        kept = livePath + stamp;
        for (int n = 2; QFileInfo::exists(kept); ++n)
            kept = livePath + stamp + QStringLiteral("-%1").arg(n);
        // A second name for the current file keeps it as it is at no
        // cost; where links are not possible it is copied.
        if (::link(encoded(livePath).constData(), encoded(kept).constData()) != 0 &&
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
                throw DatabaseError(QStringLiteral("无法移开日志文件 %1：%2。当前数据没有改变。")
                                        .arg(native(wal), error));
            }
            QFile::remove(shm);
        }
    }
    QString error;
    if (!renameOver(incoming.file, livePath, &error)) {
        reopen();
        throw DatabaseError(QStringLiteral("无法替换数据库文件 %1：%2。当前数据没有改变。")
                                .arg(native(livePath), error));
    }
    return kept;
}

QString DatabaseBackup::restore(Database& live, const QString& livePath, const QString& backupFile,
                                const QString& key, const QDateTime& now) {
    return finishRestore(live, livePath, prepareRestore(livePath, backupFile, key), key, now);
}
