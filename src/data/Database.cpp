#include "data/Database.h"

#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/PgConnection.h"
#include "data/QueryCursor.h"
#include "data/Schema.h"

#include <QDir>
#include <QRegularExpression>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace {

// Enough for every statement the program builds from its fixed pieces; IN
// lists of varying length are the only texts that multiply.
constexpr int cacheLimit = 256;

QString engineText(sqlite3* db, int rc) {
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    if (msg.isEmpty())
        msg = QString::fromUtf8(sqlite3_errstr(rc));
    return msg;
}

QString keyLiteral(const QString& key) {
    // PRAGMA key takes no bound parameters; the key is written as a quoted
    // literal with its quotes doubled.
    QString k = key;
    k.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + k + QLatin1Char('\'');
}

bool isBusyCode(int rc) {
    return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
}

// Statements that change the schema or the connection's state are run once
// and not kept: they are rare, and a kept one could outlive what it names.
bool changesSchemaOrState(const QByteArray& text) {
    const QByteArray head = text.trimmed().left(10).toUpper();
    for (const char* word :
         {"CREATE", "DROP", "ALTER", "PRAGMA", "BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT",
          "RELEASE", "VACUUM", "ATTACH", "DETACH", "ANALYZE", "REINDEX"})
        if (head.startsWith(word))
            return true;
    return false;
}

bool changesSchema(const QByteArray& text) {
    const QByteArray head = text.trimmed().left(6).toUpper();
    return head.startsWith("CREATE") || head.startsWith("DROP") || head.startsWith("ALTER");
}

} // namespace

bool DatabaseError::isUniqueViolation() const {
    return code_ == SQLITE_CONSTRAINT_UNIQUE || code_ == SQLITE_CONSTRAINT_PRIMARYKEY ||
           sqlState_ == QLatin1String("23505");
}

bool DatabaseError::isBusy() const {
    // On the server: a lock not granted in time, a deadlock broken, a
    // serialization failure; each is worth trying again.
    return isBusyCode(code_) || sqlState_ == QLatin1String("55P03") ||
           sqlState_ == QLatin1String("40P01") || sqlState_ == QLatin1String("40001");
}

// One use of a prepared statement: taken from the connection's cache (or
// compiled), bound, and on leaving reset for the next use or finalized.
class Database::Statement {
public:
    Statement(Database& db, const QString& sql, const Params& params)
        : db_(db), text_(sql.toUtf8()) {
        if (!db_.db_)
            throw DatabaseError(QStringLiteral("数据库没有打开。"));
        keep_ = !changesSchemaOrState(text_);
        // A table read by an open cursor cannot be changed under it.
        if (changesSchema(text_))
            db_.suspendCursors();
        if (keep_) {
            auto it = db_.cache_.constFind(text_);
            // A statement still running (a nested use of the same text) is
            // not shared; this use compiles its own.
            if (it != db_.cache_.constEnd() && !sqlite3_stmt_busy(*it))
                st_ = *it;
            else if (it != db_.cache_.constEnd())
                keep_ = false;
        }
        if (!st_) {
            st_ = db_.compile(sql);
            if (keep_) {
                if (db_.cache_.size() >= cacheLimit)
                    db_.clearCache();
                db_.cache_.insert(text_, st_);
            }
        }
        try {
            db_.bind(st_, sql, params);
        } catch (...) {
            // The destructor does not run for a half-made object.
            if (keep_)
                sqlite3_clear_bindings(st_);
            else
                sqlite3_finalize(st_);
            throw;
        }
    }
    ~Statement() {
        if (keep_) {
            sqlite3_reset(st_);
            sqlite3_clear_bindings(st_);
        } else {
            sqlite3_finalize(st_);
        }
        if (ranSchemaChange_)
            db_.clearCache();
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return st_; }
    int step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_DONE && changesSchema(text_))
            ranSchemaChange_ = true;
        return rc;
    }

private:
    Database& db_;
    QByteArray text_;
    sqlite3_stmt* st_ = nullptr;
    bool keep_ = false;
    bool ranSchemaChange_ = false;
};

Database::Database() = default;

Database::~Database() {
    close();
    for (QueryCursor* c : std::as_const(cursors_))
        c->db_ = nullptr;
}

void Database::suspendCursors() {
    for (QueryCursor* c : std::as_const(cursors_))
        c->suspend();
}

RowSet Database::emptyResult(sqlite3_stmt* st) {
    const int n = sqlite3_column_count(st);
    QStringList columns, types;
    for (int i = 0; i < n; ++i) {
        columns << QString::fromUtf8(sqlite3_column_name(st, i));
        const char* t = sqlite3_column_decltype(st, i);
        types << (t ? QString::fromUtf8(t) : QString());
    }
    return RowSet(columns, types);
}

void Database::readRow(sqlite3_stmt* st, int n, RowSet& rows) {
    for (int i = 0; i < n; ++i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER:
            rows.addInteger(qint64(sqlite3_column_int64(st, i)));
            break;
        case SQLITE_FLOAT:
            rows.addReal(sqlite3_column_double(st, i));
            break;
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
            rows.addBytes(text, sqlite3_column_bytes(st, i), RowSet::Tag::Text);
            break;
        }
        case SQLITE_BLOB: {
            const char* blob = static_cast<const char*>(sqlite3_column_blob(st, i));
            rows.addBytes(blob, sqlite3_column_bytes(st, i), RowSet::Tag::Blob);
            break;
        }
        default:
            rows.addNull();
            break;
        }
    }
    rows.endRow();
}

void Database::fail(const QString& what, int rc) {
    const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
    const QString engine = engineText(db_, rc);
    throw DatabaseError(what.isEmpty() ? engine : what + QStringLiteral("\n") + engine,
                        code ? code : rc);
}

void Database::failBusy(int rc) {
    const QString engine = engineText(db_, rc);
    const QString p = path_;
    close();
    throw DatabaseError(QStringLiteral("数据库文件 %1 正被其他程序使用，请稍后再试。\n%2")
                            .arg(QDir::toNativeSeparators(p), engine),
                        rc);
}

void Database::setBusyTimeout(int milliseconds) {
    busyTimeout_ = milliseconds;
    if (db_)
        sqlite3_busy_timeout(db_, busyTimeout_);
    if (pg_)
        applyServerSettings();
}

void Database::applyServerSettings() {
    // On the server another clerk's row lock is waited for as long as on the
    // file; then the statement fails as busy.
    pg_->run(QStringLiteral("SET lock_timeout = %1").arg(busyTimeout_), {});
}

namespace {

QString notSavedText() {
    return QStringLiteral("与数据库服务器的连接中断过，进行中的保存没有完成，没有写入任何内容。"
                          "请再做一次。");
}

} // namespace

template <typename Run> auto Database::onServer(Run&& run) -> decltype(run()) {
    if (lostTransaction_) {
        // Nothing of a transaction the server forgot may run on the new
        // connection, where it would be written outside any transaction.
        if (depth_ > 0)
            throw DatabaseError(notSavedText(), 0, DatabaseError::connectionLostState());
        lostTransaction_ = false;
    }
    if (pg_->isLost()) {
        // An earlier try to connect again failed; nothing was running since.
        try {
            pg_->reconnect();
            applyServerSettings();
        } catch (const DatabaseError& e) {
            throw DatabaseError(
                QStringLiteral("与数据库服务器 %1 的连接中断了，仍然无法重新连接，操作没有完成。"
                               "请检查服务器和网络后再试。\n%2")
                    .arg(location(), e.message()),
                0, DatabaseError::connectionLostState());
        }
    }
    try {
        return run();
    } catch (const DatabaseError& e) {
        if (!pg_->isLost())
            throw;
        connectionLost(e.message());
    }
}

void Database::connectionLost(const QString& engine) {
    const bool inTransaction = depth_ > 0;
    lostTransaction_ = inTransaction;
    // A break found by the COMMIT itself may have come after the server
    // committed: then nobody here can say whether it was saved.
    const QString what =
        committing_     ? QStringLiteral("正在提交的保存不能确定是否已写入，请先查看数据再决定是否重做")
        : inTransaction ? QStringLiteral("进行中的保存没有完成，没有写入任何内容，请再做一次")
                        : QStringLiteral("刚才的操作没有完成，请再做一次");
    QString again;
    try {
        pg_->reconnect();
        applyServerSettings();
    } catch (const DatabaseError& e) {
        again = e.message();
    }
    if (again.isEmpty())
        throw DatabaseError(QStringLiteral("与数据库服务器 %1 的连接中断了，已重新连接。%2。\n%3")
                                .arg(location(), what, engine),
                            0, DatabaseError::connectionLostState());
    throw DatabaseError(QStringLiteral("与数据库服务器 %1 的连接中断了，重新连接没有成功，请检查服务器和网络。"
                                       "%2。\n%3\n%4")
                            .arg(location(), what, engine, again),
                        0, DatabaseError::connectionLostState());
}

void Database::applyKey(const QString& key) {
    const QByteArray sql = (QStringLiteral("PRAGMA key = ") + keyLiteral(key)).toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("无法设置数据库密码。"), rc);
}

void Database::checkReadable() {
    // With a wrong key (or a file that is not a database) the first read
    // fails.  So does it while another program holds the file locked, which
    // is no reason to doubt the key.
    char* err = nullptr;
    const int rc =
        sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    QString text = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    if (rc == SQLITE_OK)
        return;
    const int code = sqlite3_extended_errcode(db_);
    if (isBusyCode(rc) || isBusyCode(code))
        failBusy(code);
    const QString p = path_;
    close();
    // Only "not a database" speaks of the key; a file or folder that cannot
    // be read (a write-ahead log in a read-only folder) says so in the
    // engine's words.
    if ((code & 0xff) != SQLITE_NOTADB)
        throw DatabaseError(
            QStringLiteral("无法打开数据库文件 %1。\n%2").arg(QDir::toNativeSeparators(p), text),
            code);
    throw DatabaseError(QStringLiteral("无法打开数据库文件 %1：密码错误或不是数据库文件。\n%2")
                            .arg(QDir::toNativeSeparators(p), text),
                        code);
}

void Database::applySettings() {
    try {
        // Write-ahead log: readers never wait for the writer, a commit is one
        // append to the log instead of rewriting pages through a rollback
        // journal, and a crash at any moment leaves the file consistent.
        // synchronous=FULL syncs the log once at every commit, so a saved
        // document (whose form may already be printed) survives a power cut
        // too.  Measured on this machine: about 5 ms per save with FULL,
        // 0.4 ms with NORMAL; NORMAL would lose the last saves on power loss
        // for a gain nobody sees at one commit per document.  Writes of many
        // rows run in one transaction, so they pay the sync once.  Until a
        // checkpoint the newest changes live in "db.edb-wal": copy the file
        // only after checkpoint().  A file that cannot be written keeps its
        // journal mode.
        if (!sqlite3_db_readonly(db_, "main"))
            exec(QStringLiteral("PRAGMA journal_mode = WAL"));
        exec(QStringLiteral("PRAGMA synchronous = FULL"));
        exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
        // Every page read from the file is decrypted and checked before use;
        // up to 128 MiB of decrypted pages (the engine's default is 2 MiB)
        // keep in memory the item catalogue, the stock rows and the indexes
        // a clerk works with, and also the line tables that a report or
        // statistics over ten years reads whole (on such a file the lines of
        // the six kinds a day report reads are about 70 MiB; with 32 MiB each
        // run read and decrypted every page again).  Pages are allocated as
        // they are read, so a small file, or a day without such reports,
        // costs no more.
        exec(QStringLiteral("PRAGMA cache_size = -131072"));
    } catch (const DatabaseError& e) {
        if (e.isBusy())
            failBusy(e.code());
        close();
        throw;
    }
}

void Database::openFile(const QString& path, int flags, const QString& failText) {
    sqlite3* db = nullptr;
    // A connection serves one thread at a time (background work opens its
    // own), so the engine need not lock it around every call: reading a
    // column of a row is a call, and a list over ten years reads millions.
    const int rc =
        sqlite3_open_v2(path.toUtf8().constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    db_ = db;
    path_ = path;
    if (rc != SQLITE_OK) {
        const QString engine = engineText(db_, rc);
        close();
        throw DatabaseError(failText.arg(QDir::toNativeSeparators(path), engine), rc);
    }
    sqlite3_extended_result_codes(db_, 1);
    // Before the first read: a file busy at start waits like any other.
    sqlite3_busy_timeout(db_, busyTimeout_);
}

void Database::open(const QString& path, const QString& key) {
    close();
    Dialect::setEngine(Dialect::Engine::SQLite);
    if (!QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("找不到数据库文件：%1").arg(QDir::toNativeSeparators(path)));
    openFile(path, SQLITE_OPEN_READWRITE, QStringLiteral("无法打开数据库文件 %1。\n%2"));
    applyKey(key);
    checkReadable();
    applySettings();
}

void Database::create(const QString& path, const QString& key) {
    close();
    Dialect::setEngine(Dialect::Engine::SQLite);
    if (QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("数据库文件已经存在：%1").arg(QDir::toNativeSeparators(path)));
    openFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
             QStringLiteral("无法创建数据库文件 %1。\n%2"));
    applyKey(key);
    applySettings();
}

void Database::connect(const QString& conninfo, const QString& password) {
    close();
    static const bool named = [] {
        PgConnection::setKnownNames(Schema::names());
        return true;
    }();
    Q_UNUSED(named);
    auto pg = std::make_unique<PgConnection>();
    pg->connect(conninfo, password);
    pg_ = std::move(pg);
    // Kept for messages: a password written into the string is left out.
    conninfo_ = conninfo;
    static const QRegularExpression passwordEntry(
        QStringLiteral("\\bpassword\\s*=\\s*('([^'\\\\]|\\\\.)*'|\\S*)\\s*"));
    conninfo_.remove(passwordEntry);
    Dialect::setEngine(Dialect::Engine::PostgreSQL);
    setBusyTimeout(busyTimeout_);
}

bool Database::isOpen() const { return db_ != nullptr || pg_ != nullptr; }

QString Database::location() const {
    if (pg_)
        return conninfo_.isEmpty() ? pg_->describe() : conninfo_;
    return path_;
}

void Database::clearCache() {
    for (sqlite3_stmt* st : std::as_const(cache_))
        sqlite3_finalize(st);
    cache_.clear();
}

void Database::close() {
    suspendCursors();
    clearCache();
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    pg_.reset();
    conninfo_.clear();
    depth_ = 0;
    lostTransaction_ = false;
}

void Database::checkpoint() {
    if (pg_)
        return; // the server keeps its own log
    if (!db_)
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    suspendCursors(); // a pending read would hold the log back
    const int rc =
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("无法把日志写回数据库文件。"), rc);
}

sqlite3_stmt* Database::compile(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, &tail);
    if (rc != SQLITE_OK)
        fail(QString(), rc);
    if (!st)
        throw DatabaseError(QStringLiteral("语句为空：%1").arg(sql));
    // One statement per text: whatever follows it must be blank or comments,
    // never a second statement that would silently not run.
    const char* end = text.constData() + text.size();
    if (tail && tail < end) {
        sqlite3_stmt* rest = nullptr;
        rc = sqlite3_prepare_v2(db_, tail, int(end - tail), &rest, nullptr);
        if (rc != SQLITE_OK || rest) {
            const QString extra = QString::fromUtf8(tail, int(end - tail)).trimmed();
            sqlite3_finalize(rest);
            sqlite3_finalize(st);
            throw DatabaseError(
                QStringLiteral("一次只能执行一条语句，多出的部分没有执行：%1").arg(extra));
        }
    }
    return st;
}

void Database::bind(sqlite3_stmt* st, const QString& sql, const Params& params) {
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size())
        throw DatabaseError(QStringLiteral("语句参数个数不符（需要 %1 个，给出 %2 个）：%3")
                                .arg(expected)
                                .arg(params.size())
                                .arg(sql));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
        int rc;
        if (!v.isValid() || v.isNull()) {
            rc = sqlite3_bind_null(st, n);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(st, n, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(st, n, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(st, n, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(st, n, s.constData(), int(s.size()), SQLITE_TRANSIENT);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            fail(QString(), rc);
    }
}

int Database::exec(const QString& sql, const Params& params) {
    if (pg_) {
        int changed = 0;
        onServer([&] { pg_->run(sql, params, &changed); });
        return changed;
    }
    Statement st(*this, sql, params);
    int rc;
    while ((rc = st.step()) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return sqlite3_changes(db_);
}

RowSet Database::query(const QString& sql, const Params& params) {
    if (pg_)
        return onServer([&] { return pg_->run(sql, params); });
    Statement stmt(*this, sql, params);
    sqlite3_stmt* st = stmt.get();
    const int n = sqlite3_column_count(st);
    // Cells are kept as the engine gives them; text is converted from UTF-8
    // only when it is read.
    RowSet rows = emptyResult(st);
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW)
        readRow(st, n, rows);
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return rows;
}

void Database::forEachBatch(const QString& sql, const Params& params,
                            const std::function<void(const RowSet&)>& onRows, int batchRows) {
    if (pg_) {
        const RowSet all = onServer([&] { return pg_->run(sql, params); });
        if (!all.isEmpty())
            onRows(all);
        return;
    }
    Statement stmt(*this, sql, params);
    sqlite3_stmt* st = stmt.get();
    const int n = sqlite3_column_count(st);
    RowSet rows = emptyResult(st);
    int rc;
    while ((rc = stmt.step()) == SQLITE_ROW) {
        readRow(st, n, rows);
        if (rows.count() >= batchRows) {
            onRows(rows);
            rows.clearRows();
        }
    }
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    if (!rows.isEmpty())
        onRows(rows);
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    RowSet rs = query(sql, params);
    if (rs.isEmpty() || rs.columns().isEmpty())
        return QVariant();
    return rs.value(0, 0);
}

QStringList Database::userTables() {
    RowSet rs = pg_ ? query(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                           "WHERE table_schema = current_schema() "
                                           "AND table_type = 'BASE TABLE' ORDER BY table_name"))
                    : query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList out;
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, 0);
    return out;
}

qint64 Database::lastInsertId() {
    if (pg_)
        return scalar(QStringLiteral("SELECT lastval()")).toLongLong();
    return db_ ? sqlite3_last_insert_rowid(db_) : 0;
}

// The server has no user_version; a one-row table holds the version there.
int Database::schemaVersion() {
    if (pg_) {
        if (!userTables().contains(QStringLiteral("lansui_version")))
            return 0;
        return int(scalar(QStringLiteral("SELECT version FROM lansui_version")).toLongLong());
    }
    return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
}

void Database::setSchemaVersion(int version) {
    if (pg_) {
        Transaction tx(*this);
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS lansui_version (version INTEGER NOT NULL)"));
        exec(QStringLiteral("DELETE FROM lansui_version"));
        exec(QStringLiteral("INSERT INTO lansui_version(version) VALUES(?)"), {version});
        tx.commit();
        return;
    }
    // PRAGMA takes no parameters; the version is our own integer.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void Database::rekey(const QString& newKey) {
    if (pg_)
        throw DatabaseError(QStringLiteral("服务器上的数据库没有文件密码，由服务器的账户和权限保护。"));
    if (!db_)
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    clearCache();
    const QByteArray sql = (QStringLiteral("PRAGMA rekey = ") + keyLiteral(newKey)).toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("无法更换数据库密码。"), rc);
}

bool Database::inTransaction() const {
    if (pg_)
        return pg_->inTransaction();
    return db_ && !sqlite3_get_autocommit(db_);
}

void Database::rawRollback(int toDepth) {
    if (toDepth == 0) {
        if (pg_)
            pg_->runQuietly("ROLLBACK");
        else
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    const QByteArray to = QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(toDepth).toUtf8();
    const QByteArray release = QStringLiteral("RELEASE SAVEPOINT sp%1").arg(toDepth).toUtf8();
    if (pg_) {
        pg_->runQuietly(to.constData());
        pg_->runQuietly(release.constData());
    } else {
        sqlite3_exec(db_, to.constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db_, release.constData(), nullptr, nullptr, nullptr);
    }
}

void Database::begin() {
    if (!isOpen())
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    // A transaction the server forgot with a broken connection takes no
    // new work until its guards have unwound.
    if (lostTransaction_ && depth_ > 0)
        throw DatabaseError(notSavedText(), 0, DatabaseError::connectionLostState());
    if (depth_ > 0 && !inTransaction())
        depth_ = 0; // the engine ended it; start afresh
    // The file takes its write lock at once, so that two programs never
    // both read and then fail to write; the server locks rows as they are
    // written (and as an outgoing check asks, Dialect::lockRows()).
    if (depth_ == 0)
        exec(pg_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    ++depth_;
}

void Database::commit() {
    if (depth_ <= 0 || !isOpen())
        throw DatabaseError(QStringLiteral("没有进行中的事务，没有写入任何内容。"));
    if (!inTransaction()) {
        // The engine rolled the whole transaction back on its own (a full
        // disk, an I/O error): nothing of it was written.
        depth_ = 0;
        throw DatabaseError(QStringLiteral("事务已被数据库撤销，没有写入任何内容。"));
    }
    if (pg_ && pg_->inFailedTransaction()) {
        // A statement failed inside it and the failure was caught: the
        // server would answer COMMIT with a silent rollback.
        rawRollback(0);
        depth_ = 0;
        throw DatabaseError(QStringLiteral("事务中的语句失败，事务已撤销，没有写入任何内容。"));
    }
    if (depth_ > 1) {
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
        --depth_;
        return;
    }
    committing_ = true;
    try {
        exec(QStringLiteral("COMMIT"));
        committing_ = false;
    } catch (const DatabaseError& e) {
        committing_ = false;
        if (e.isConnectionLost()) {
            // The message says what is known of the transaction; the new
            // connection has none open.
            depth_ = 0;
            lostTransaction_ = false;
            throw;
        }
        // A COMMIT that fails (the file locked by another program) leaves
        // the transaction open; end it so the connection is usable again and
        // nothing written in it can slip out with a later commit.
        if (inTransaction())
            rawRollback(0);
        depth_ = 0;
        throw DatabaseError(QStringLiteral("提交失败，没有写入任何内容。\n%1").arg(e.message()),
                            e.code());
    }
    depth_ = 0;
}

void Database::rollback() {
    if (depth_ <= 0)
        return;
    if (!inTransaction()) {
        depth_ = 0; // already rolled back by the engine
        return;
    }
    --depth_;
    // Rolling back must not throw from a destructor.
    if (depth_ == 0) {
        // A rollback aborts pending reads; cursors resume afterwards.
        suspendCursors();
        rawRollback(0);
        return;
    }
    rawRollback(depth_);
}

Transaction::Transaction(Database& db) : db_(db) {
    db_.begin();
    level_ = db_.transactionDepth();
}

Transaction::~Transaction() {
    if (!done_ && db_.transactionDepth() == level_)
        db_.rollback();
}

void Transaction::commit() {
    if (db_.transactionDepth() != level_)
        throw DatabaseError(QStringLiteral("事务已被撤销，没有写入任何内容。"));
    db_.commit();
    done_ = true;
}
