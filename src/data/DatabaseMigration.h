#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Database;

// Moves an organisation's whole database file onto an empty PostgreSQL
// database: the program's tables created there, every row copied with its
// own key, each key sequence set past the copied keys, the schema version
// carried over; all of it in one transaction on the server, so that a
// failure anywhere leaves the server database as empty as it was.  The
// source is only read.  Afterwards verify() compares both sides.
class DatabaseMigration {
public:
    // Rows of one table copied so far, of how many.
    using Progress = std::function<void(const QString& table, qint64 copied, qint64 total)>;

    struct TableCount {
        QString table;
        qint64 source = 0;
        qint64 target = 0;
        bool same() const { return source == target; }
    };
    struct Outcome {
        QList<TableCount> counts;
        // Item and warehouse pairs whose stock and ledger disagree, per side.
        int sourceDisagreements = 0;
        int targetDisagreements = 0;
        // Both sides name the same pairs with the same figures.
        bool sameDisagreements = true;
        bool matches() const;
    };

    DatabaseMigration(Database& source, Database& target);

    void setProgress(Progress progress) { progress_ = std::move(progress); }
    // Rows per INSERT statement (fewer for tables with many columns).
    void setBatchRows(int rows) { batchRows_ = rows > 0 ? rows : 1; }

    // The target as the server names it (database, user, address), for
    // messages: the connection string may hold a password.
    QString targetName();
    // Tables of ours the target already holds: the copy goes only into a
    // database that has none.
    QStringList occupiedTables();
    // The whole copy.  Throws DatabaseError, with nothing written, when the
    // target is no PostgreSQL database, already holds our tables, or the
    // source is not at this program's schema version; throws and rolls back
    // when anything fails on the way.
    void copy();
    // Row counts per table and the stock-equals-ledger check, both sides.
    Outcome verify();

    // PostgreSQL: sets the key sequence of a table so that its next row gets
    // a given key; bound are the table's name, then the key.
    static QString nextKeyStatement();

private:
    struct Column {
        QString name;
        QString type;  // the target's data_type
        int maxLength; // characters, 0 without a limit
    };
    QStringList sourceTables();
    QList<Column> targetColumns(const QString& table);
    // The first key the file has never handed out in a table.
    qint64 nextKey(const QString& table);
    void copyTable(const QString& sourceName, const QString& targetName);

    Database& source_;
    Database& target_;
    Progress progress_;
    int batchRows_ = 500;
};
