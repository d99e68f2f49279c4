#pragma once

#include <QString>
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

    static QString key() { return QStringLiteral("test-key"); }

    // Whether the tests run on the server (LANSUI_TEST_ENGINE=postgresql).
    static bool onServer();
    // The connection string of this test's server database (empty on the file).
    QString conninfo() const;
    // Opens a second connection to the same database (another program).
    void openSecond(Database& other) const;

private:
    QTemporaryDir dir_;
    QString serverDb_;
};
