/*
 * Copies a database file of this program into an empty PostgreSQL database and then checks the
 * copy. copy() first refuses the wrong editions, a file whose schema version differs from this
 * program's, and a server that already holds any of the program's tables. It then creates the
 * schema on the server, clears the initial rows and copies each table in batched multi-row
 * INSERTs, converting every value to its server column's type through carried(). Next it moves
 * each id sequence past the highest key the file ever used, records the version and commits.
 * verify() afterwards compares row counts and stock ledger disagreements on both sides, and
 * Outcome::matches() turns that into a yes or no.
 */
#include "data/DatabaseMigration.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/QueryCursor.h"
#include "data/Schema.h"
#include "data/StockLedgerCheck.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <cmath>
#include <limits>

namespace {

// The server takes at most 65535 parameters in one statement.
constexpr int parameterLimit = 30000;

// The one-row table that holds the schema version on the server.
const QString versionTable = QStringLiteral("lansui_version");

// Where a value comes from, for the message when it cannot be carried over.
struct Place {
    // Holds references only, so a Place must not outlive the strings and id it was built from;
    // copyTable builds each one as a temporary inside the carried() call.
    const QString& table;
    const QString& column;
    const QVariant& id;
};

// Never returns, so the switch branches that end in it need no return of their own; the value is
// cut to 40 characters plus an ellipsis for the message.
[[noreturn]] void cannotCarry(const Place& at, const QVariant& value, const QString& why) {
    QString shown = value.toString();
    if (shown.size() > 40)
        shown = shown.left(40) + QStringLiteral("…");
    throw DatabaseError(QStringLiteral("表 %1 中 ID 为 %2 的记录，%3 列的值“%4”%5，无法迁移。"
                                       "请先在程序中改正这条记录。")
                            .arg(at.table, at.id.toString(), at.column, shown, why));
}

// Type names as information_schema.columns reports them in data_type; a type found in none of
// these lists goes through carried() unchanged.
bool isIntegerType(const QString& type) {
    return type == QLatin1String("integer") || type == QLatin1String("bigint") ||
           type == QLatin1String("smallint");
}

bool isRealType(const QString& type) {
    return type == QLatin1String("real") || type == QLatin1String("double precision") ||
           type == QLatin1String("numeric");
}

bool isTextType(const QString& type) {
    return type == QLatin1String("character varying") || type == QLatin1String("text") ||
           type == QLatin1String("character");
}

// Blank text in a number column is how a file says "no value" there.
bool blank(const QVariant& v) {
    // Only string values count, so "  " in an integer column becomes NULL rather than a refusal,
    // while a number 0 stays 0.
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

// A whole, finite double below 9.2e18 in magnitude fits in qint64: 3.0 gives 3, while 3.5 is
// refused. Text is tried as an integer first, then as a double through the Double branch, so "1e3"
// gives 1000 and "abc" is refused.
QVariant asInteger(const QVariant& v, const Place& at) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
        return v;
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
            return QVariant(qint64(d));
        cannotCarry(at, v, QStringLiteral("不是整数"));
    }
    default: {
        bool ok = false;
        const QString t = v.toString().trimmed();
        const qint64 n = t.toLongLong(&ok);
        if (ok)
            return QVariant(n);
        const double d = t.toDouble(&ok);
        if (ok)
            return asInteger(QVariant(d), at);
        cannotCarry(at, v, QStringLiteral("不是整数"));
    }
    }
}

// Integers widen to double; text must parse to a finite number, so a text that reads as infinity
// or NaN is refused.
QVariant asReal(const QVariant& v, const Place& at) {
    switch (v.typeId()) {
    case QMetaType::Double:
        return v;
    case QMetaType::LongLong:
        return QVariant(double(v.toLongLong()));
    default: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return QVariant(d);
        cannotCarry(at, v, QStringLiteral("不是数字"));
    }
    }
}

// Numbers are true when nonzero; text takes only 0, 1, true or false, in any letter case and with
// surrounding spaces.
QVariant asBoolean(const QVariant& v, const Place& at) {
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
        return QVariant(v.toDouble() != 0);
    default: {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("0") || t == QLatin1String("false"))
            return QVariant(false);
        if (t == QLatin1String("1") || t == QLatin1String("true"))
            return QVariant(true);
        cannotCarry(at, v, QStringLiteral("不是是/否值"));
    }
    }
}

// Integers are printed plainly and doubles in their shortest round-trip form, so 0.1 becomes "0.1"
// and not a long expansion.
QVariant asText(const QVariant& v, int maxLength, const Place& at) {
    QString t;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        t = QString::number(v.toLongLong());
        break;
    case QMetaType::Double:
        t = QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        break;
    case QMetaType::QByteArray:
        // The message shows a placeholder rather than the raw bytes.
        cannotCarry(at, QStringLiteral("（二进制数据）"), QStringLiteral("不是文字"));
    default:
        t = v.toString();
    }
    if (t.contains(QChar(0)))
        cannotCarry(at, v, QStringLiteral("含有空字符"));
    // The server counts characters, a QString UTF-16 units (never fewer).
    if (maxLength > 0 && t.size() > maxLength) {
        // Counting code points accepts text whose surrogate pairs inflate its UTF-16 size: with a
        // limit of 2, one emoji plus a letter has size 3 but only 2 characters, so it passes.
        const qsizetype characters = t.toUcs4().size();
        if (characters > maxLength)
            cannotCarry(at, v,
                        QStringLiteral("有 %1 个字符，超过了这一列的 %2 个字符")
                            .arg(characters)
                            .arg(maxLength));
    }
    return QVariant(t);
}

// A file's value in the form the server's column (of this data_type and
// length limit) takes.
QVariant carried(const QVariant& v, const QString& type, int maxLength, const Place& at) {
    // Null stays null in every column. Text columns are handled before blank(), so blank text
    // stays blank text there, and types outside the lists (dates, for instance) keep the value the
    // file gave.
    if (v.isNull())
        return QVariant();
    if (isTextType(type))
        return asText(v, maxLength, at);
    if (blank(v) && (isIntegerType(type) || isRealType(type) || type == QLatin1String("boolean")))
        return QVariant();
    if (isIntegerType(type))
        return asInteger(v, at);
    if (isRealType(type))
        return asReal(v, at);
    if (type == QLatin1String("boolean"))
        return asBoolean(v, at);
    return v;
}

} // namespace

// False when any table count differs or the disagreements differ, and also when counts is empty,
// so an outcome that checked no table is never a match.
bool DatabaseMigration::Outcome::matches() const {
    for (const TableCount& c : counts)
        if (!c.same())
            return false;
    return sameDisagreements && !counts.isEmpty();
}

DatabaseMigration::DatabaseMigration(Database& source, Database& target)
    : source_(source), target_(target) {}

// Takes the table name and the next key as its two parameters; pg_get_serial_sequence finds the
// sequence behind that table's id column.
QString DatabaseMigration::nextKeyStatement() {
    // With is_called false the next key handed out is the value set.
    return QStringLiteral("SELECT setval(pg_get_serial_sequence(?, 'id'), ?, false)");
}

// Returns one more than the larger of MAX(ID) and the table's sqlite_sequence entry: with ids up
// to 40 and a seq of 57 it gives 58, and an empty table with no entry gives 1.
qint64 DatabaseMigration::nextKey(const QString& table) {
    // The file never hands out a key again, even after its row is deleted
    // (AUTOINCREMENT keeps the highest in sqlite_sequence): nor must the
    // server, or an old reference would find a new row.
    qint64 used = source_.scalar(QStringLiteral("SELECT MAX(ID) FROM %1").arg(table)).toLongLong();
    // sqlite_sequence exists only once some AUTOINCREMENT table has been created, so it is looked
    // up in sqlite_master before it is read.
    const bool counted =
        source_
            .scalar(
                QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"))
            .toLongLong() > 0;
    if (counted)
        used = std::max(used, source_
                                  .scalar(QStringLiteral("SELECT seq FROM sqlite_sequence "
                                                         "WHERE lower(name) = ?"),
                                          {table})
                                  .toLongLong());
    return used + 1;
}

QStringList DatabaseMigration::sourceTables() {
    return source_.userTables();
}

// inet_server_addr() is null on a Unix-socket connection, which leaves host empty and names the
// server as the local one.
QString DatabaseMigration::targetName() {
    const RowSet rs = target_.query(QStringLiteral(
        "SELECT current_database() AS db, current_user AS who, host(inet_server_addr()) AS host, "
        "inet_server_port() AS port"));
    const QString host = rs.text(0, "host");
    return QStringLiteral("%1上的数据库 %2（用户 %3）")
        .arg(host.isEmpty() ? QStringLiteral("本机服务器")
                            : QStringLiteral("服务器 %1:%2 ").arg(host, rs.text(0, "port")),
             rs.text(0, "db"), rs.text(0, "who"));
}

// Compares names case-folded and includes the version table, so a server holding even that table
// alone counts as occupied.
QStringList DatabaseMigration::occupiedTables() {
    QSet<QString> ours = {versionTable};
    for (const QString& t : sourceTables())
        ours.insert(t.toLower());
    QStringList out;
    for (const QString& t : target_.userTables())
        if (ours.contains(t.toLower()))
            out << t;
    return out;
}

// Names are lowercased to match the file's columns; character_maximum_length is null for columns
// without a limit, which gives 0, and asText takes 0 as no limit.
QList<DatabaseMigration::Column> DatabaseMigration::targetColumns(const QString& table) {
    const RowSet rs =
        target_.query(QStringLiteral("SELECT column_name, data_type, character_maximum_length "
                                     "FROM information_schema.columns "
                                     "WHERE table_schema = current_schema() AND table_name = ? "
                                     "ORDER BY ordinal_position"),
                      {table});
    QList<Column> out;
    for (int r = 0; r < rs.count(); ++r)
        out.append({rs.text(r, 0).toLower(), rs.text(r, 1), int(rs.value(r, 2).toLongLong())});
    return out;
}

// Each file column is matched by lowercased name to a server column, and any unknown column is
// refused before a single row is written; the file's column order decides the order of names and
// parameters.
void DatabaseMigration::copyTable(const QString& sourceName, const QString& table) {
    const QList<Column> columns = targetColumns(table);
    QHash<QString, int> byName;
    for (int i = 0; i < columns.size(); ++i)
        byName.insert(columns[i].name, i);
    // The table's name is the one our schema gave it on the server; SQLite
    // takes it in any case.
    const QStringList fileColumns =
        source_.query(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)).columns();
    QList<const Column*> targetOf; // per column of the file
    QStringList names;
    for (const QString& c : fileColumns) {
        const int t = byName.value(c.toLower(), -1);
        if (t < 0)
            throw DatabaseError(
                QStringLiteral("数据库文件的表 %1 有本程序不认识的列 %2，无法迁移。")
                    .arg(sourceName, c));
        targetOf << &columns[t];
        names << columns[t].name;
    }
    // Is -1 when the table has no id column, and the refusal messages then show an empty id.
    const int idColumn = int(names.indexOf(QStringLiteral("id")));
    const QString insertHead =
        QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(table, names.join(QStringLiteral(", ")));
    const QString rowMarks = QLatin1Char('(') +
                             QStringList(names.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                             QLatin1Char(')');
    // Rows per INSERT are held under batchRows_ and under parameterLimit divided by the column
    // count, but never below 1: with 12 columns at most 2500 rows go into one statement.
    const int perStatement = std::max(
        1, std::min(batchRows_, parameterLimit / int(std::max<qsizetype>(1, names.size()))));

    const qint64 total =
        source_.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    if (progress_)
        progress_(sourceName, 0, total);
    // Reads in key order, one batch at a time, so memory holds at most perStatement rows.
    QueryCursor cursor(source_, QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    qint64 copied = 0;
    while (!cursor.atEnd()) {
        const RowSet rows = cursor.fetch(perStatement);
        // An empty fetch also ends the loop, even if the cursor has not yet reported atEnd.
        if (rows.isEmpty())
            break;
        Params params;
        params.reserve(rows.count() * targetOf.size());
        for (int r = 0; r < rows.count(); ++r) {
            const QVariant id = idColumn >= 0 ? rows.value(r, idColumn) : QVariant();
            for (int c = 0; c < targetOf.size(); ++c)
                params << carried(rows.value(r, c), targetOf[c]->type, targetOf[c]->maxLength,
                                  Place{sourceName, fileColumns[c], id});
        }
        // The table's name is added to the server's message; the engine code is kept.
        try {
            target_.exec(insertHead + QStringList(rows.count(), rowMarks).join(QLatin1Char(',')),
                         params);
        } catch (const DatabaseError& e) {
            throw DatabaseError(QStringLiteral("复制表 %1 时出错：%2").arg(sourceName, e.message()),
                                e.code());
        }
        copied += rows.count();
        if (progress_)
            progress_(sourceName, copied, total);
    }
}

// The refusals come before any write, so a refused migration leaves the server untouched.
void DatabaseMigration::copy() {
    if (!target_.isServer())
        throw DatabaseError(QStringLiteral("迁移的目标必须是 PostgreSQL 数据库。"));
    if (source_.isServer())
        throw DatabaseError(QStringLiteral("迁移的来源必须是数据库文件。"));
    const int version = source_.schemaVersion();
    if (version != Schema::currentVersion)
        throw DatabaseError(QStringLiteral("数据库文件的版本（%1）与本程序的版本（%2）不同，"
                                           "请先用本程序打开它，再迁移。")
                                .arg(version)
                                .arg(Schema::currentVersion));
    const QStringList occupied = occupiedTables();
    if (!occupied.isEmpty()) {
        QStringList shown = occupied.mid(0, 5);
        if (occupied.size() > shown.size())
            shown << QStringLiteral("…");
        throw DatabaseError(
            QStringLiteral("目标数据库里已经有本程序的表（%1），迁移只写入空的数据库。")
                .arg(shown.join(QStringLiteral("、"))));
    }
    const QStringList tables = sourceTables();

    // The file stays as it is while it is read: no other writer gets in.
    Transaction reading(source_);
    Transaction tx(target_);
    // Every table in the file must be one the schema created; a foreign table is refused before
    // any row is deleted or copied.
    Schema::create(target_);
    QSet<QString> created;
    for (const QString& t : target_.userTables())
        created.insert(t.toLower());
    for (const QString& t : tables)
        if (!created.contains(t.toLower()))
            throw DatabaseError(
                QStringLiteral("数据库文件里的表 %1 不是本程序的表，无法迁移。").arg(t));
    // The file's own rows take the place of the initial ones.
    for (const QString& t : tables)
        target_.exec(QStringLiteral("DELETE FROM %1").arg(t.toLower()));
    // All tables are cleared before any is filled, so rows copied into one table are never deleted
    // when a later table is cleared.
    for (const QString& t : tables)
        copyTable(t, t.toLower());
    // The sequences are set only after the rows are in, each to one past the file's highest key.
    for (const QString& t : tables)
        target_.scalar(nextKeyStatement(), {t.toLower(), nextKey(t.toLower())});
    // The version is written inside the same transaction, so it is committed together with the
    // rows.
    target_.setSchemaVersion(version);
    tx.commit();
    // The planner's statistics now rather than when the server gets round
    // to it: the first lists on the new database read millions of rows.
    // The rows are in either way, so a failure here changes nothing.
    try {
        target_.exec(QStringLiteral("ANALYZE"));
    } catch (const DatabaseError&) {
    }
}

namespace {
bool close(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::max(std::fabs(a), std::fabs(b)));
}

// Ids, row counts and the ledger flag must be equal, and the three amounts only close, since
// values read back from the server may differ in their last digits.
bool sameDisagreement(const StockDisagreement& a, const StockDisagreement& b) {
    return a.aid == b.aid && a.sid == b.sid && a.stockRows == b.stockRows &&
           a.hasLedger == b.hasLedger && close(a.stock, b.stock) &&
           close(a.ledgerSum, b.ledgerSum) && close(a.lastLedgerStock, b.lastLedgerStock);
}
} // namespace

// Counts are taken with the lowercased name on both sides; the disagreement lists are compared
// pair by pair in order, so the same entries in a different order count as different.
DatabaseMigration::Outcome DatabaseMigration::verify() {
    Outcome out;
    for (const QString& t : sourceTables()) {
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1").arg(t.toLower());
        out.counts.append(
            {t, source_.scalar(count).toLongLong(), target_.scalar(count).toLongLong()});
    }
    const QList<StockDisagreement> before = StockLedgerCheck::run(source_);
    const QList<StockDisagreement> after = StockLedgerCheck::run(target_);
    out.sourceDisagreements = int(before.size());
    out.targetDisagreements = int(after.size());
    out.sameDisagreements = before.size() == after.size();
    for (qsizetype i = 0; out.sameDisagreements && i < before.size(); ++i)
        out.sameDisagreements = sameDisagreement(before[i], after[i]);
    return out;
}
