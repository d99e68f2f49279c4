#include "data/Dialect.h"

#include "data/Database.h"

namespace Dialect {

QString daysBetween(const QString& dateExpr, const QString& todayExpr) {
    // The pieces appear in argument order so bound values line up.
    return QStringLiteral("CAST(0 - julianday(%1) + julianday(%2) AS INTEGER)")
        .arg(dateExpr, todayExpr);
}

QString left(const QString& expr, int n) {
    return QStringLiteral("substr(%1, 1, %2)").arg(expr).arg(n);
}

QString inList(const QStringList& values, QVariantList& params) {
    for (const QString& v : values)
        params << v;
    return QLatin1Char('(') + QStringList(values.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
           QLatin1Char(')');
}

QString leftFirstJoin() { return QStringLiteral(" CROSS JOIN "); }

QString firstRowOnly() { return QStringLiteral(" LIMIT 1"); }

QString skipRows() { return QStringLiteral(" LIMIT -1 OFFSET ?"); }

QString autoIncrementKey() {
    return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
}

QString booleanType() {
    return QStringLiteral("BIT");
}

QVariant booleanValue(bool value) {
    return value ? 1 : 0;
}

qint64 insertReturningId(Database& db, const QString& insertSql, const QVariantList& params,
                         const QString& keyColumn) {
    Q_UNUSED(keyColumn); // SQLite 3.15 has no RETURNING; the row ID is the key
    db.exec(insertSql, params);
    return db.lastInsertId();
}

QString likeEscape() { return QStringLiteral(" ESCAPE '\\'"); }

QString escapeLike(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('%'), QLatin1String("\\%"));
    v.replace(QLatin1Char('_'), QLatin1String("\\_"));
    return v;
}

QString contains(const QString& value) {
    return QLatin1Char('%') + escapeLike(value) + QLatin1Char('%');
}

} // namespace Dialect
