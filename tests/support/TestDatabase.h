#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Database;

// A fresh database with its initial rows in a temporary data folder, opened
// on the shared connection, with the clock fixed and the administrator's
// login context set.  Everything is undone when it goes out of scope.
//
// With LANSUI_TEST_ENGINE=postgresql the database is a new one on the
// server the PG* environment names (as pg_virtualenv sets it), dropped again
// at the end; the data folder is still a temporary one.
class TestDatabase {
public:
    explicit TestDatabase(const QString& workDate = QStringLiteral("2024-04-19"));
    ~TestDatabase();

    Database& db();
    QString dir() const { return dir_.path(); }
    QString path() const;

    // Logs in as the user with this ID: context, rights, warehouses as the
    // login would set them, without checking the password.
    void loginAs(qint64 userId);
    // Restricts the logged-in context to the warehouses of these names, by
    // their IDs (a name no warehouse has grants nothing).
    static void grantStorages(const QStringList& names);

    static QString key() { return QStringLiteral("test-key"); }

    // Whether the tests run on the server (LANSUI_TEST_ENGINE=postgresql).
    static bool onServer();
    // The connection string of this test's server database (empty on the file).
    QString conninfo() const;
    // Opens a second connection to the same database (another program).
    void openSecond(Database& other) const;

    // Makes the engine refuse an INSERT into table whose new row meets
    // condition (written with NEW.column), failing with message: a disk that
    // fills up half-way through a save.  Named so that it can be dropped.
    static void refuseInserts(Database& db, const QString& name, const QString& table,
                              const QString& condition, const QString& message);
    static void dropRefusal(Database& db, const QString& name, const QString& table);
    // A column's values in key order, comma-separated: a fingerprint of what
    // a save wrote.
    static QString columnValues(Database& db, const QString& table, const QString& column);

private:
    QTemporaryDir dir_;
    QString serverDb_;
};
