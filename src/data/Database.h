#pragma once

#include "data/RowSet.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;
class QueryCursor;
class PgConnection;

using Params = QVariantList;

// The one connection to the database: the encrypted file, or in the server
// edition a PostgreSQL database (connect()).  Every value reaches SQL
// as a bound parameter ("?" in the statement text); the text itself is built
// only from the program's own fixed pieces.  Failures throw DatabaseError
// carrying the engine's message.
//
// Each statement text must hold exactly one statement; prepared statements
// are kept per connection and reused for the same text.
class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with the key.  A missing file, a wrong key, a
    // file that is not a database, a file another program holds locked all
    // throw (each with its own message) and leave the file untouched.
    void open(const QString& path, const QString& key);
    // Creates the file (which must not exist yet) encrypted with the key.
    void create(const QString& path, const QString& key);
    // Connects to a PostgreSQL database: conninfo as libpq takes it
    // ("host=... port=... dbname=... user=..."), the password beside it,
    // held in memory only to connect again (without one, libpq reads
    // ~/.pgpass and PGPASSWORD).  A server that wants a password nobody gave
    // throws an error whose isPasswordNeeded() is true.
    //
    // A connection that breaks (the server restarted, the session was
    // ended) is made again at once: the statement that found the break
    // throws an error whose isConnectionLost() is true and whose message
    // says the action did not happen and may be repeated, or, inside a
    // transaction, that nothing of it was saved; every later statement of
    // that transaction fails the same way until its guard has rolled back.
    void connect(const QString& conninfo, const QString& password = {});
    void close();
    bool isOpen() const;
    // True on a PostgreSQL server, false on the file.
    bool isServer() const { return pg_ != nullptr; }
    // The file's path, or the server's connection string (which never
    // holds a password), for messages.
    QString location() const;
    // How long a statement waits for another connection's lock before it
    // fails as busy; takes effect at once and for later opens.
    void setBusyTimeout(int milliseconds);
    // Writes the write-ahead log back into the database file, so that the
    // file alone holds every committed change (before copying it).
    void checkpoint();
    const QString& path() const { return path_; }

    QStringList userTables();

    // Runs a statement that returns no rows; returns the number of rows changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs a query and fetches all its rows.
    RowSet query(const QString& sql, const Params& params = {});
    // Reads a long result in pieces of at most batchRows rows without
    // keeping it whole: each piece is handed to onRows and then dropped.
    // onRows must not run statements itself.  (The server hands its result
    // over whole, as one piece.)
    void forEachBatch(const QString& sql, const Params& params,
                      const std::function<void(const RowSet&)>& onRows, int batchRows = 4096);
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const Params& params = {});

    qint64 lastInsertId();
    int schemaVersion();
    void setSchemaVersion(int version);

    // Changes the file's key (the server edition has none: refused).
    void rekey(const QString& newKey);

    // Transactions nest: the outermost begins and commits, inner ones use
    // savepoints.  Use the Transaction guard rather than these.  The
    // engine's own state is the truth: a COMMIT that fails is rolled back
    // and throws, and a transaction the engine has already rolled back
    // cannot be committed.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }
    // True while the engine has a transaction open on this connection.
    bool inTransaction() const;

    // Prepared statements kept for reuse (for tests and measurements).
    int cachedStatements() const { return int(cache_.size()); }

private:
    class Statement;
    friend class Statement;
    friend class QueryCursor;

    // Appends the statement's current row to rows.
    static void readRow(sqlite3_stmt* st, int columns, RowSet& rows);
    // An empty result with the statement's column names and declared types.
    static RowSet emptyResult(sqlite3_stmt* st);
    // Open cursors let go of their statements (they resume on their next
    // fetch): before a checkpoint, a rollback or closing the file.
    void suspendCursors();

    void openFile(const QString& path, int flags, const QString& failText);
    void applyKey(const QString& key);
    void checkReadable();
    void applySettings();
    sqlite3_stmt* compile(const QString& sql);
    void bind(sqlite3_stmt* st, const QString& sql, const Params& params);
    void release(sqlite3_stmt* st);
    void clearCache();
    // Ends the open transaction, or rolls back to a savepoint, ignoring
    // failures (it runs on the way out of one).
    void rawRollback(int toDepth);
    // Runs a statement on the server; a broken connection is made again.
    template <typename Run> auto onServer(Run&& run) -> decltype(run());
    [[noreturn]] void connectionLost(const QString& engine);
    void applyServerSettings();
    [[noreturn]] void fail(const QString& what, int rc);
    [[noreturn]] void failBusy(int rc);

    sqlite3* db_ = nullptr;
    std::unique_ptr<PgConnection> pg_;
    QString path_;
    QString conninfo_;
    int depth_ = 0;
    // The server connection broke inside the open transaction, which the
    // server has forgotten; its guards are still to unwind.
    bool lostTransaction_ = false;
    bool committing_ = false; // a COMMIT is on its way to the server
    int busyTimeout_ = 5000;
    // Statement text -> compiled statement, reset and unbound between uses.
    QHash<QByteArray, sqlite3_stmt*> cache_;
    QSet<QueryCursor*> cursors_;
};

// Commits when commit() is called; rolls back when it goes out of scope
// without (an exception, an early return).
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& db_;
    int level_ = 0; // the nesting depth this guard opened
    bool done_ = false;
};
