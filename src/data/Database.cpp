#include "data/Database.h"

#include "data/DatabaseError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlcipher/sqlite3.h>

namespace {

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

} // namespace

Database::~Database() { close(); }

void Database::fail(const QString& what, int rc) {
    const QString engine = engineText(db_, rc);
    throw DatabaseError(what.isEmpty() ? engine : what + QStringLiteral("\n") + engine);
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
    // With a wrong key (or a file that is not a database) the first read fails.
    char* err = nullptr;
    const int rc =
        sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    QString text = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        const QString p = path_;
        close();
        throw DatabaseError(QStringLiteral("无法打开数据库文件 %1：密码错误或不是数据库文件。\n%2")
                                .arg(QDir::toNativeSeparators(p), text));
    }
}

void Database::open(const QString& path, const QString& key) {
    close();
    if (!QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("找不到数据库文件：%1").arg(QDir::toNativeSeparators(path)));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    db_ = db;
    path_ = path;
    if (rc != SQLITE_OK) {
        const QString engine = engineText(db_, rc);
        close();
        throw DatabaseError(QStringLiteral("无法打开数据库文件 %1。\n%2")
                                .arg(QDir::toNativeSeparators(path), engine));
    }
    applyKey(key);
    checkReadable();
    sqlite3_busy_timeout(db_, 5000);
    exec(QStringLiteral("PRAGMA foreign_keys = OFF"));
}

void Database::create(const QString& path, const QString& key) {
    close();
    if (QFileInfo::exists(path))
        throw DatabaseError(
            QStringLiteral("数据库文件已经存在：%1").arg(QDir::toNativeSeparators(path)));
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_ = db;
    path_ = path;
    if (rc != SQLITE_OK) {
        const QString engine = engineText(db_, rc);
        close();
        throw DatabaseError(QStringLiteral("无法创建数据库文件 %1。\n%2")
                                .arg(QDir::toNativeSeparators(path), engine));
    }
    applyKey(key);
    sqlite3_busy_timeout(db_, 5000);
}

void Database::close() {
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    depth_ = 0;
}

sqlite3_stmt* Database::prepare(const QString& sql, const Params& params) {
    if (!db_)
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    int rc = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr);
    if (rc != SQLITE_OK)
        fail(QString(), rc);
    const int expected = sqlite3_bind_parameter_count(st);
    if (expected != params.size()) {
        sqlite3_finalize(st);
        throw DatabaseError(QStringLiteral("语句参数个数不符（需要 %1 个，给出 %2 个）：%3")
                                .arg(expected)
                                .arg(params.size())
                                .arg(sql));
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        const int n = i + 1;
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
        if (rc != SQLITE_OK) {
            sqlite3_finalize(st);
            fail(QString(), rc);
        }
    }
    return st;
}

int Database::exec(const QString& sql, const Params& params) {
    sqlite3_stmt* st = prepare(sql, params);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return sqlite3_changes(db_);
}

RowSet Database::query(const QString& sql, const Params& params) {
    sqlite3_stmt* st = prepare(sql, params);
    const int n = sqlite3_column_count(st);
    QStringList columns, types;
    for (int i = 0; i < n; ++i) {
        columns << QString::fromUtf8(sqlite3_column_name(st, i));
        const char* t = sqlite3_column_decltype(st, i);
        types << (t ? QString::fromUtf8(t) : QString());
    }
    QVector<QVector<QVariant>> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QVector<QVariant> row(n);
        for (int i = 0; i < n; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                row[i] = QVariant(qint64(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row[i] = QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_TEXT:
                row[i] = QVariant(QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                    sqlite3_column_bytes(st, i)));
                break;
            case SQLITE_BLOB:
                row[i] = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st, i)),
                                             sqlite3_column_bytes(st, i)));
                break;
            default:
                row[i] = QVariant();
                break;
            }
        }
        rows.append(std::move(row));
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        fail(QString(), rc);
    return RowSet(columns, types, std::move(rows));
}

QVariant Database::scalar(const QString& sql, const Params& params) {
    RowSet rs = query(sql, params);
    if (rs.isEmpty() || rs.columns().isEmpty())
        return QVariant();
    return rs.value(0, 0);
}

QStringList Database::userTables() {
    RowSet rs = query(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' "
                                     "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    QStringList out;
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, 0);
    return out;
}

qint64 Database::lastInsertId() const { return db_ ? sqlite3_last_insert_rowid(db_) : 0; }

int Database::schemaVersion() { return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong()); }

void Database::setSchemaVersion(int version) {
    // PRAGMA takes no parameters; the version is our own integer.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

void Database::rekey(const QString& newKey) {
    if (!db_)
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    const QByteArray sql = (QStringLiteral("PRAGMA rekey = ") + keyLiteral(newKey)).toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(QStringLiteral("无法更换数据库密码。"), rc);
}

void Database::begin() {
    if (depth_ == 0)
        exec(QStringLiteral("BEGIN IMMEDIATE"));
    else
        exec(QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    ++depth_;
}

void Database::commit() {
    if (depth_ <= 0)
        return;
    --depth_;
    if (depth_ == 0)
        exec(QStringLiteral("COMMIT"));
    else
        exec(QStringLiteral("RELEASE sp%1").arg(depth_));
}

void Database::rollback() {
    if (depth_ <= 0)
        return;
    --depth_;
    if (!db_)
        return;
    // Rolling back must not throw from a destructor; errors here mean the
    // engine already rolled back.
    const QByteArray sql = depth_ == 0 ? QByteArray("ROLLBACK")
                                       : QStringLiteral("ROLLBACK TO sp%1; RELEASE sp%1")
                                             .arg(depth_)
                                             .toUtf8();
    sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr);
}

Transaction::Transaction(Database& db) : db_(db) { db_.begin(); }

Transaction::~Transaction() {
    if (!done_)
        db_.rollback();
}

void Transaction::commit() {
    db_.commit();
    done_ = true;
}
