#include "data/QueryCursor.h"

#include "data/DatabaseError.h"

#include <sqlcipher/sqlite3.h>

QueryCursor::QueryCursor(Database& db, QString sql, Params params)
    : db_(&db), sql_(std::move(sql)), params_(std::move(params)) {
    db_->cursors_.insert(this);
}

QueryCursor::~QueryCursor() {
    suspend();
    if (db_)
        db_->cursors_.remove(this);
}

void QueryCursor::suspend() {
    if (st_) {
        sqlite3_finalize(st_);
        st_ = nullptr;
    }
}

RowSet QueryCursor::fetch(int count) {
    if (!db_ || !db_->isOpen())
        throw DatabaseError(QStringLiteral("数据库没有打开。"));
    if (db_->isServer())
        return fetchPage(count);
    if (!st_) {
        // First run, or a resumption after the rows already delivered.
        Params params = params_;
        QString sql = sql_;
        if (delivered_ > 0) {
            // This connection is the file's, whatever engine another
            // connection of the process (a migration's target) set.
            sql += QStringLiteral(" LIMIT -1 OFFSET ?");
            params << delivered_;
        }
        st_ = db_->compile(sql);
        try {
            db_->bind(st_, sql, params);
        } catch (...) {
            suspend();
            throw;
        }
    }
    const int n = sqlite3_column_count(st_);
    RowSet rows = Database::emptyResult(st_);
    while (!done_ && (count < 0 || rows.count() < count)) {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) {
            Database::readRow(st_, n, rows);
            ++delivered_;
        } else if (rc == SQLITE_DONE) {
            done_ = true;
            suspend();
        } else {
            try {
                db_->fail(QString(), rc);
            } catch (...) {
                suspend();
                throw;
            }
        }
    }
    return rows;
}

// The server keeps no statement open between fetches: each page is its own
// query, the rows already delivered skipped.
RowSet QueryCursor::fetchPage(int count) {
    if (done_)
        return db_->query(sql_ + QStringLiteral(" LIMIT 0"), params_);
    Params params = params_;
    QString sql = sql_;
    if (count >= 0) {
        sql += QStringLiteral(" LIMIT ?");
        params << count;
    }
    if (delivered_ > 0) {
        sql += QStringLiteral(" OFFSET ?");
        params << delivered_;
    }
    RowSet rows = db_->query(sql, params);
    delivered_ += rows.count();
    if (count < 0 || rows.count() < count)
        done_ = true;
    return rows;
}
