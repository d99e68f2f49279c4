#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// The few pieces of SQL that differ between engines.  Everything else the
// program writes is plain SQL that SQLite 3.15 and PostgreSQL both accept.
namespace Dialect {
// Whole days from the date text in dateExpr to the date text in todayExpr
// (both "yyyy-mm-dd"); todayExpr is normally a bound "?" holding the working
// clock's date.
QString daysBetween(const QString& dateExpr, const QString& todayExpr);
// The first n characters of a text.
QString left(const QString& expr, int n);
// "(?,?,...)" for an IN list, with the values appended to params.
QString inList(const QStringList& values, QVariantList& params);
// Appended to a SELECT to keep only its first row.
QString firstRowOnly();
// Case-sensitive LIKE with "\" as the escape character, for bound patterns.
QString likeEscape();
// Escapes %, _ and \ in a value so that LIKE takes it literally.
QString escapeLike(const QString& value);
// "%value%" with the value's own wildcards taken literally.
QString contains(const QString& value);
} // namespace Dialect
