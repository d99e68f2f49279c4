#include "data/PgConnection.h"

#include "data/DatabaseError.h"

#include <QMetaType>
#include <QVarLengthArray>
#include <libpq-fe.h>
#include <memory>
#include <vector>

namespace {

// Kept statements per connection; texts with IN lists of varying length are
// the only ones that multiply.
constexpr int preparedLimit = 256;

// Type OIDs of the server's built-in types (pg_type.h).
enum : Oid {
    boolOid = 16,
    byteaOid = 17,
    int8Oid = 20,
    int2Oid = 21,
    int4Oid = 23,
    oidOid = 26,
    float4Oid = 700,
    float8Oid = 701,
    numericOid = 1700,
};

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

QString text(const char* s) {
    return QString::fromUtf8(s ? s : "").trimmed();
}

// "?" -> "$1", "$2", ... outside quoted text, quoted names and comments.
QByteArray numberPlaceholders(const QByteArray& sql, int* count) {
    QByteArray out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c == '\'' || c == '"') {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const qsizetype end = sql.indexOf('\n', i);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const qsizetype end = sql.indexOf("*/", i + 2);
            const qsizetype stop = end < 0 ? sql.size() - 1 : end + 1;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == '?') {
            out += '$';
            out += QByteArray::number(++n);
        } else {
            out += c;
        }
    }
    *count = n;
    return out;
}

// The statement with numbered placeholders, refused when its parameters
// are not the ones given.
QByteArray numberedText(const QString& sql, const QVariantList& params, int* count) {
    QByteArray numbered = numberPlaceholders(sql.toUtf8(), count);
    if (*count != params.size())
        throw DatabaseError(QStringLiteral("语句参数个数不符（需要 %1 个，给出 %2 个）：%3")
                                .arg(*count)
                                .arg(params.size())
                                .arg(sql));
    return numbered;
}

bool isInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isReal(const QVariant& v) {
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// The type a value is bound with: numbers as numbers, so that they are
// compared and summed as numbers; text untyped, so that the server reads it
// as whatever the column beside it is.  With typed numbers off, numbers too
// go untyped (as their decimal text), for the few statements that compare a
// number with a text column.
char typeLetter(const QVariant& v, bool typedNumbers) {
    if (!v.isValid() || v.isNull())
        return 'u';
    if (v.typeId() == QMetaType::QByteArray)
        return 'b';
    if (typedNumbers && isInteger(v))
        return 'i';
    if (typedNumbers && isReal(v))
        return 'f';
    return 'u';
}

Oid oidOf(char letter) {
    switch (letter) {
    case 'b':
        return byteaOid;
    case 'i':
        return int8Oid;
    case 'f':
        return float8Oid;
    default:
        return 0;
    }
}

// Statements that change the schema: prepared statements naming what they
// changed would fail afterwards ("cached plan must not change result type").
bool changesSchema(const QString& sql) {
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("CREATE")) || head.startsWith(QLatin1String("DROP")) ||
           head.startsWith(QLatin1String("ALTER"));
}

// Statements run once and not kept.
bool isOneOff(const QString& sql) {
    const QString head = sql.trimmed().left(10).toUpper();
    for (const char* word : {"CREATE", "DROP", "ALTER", "BEGIN", "COMMIT", "END", "ROLLBACK",
                             "SAVEPOINT", "RELEASE", "SET ", "DEALLOCATE", "LOCK"})
        if (head.startsWith(QLatin1String(word)))
            return true;
    return false;
}

// The server's (or libpq's) own words follow ours in brackets.
[[noreturn]] void failResult(const PGresult* r, pg_conn* conn, const QString& where) {
    QString message = text(r ? PQresultErrorMessage(r) : PQerrorMessage(conn));
    if (message.isEmpty())
        message = text(PQerrorMessage(conn));
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    throw DatabaseError(QStringLiteral("数据库服务器 %1 上的操作失败（%2）").arg(where, message), 0,
                        QString::fromLatin1(state ? state : ""));
}

} // namespace

// Filling a RowSet is private to it; this class is its friend.
class PgRowFiller {
public:
    static QStringList names(const PGresult* r) {
        QStringList columns;
        const int n = PQnfields(r);
        for (int i = 0; i < n; ++i)
            columns << QString::fromUtf8(PQfname(r, i));
        return columns;
    }
    static RowSet make(const PGresult* r, const QStringList& columns) {
        const int n = PQnfields(r);
        QStringList types;
        QVarLengthArray<Oid, 32> oids;
        for (int i = 0; i < n; ++i) {
            const Oid t = PQftype(r, i);
            oids.append(t);
            // Yes/no flags are kept as small integers on the server.
            types << (t == int2Oid ? QStringLiteral("BIT") : QString());
        }
        RowSet rows(columns, types);
        const int count = PQntuples(r);
        for (int row = 0; row < count; ++row) {
            for (int col = 0; col < n; ++col)
                add(rows, r, row, col, oids[col]);
            rows.endRow();
        }
        return rows;
    }

private:
    static void add(RowSet& rows, const PGresult* r, int row, int col, Oid type) {
        if (PQgetisnull(r, row, col)) {
            rows.addNull();
            return;
        }
        const char* v = PQgetvalue(r, row, col);
        const int len = PQgetlength(r, row, col);
        switch (type) {
        case boolOid:
            rows.addInteger(v[0] == 't' ? 1 : 0);
            return;
        case int2Oid:
        case int4Oid:
        case int8Oid:
        case oidOid:
            rows.addInteger(QByteArray::fromRawData(v, len).toLongLong());
            return;
        case float4Oid:
        case float8Oid:
            rows.addReal(QByteArray::fromRawData(v, len).toDouble());
            return;
        case numericOid: {
            // Sums of whole numbers come back as numeric; keep them whole.
            const QByteArray b = QByteArray::fromRawData(v, len);
            bool whole = false;
            const qint64 i = b.toLongLong(&whole);
            if (whole)
                rows.addInteger(i);
            else
                rows.addReal(b.toDouble());
            return;
        }
        case byteaOid: {
            size_t size = 0;
            unsigned char* bytes =
                PQunescapeBytea(reinterpret_cast<const unsigned char*>(v), &size);
            rows.addBytes(reinterpret_cast<const char*>(bytes), int(size), RowSet::Tag::Blob);
            PQfreemem(bytes);
            return;
        }
        default:
            rows.addBytes(v, len, RowSet::Tag::Text);
            return;
        }
    }
};

namespace {

QHash<QString, QString>& knownNames() {
    static QHash<QString, QString> names;
    return names;
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

void PgConnection::setKnownNames(const QStringList& names) {
    for (const QString& n : names)
        knownNames().insert(n.toLower(), n);
}

QStringList PgConnection::spelledColumns(const QString& sql, const QStringList& folded) {
    QStringList out;
    for (const QString& name : folded) {
        QString spelled = name;
        bool found = false;
        // The first whole-word occurrence in the statement.
        for (qsizetype at = sql.indexOf(name, 0, Qt::CaseInsensitive); at >= 0 && !name.isEmpty();
             at = sql.indexOf(name, at + 1, Qt::CaseInsensitive)) {
            const qsizetype end = at + name.size();
            if ((at > 0 && isNameChar(sql[at - 1])) || (end < sql.size() && isNameChar(sql[end])))
                continue;
            spelled = sql.mid(at, name.size());
            found = true;
            break;
        }
        if (!found)
            spelled = knownNames().value(name, name);
        out << spelled;
    }
    return out;
}

PgConnection::~PgConnection() {
    close();
}

void PgConnection::close() {
    if (conn_) {
        PQfinish(conn_);
        conn_ = nullptr;
    }
    prepared_.clear();
}

void PgConnection::failConnection(const QString& what) {
    const QString engine = text(PQerrorMessage(conn_));
    const bool needsPassword = PQconnectionNeedsPassword(conn_) != 0;
    close();
    throw DatabaseError(what + QStringLiteral("\n") + engine, 0,
                        needsPassword ? DatabaseError::passwordNeededState() : QString());
}

void PgConnection::connect(const QString& conninfo, const QString& password) {
    close();
    const QByteArray info = conninfo.toUtf8();
    const QByteArray pass = password.toUtf8();
    std::vector<const char*> keys = {"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values = {info.constData(), "UTF8", "lansui"};
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(pass.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // expand_dbname: the dbname entry may hold a whole connection string.
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_)
        throw DatabaseError(QStringLiteral("无法连接数据库服务器：内存不足。"));
    if (PQstatus(conn_) != CONNECTION_OK)
        failConnection(QStringLiteral("无法连接数据库服务器 %1。").arg(describe()));
    // Notices (an index that already exists, ...) are not the user's business.
    PQsetNoticeProcessor(
        conn_, [](void*, const char*) {}, nullptr);
    applySettings();
}

void PgConnection::applySettings() {
    run(QStringLiteral("SET datestyle = ISO"), {});
}

bool PgConnection::isLost() const {
    return conn_ && PQstatus(conn_) == CONNECTION_BAD;
}

void PgConnection::reconnect() {
    if (!conn_)
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    // The server forgot the session's prepared statements with the session.
    prepared_.clear();
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK)
        throw DatabaseError(QStringLiteral("无法重新连接数据库服务器 %1（%2）")
                                .arg(describe(), text(PQerrorMessage(conn_))));
    applySettings();
}

QString PgConnection::describe() const {
    if (!conn_)
        return QString();
    const QString host = text(PQhost(conn_));
    return QStringLiteral("%1:%2/%3")
        .arg(host.isEmpty() ? QStringLiteral("localhost") : host, text(PQport(conn_)),
             text(PQdb(conn_)));
}

bool PgConnection::inTransaction() const {
    if (!conn_)
        return false;
    const PGTransactionStatusType s = PQtransactionStatus(conn_);
    return s == PQTRANS_INTRANS || s == PQTRANS_INERROR || s == PQTRANS_ACTIVE;
}

bool PgConnection::inFailedTransaction() const {
    return conn_ && PQtransactionStatus(conn_) == PQTRANS_INERROR;
}

void PgConnection::runQuietly(const char* sql) {
    if (conn_)
        Result(PQexec(conn_, sql));
}

void PgConnection::forgetPrepared() {
    prepared_.clear();
    runQuietly("DEALLOCATE ALL");
}

const PgConnection::Prepared& PgConnection::prepare(const QString& sql, const QByteArray& signature,
                                                    const QVariantList& params) {
    const QByteArray key = signature + '|' + sql.toUtf8();
    auto it = prepared_.constFind(key);
    if (it != prepared_.constEnd())
        return *it;
    if (prepared_.size() >= preparedLimit)
        forgetPrepared();
    int count = 0;
    const QByteArray numbered = numberedText(sql, params, &count);
    QVarLengthArray<Oid, 16> types;
    for (char letter : signature)
        types.append(oidOf(letter));
    Prepared p;
    p.name = "s" + QByteArray::number(++nextName_);
    p.params = count;
    Result r(PQprepare(conn_, p.name.constData(), numbered.constData(), count,
                       types.isEmpty() ? nullptr : types.constData()));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        failResult(r.get(), conn_, describe());
    return *prepared_.insert(key, p);
}

RowSet PgConnection::run(const QString& sql, const QVariantList& params, int* changed) {
    if (!conn_)
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    // Values in the server's text form, bytes as they are.
    std::vector<QByteArray> data(size_t(params.size()));
    QVarLengthArray<const char*, 16> values;
    QVarLengthArray<int, 16> lengths, formats;
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params[i];
        QByteArray& d = data[size_t(i)];
        if (!v.isValid() || v.isNull()) {
            values.append(nullptr);
            lengths.append(0);
            formats.append(0);
            continue;
        }
        if (v.typeId() == QMetaType::QByteArray) {
            d = v.toByteArray();
            formats.append(1);
        } else {
            if (v.typeId() == QMetaType::Bool)
                d = v.toBool() ? "1" : "0";
            else if (isInteger(v))
                d = QByteArray::number(v.toLongLong());
            else if (isReal(v))
                d = QByteArray::number(v.toDouble(), 'g', 17);
            else
                d = v.toString().toUtf8();
            formats.append(0);
        }
        values.append(d.constData());
        lengths.append(int(d.size()));
    }

    Result r;
    Prepared* used = nullptr;
    if (params.isEmpty() || isOneOff(sql)) {
        int count = 0;
        const QByteArray numbered = numberedText(sql, params, &count);
        if (isOneOff(sql)) {
            r.reset(PQexecParams(conn_, numbered.constData(), count, nullptr, values.constData(),
                                 lengths.constData(), formats.constData(), 0));
        } else {
            const Prepared& p = prepare(sql, QByteArray(), params);
            used = const_cast<Prepared*>(&p);
            r.reset(PQexecPrepared(conn_, p.name.constData(), 0, nullptr, nullptr, nullptr, 0));
        }
    } else {
        // Numbers typed first; a statement that compares a number with text
        // (which the server refuses with "operator does not exist") is
        // prepared again with the numbers untyped.
        QByteArray typed, untyped;
        for (const QVariant& v : params) {
            typed += typeLetter(v, true);
            untyped += typeLetter(v, false);
        }
        const Prepared* p = nullptr;
        const QByteArray untypedKey = untyped + '|' + sql.toUtf8();
        if (typed != untyped && prepared_.contains(untypedKey)) {
            p = &prepared_[untypedKey];
        } else {
            const QByteArray typedKey = typed + '|' + sql.toUtf8();
            // A failed PREPARE inside a transaction would fail the whole
            // transaction; a savepoint keeps the second try possible.  This
            // happens once per statement text.
            const bool guard = typed != untyped && !prepared_.contains(typedKey) &&
                               inTransaction() && !inFailedTransaction();
            if (guard)
                runQuietly("SAVEPOINT lansui_prepare");
            try {
                p = &prepare(sql, typed, params);
                if (guard)
                    runQuietly("RELEASE SAVEPOINT lansui_prepare");
            } catch (const DatabaseError& e) {
                if (guard) {
                    runQuietly("ROLLBACK TO SAVEPOINT lansui_prepare");
                    runQuietly("RELEASE SAVEPOINT lansui_prepare");
                }
                const bool mismatch = e.sqlState() == QLatin1String("42883") ||
                                      e.sqlState() == QLatin1String("42804");
                if (!mismatch || typed == untyped || inFailedTransaction())
                    throw;
                p = &prepare(sql, untyped, params);
            }
        }
        used = const_cast<Prepared*>(p);
        r.reset(PQexecPrepared(conn_, p->name.constData(), int(params.size()), values.constData(),
                               lengths.constData(), formats.constData(), 0));
    }
    if (!r)
        failResult(nullptr, conn_, describe());
    const ExecStatusType status = PQresultStatus(r.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        failResult(r.get(), conn_, describe());
    if (changesSchema(sql))
        forgetPrepared();
    if (changed)
        *changed = QByteArray(PQcmdTuples(r.get())).toInt();
    if (status != PGRES_TUPLES_OK)
        return RowSet();
    // Column names are spelled once per kept statement.
    if (used && used->columns.size() == PQnfields(r.get()))
        return PgRowFiller::make(r.get(), used->columns);
    QStringList columns = spelledColumns(sql, PgRowFiller::names(r.get()));
    if (used)
        used->columns = columns;
    return PgRowFiller::make(r.get(), columns);
}
