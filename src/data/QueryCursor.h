#pragma once

#include "data/Database.h"

// A query read a few rows at a time, for lists too long to read whole before
// they are shown.  The statement stays open between fetches; when the
// connection needs it gone (a checkpoint, a rollback, closing the file) the
// cursor lets go and its next fetch runs the statement again, skipping the
// rows already delivered.  So the statement must put its rows in a fixed
// order (ORDER BY a unique key last) and carry no LIMIT of its own.
//
//     QueryCursor c(db, "SELECT ... ORDER BY theNum DESC", params);
//     RowSet page = c.fetch(200);   // then more while !c.atEnd()
class QueryCursor {
public:
    QueryCursor(Database& db, QString sql, Params params = {});
    ~QueryCursor();
    QueryCursor(const QueryCursor&) = delete;
    QueryCursor& operator=(const QueryCursor&) = delete;

    // The next rows, at most count of them; fewer once the statement ends.
    // The set has the statement's columns also when it holds no row.
    RowSet fetch(int count);
    // Every row still to come.
    RowSet fetchAll() { return fetch(-1); }
    bool atEnd() const { return done_; }
    int delivered() const { return delivered_; }
    const QString& sql() const { return sql_; }
    const Params& params() const { return params_; }

private:
    friend class Database;
    void suspend();
    RowSet fetchPage(int count);

    Database* db_;
    QString sql_;
    Params params_;
    sqlite3_stmt* st_ = nullptr;
    int delivered_ = 0;
    bool done_ = false;
};
