#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

class Database;

// The few pieces of SQL that differ between engines.  Everything else the
// program writes is plain SQL that SQLite 3.15 and PostgreSQL both accept.
namespace Dialect {
// The engine behind the program's connection.  Set when the database is
// opened, created or connected; one engine per process.
enum class Engine { SQLite, PostgreSQL };
Engine engine();
void setEngine(Engine engine);
bool isPostgres();
// A column's type as the program declares it ("VARCHAR(50)", "REAL",
// "BIT", "INTEGER DEFAULT 0") in the engine's terms.  The server keeps text
// unbounded as the file always has (a longer text is never refused there
// when the file took it), reals in double precision as the file does, and
// yes/no flags as small integers.
QString columnType(const QString& declared);
// Appended to a SELECT that reads rows the transaction is about to change
// on their strength (the stock an outgoing document checks): the server
// locks them until commit, so two clerks cannot both issue the last unit.
// The file needs nothing: its writer holds the whole file from BEGIN.
QString lockRows();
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
// Appended to a SELECT without its own LIMIT to skip its first rows (the
// count bound as "?").
QString skipRows();
// Column type and constraint of an auto-numbered key ("ID " + this).
QString autoIncrementKey();
// Column type of a yes/no flag, and how a flag is bound (SQLite keeps flags
// as the integers 0 and 1; PostgreSQL would bind a boolean).
QString booleanType();
QVariant booleanValue(bool value);
// Runs an INSERT and returns the key it gave the new row.  SQLite reads the
// connection's last row ID; PostgreSQL appends " RETURNING " + keyColumn.
qint64 insertReturningId(Database& db, const QString& insertSql, const QVariantList& params,
                         const QString& keyColumn = QStringLiteral("ID"));
// Appended after a LIKE with a bound pattern: "\" is the escape character.
// Case rules: SQLite's LIKE matches ASCII letters regardless of case and
// every other character (Chinese included) exactly; PostgreSQL's LIKE is
// case-sensitive throughout (it would need ILIKE).  Where case must not
// matter, compare upper-cased values (pinyin codes are stored upper-case
// and patterns are upper-cased before binding).
QString likeEscape();
// Escapes %, _ and \ in a value so that LIKE takes it literally.
QString escapeLike(const QString& value);
// "%value%" with the value's own wildcards taken literally.
QString contains(const QString& value);
// An inner join that keeps the table on its left as the outer loop
// ("A" + this + "B ON ..."): a list ordered by a column of A with an index
// then reads its first page without sorting every row.  SQLite keeps the
// written order for CROSS JOIN; PostgreSQL would write INNER JOIN and order
// the joins itself.
QString leftFirstJoin();
} // namespace Dialect
