#pragma once

#include "data/RowSet.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariantList>

struct pg_conn;

// A connection to a PostgreSQL server through libpq, for Database's server
// edition.  Statements are written with "?" placeholders as for SQLite; they
// are numbered for the server here ("$1", "$2", ...), prepared once and kept
// per text.  Values are bound as parameters, never written into the text.
// Failures throw DatabaseError with the server's message; its sqlState()
// names the condition (23505 a unique key refused the row, 40001 a
// serialization failure, ...).
class PgConnection {
public:
    PgConnection() = default;
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // conninfo: "host=... port=... dbname=... user=..." (empty: libpq's
    // defaults and the PG* environment).  The password, when given, is passed
    // beside it and kept nowhere; without one libpq reads ~/.pgpass and
    // PGPASSWORD.  A server that wants a password nobody gave throws an error
    // whose isPasswordNeeded() is true.
    void connect(const QString& conninfo, const QString& password);
    void close();
    bool isOpen() const { return conn_ != nullptr; }
    // The connection broke (the server restarted, the session was ended):
    // every statement fails until reconnect().
    bool isLost() const;
    // Connects again with what connect() was given (libpq holds it, the
    // password included, in memory only); statements are prepared anew as
    // they are used.  Throws when the server cannot be reached.
    void reconnect();

    // Runs one statement; rows (with the columns' types as the program
    // declares them) when it returns any.  changed, when given, receives the
    // number of rows an INSERT, UPDATE or DELETE touched.
    RowSet run(const QString& sql, const QVariantList& params, int* changed = nullptr);
    // Runs a fixed statement and ignores any failure (a ROLLBACK on the way
    // out of an error).
    void runQuietly(const char* sql);

    // The server's view of the connection: a transaction is open, or one is
    // open but failed (only a rollback ends it).
    bool inTransaction() const;
    bool inFailedTransaction() const;

    // "host:port/dbname", for messages.
    QString describe() const;

    // Names of the program's tables and columns as it spells them.  The
    // server folds unquoted names to lower case; the columns of a result
    // are given back in the statement's own spelling, or else in this one,
    // as the file gives them.
    static void setKnownNames(const QStringList& names);

private:
    struct Prepared {
        QByteArray name;
        int params = 0;
        QStringList columns; // spelled as the statement spells them
    };
    static QStringList spelledColumns(const QString& sql, const QStringList& folded);
    const Prepared& prepare(const QString& sql, const QByteArray& signature,
                            const QVariantList& params);
    [[noreturn]] void failConnection(const QString& what);
    void forgetPrepared();
    void applySettings();

    pg_conn* conn_ = nullptr;
    QHash<QByteArray, Prepared> prepared_;
    int nextName_ = 0;
};
