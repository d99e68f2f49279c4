/*
 * Every function here reads one file-local engine setting and returns either the SQLite or the
 * PostgreSQL spelling of a piece of SQL, so setEngine must run before statements are built.
 * columnType rewrites only the first word of a declared type and keeps the rest. inList and
 * insertReturningId also fill parameters or run the statement. escapeLike and contains prepare
 * values for LIKE together with likeEscape.
 */
#include "data/Dialect.h"

#include "data/Database.h"

namespace Dialect {

namespace {
// Until setEngine runs, every function gives the file's (SQLite) spelling.
Engine current = Engine::SQLite;
}

Engine engine() { return current; }

void setEngine(Engine engine) { current = engine; }

bool isPostgres() { return current == Engine::PostgreSQL; }

QString columnType(const QString& declared) {
    if (!isPostgres())
        return declared;
    // The first word is split off so that " DEFAULT 0" and the like survive: "REAL DEFAULT 0"
    // becomes "DOUBLE PRECISION DEFAULT 0", and "VARCHAR(50)" becomes "VARCHAR" with its length
    // dropped.
    const int space = declared.indexOf(QLatin1Char(' '));
    const QString type = space < 0 ? declared : declared.left(space);
    const QString rest = space < 0 ? QString() : declared.mid(space);
    const QString upper = type.toUpper();
    if (upper.startsWith(QLatin1String("VARCHAR")))
        return QStringLiteral("VARCHAR") + rest;
    if (upper == QLatin1String("REAL"))
        return QStringLiteral("DOUBLE PRECISION") + rest;
    if (upper == QLatin1String("BIT"))
        return QStringLiteral("SMALLINT") + rest;
    return declared;
}

QString lockRows() { return isPostgres() ? QStringLiteral(" FOR UPDATE") : QString(); }

QString daysBetween(const QString& dateExpr, const QString& todayExpr) {
    // The pieces appear in argument order so bound values line up.
    if (isPostgres())
        return QStringLiteral("(0 - (CAST(NULLIF(%1, '') AS DATE) - CAST(NULLIF(%2, '') AS DATE)))")
            .arg(dateExpr, todayExpr);
    // julianday gives fractional days, so the CAST truncates; a date five days before today gives
    // 5.
    return QStringLiteral("CAST(0 - julianday(%1) + julianday(%2) AS INTEGER)")
        .arg(dateExpr, todayExpr);
}

QString left(const QString& expr, int n) {
    // substr with a start of 1 is understood by both engines.
    return QStringLiteral("substr(%1, 1, %2)").arg(expr).arg(n);
}

// The values are appended in list order, so the returned text must stand where those placeholders
// belong among the statement's others.
QString inList(const QStringList& values, QVariantList& params) {
    for (const QString& v : values)
        params << v;
    return QLatin1Char('(') + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
           QLatin1Char(')');
}

QString leftFirstJoin() {
    return isPostgres() ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" CROSS JOIN ");
}

QString firstRowOnly() { return QStringLiteral(" LIMIT 1"); }

QString skipRows() {
    // SQLite accepts OFFSET only after a LIMIT; -1 there means no limit.
    return isPostgres() ? QStringLiteral(" OFFSET ?") : QStringLiteral(" LIMIT -1 OFFSET ?");
}

QString autoIncrementKey() {
    return isPostgres() ? QStringLiteral("SERIAL PRIMARY KEY")
                        : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString booleanType() {
    return columnType(QStringLiteral("BIT"));
}

QVariant booleanValue(bool value) {
    // Flags are bound as the integers 0 and 1 on either engine, matching SMALLINT on the server.
    return value ? 1 : 0;
}

qint64 insertReturningId(Database& db, const QString& insertSql, const QVariantList& params,
                         const QString& keyColumn) {
    if (isPostgres())
        return db.scalar(insertSql + QStringLiteral(" RETURNING ") + keyColumn, params)
            .toLongLong();
    // SQLite 3.15 has no RETURNING; the row ID is the key.
    db.exec(insertSql, params);
    return db.lastInsertId();
}

QString likeEscape() { return QStringLiteral(" ESCAPE '\\'"); }

QString escapeLike(const QString& value) {
    QString v = value;
    // The backslash is doubled first, so the escapes added for % and _ are not doubled in turn:
    // "a_b" becomes "a\_b".
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('%'), QLatin1String("\\%"));
    v.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return v;
}

QString contains(const QString& value) {
    return QLatin1Char('%') + escapeLike(value) + QLatin1Char('%');
}

} // namespace Dialect
