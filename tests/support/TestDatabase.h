#pragma once

#include <QString>
#include <QTemporaryDir>

class Database;

// A fresh database with its initial rows in a temporary data folder, opened
// on the shared connection, with the clock fixed and the administrator's
// login context set.  Everything is undone when it goes out of scope.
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

private:
    QTemporaryDir dir_;
};
