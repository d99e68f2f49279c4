#pragma once

#include "data/RowSet.h"

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

using Params = QVariantList;

// The one connection to the encrypted database file.  Every value reaches SQL
// as a bound parameter ("?" in the statement text); the text itself is built
// only from the program's own fixed pieces.  Failures throw DatabaseError
// carrying the engine's message.
class Database {
public:
    Database() = default;
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens an existing file with the key.  A missing file, a wrong key, a
    // file that is not a database all throw and leave the file untouched.
    void open(const QString& path, const QString& key);
    // Creates the file (which must not exist yet) encrypted with the key.
    void create(const QString& path, const QString& key);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    const QString& path() const { return path_; }

    QStringList userTables();

    // Runs a statement that returns no rows; returns the number of rows changed.
    int exec(const QString& sql, const Params& params = {});
    // Runs a query and fetches all its rows.
    RowSet query(const QString& sql, const Params& params = {});
    // First column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const Params& params = {});

    qint64 lastInsertId() const;
    int schemaVersion();
    void setSchemaVersion(int version);

    // Changes the file's key.
    void rekey(const QString& newKey);

    // Transactions nest: the outermost begins and commits, inner ones use
    // savepoints.  Use the Transaction guard rather than these.
    void begin();
    void commit();
    void rollback();
    int transactionDepth() const { return depth_; }

private:
    void applyKey(const QString& key);
    void checkReadable();
    sqlite3_stmt* prepare(const QString& sql, const Params& params);
    [[noreturn]] void fail(const QString& what, int rc);

    sqlite3* db_ = nullptr;
    QString path_;
    int depth_ = 0;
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
    bool done_ = false;
};
