#include "TestDatabase.h"

#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"

#include <QDir>
#include <QUuid>

TestDatabase::TestDatabase(const QString& workDate) {
    QDir(dir_.path()).mkpath(QStringLiteral("Data"));
    Clock::fix(QDateTime(QDate::fromString(workDate, Qt::ISODate), QTime(10, 0)));
    LoginContext::current() = LoginContext();
    LoginContext::current().AppPath = dir_.path() + QLatin1Char('/');
    RunDefaults::current() = RunDefaults();
    Database& d = DM().db();
    if (onServer()) {
        // A database of its own per test program, on the server the
        // environment names; the maintenance connection makes and drops it.
        serverDb_ = QStringLiteral("lansui_test_") +
                    QUuid::createUuid().toString(QUuid::Id128).left(16);
        Database admin;
        admin.connect(QString());
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(serverDb_));
        admin.close();
        d.connect(conninfo());
    } else {
        d.create(path(), key());
    }
    Schema::create(d);
    loginAs(1);
}

TestDatabase::~TestDatabase() {
    DM().db().close();
    Clock::fix(QDateTime());
    if (!serverDb_.isEmpty()) {
        try {
            Database admin;
            admin.connect(QString());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(serverDb_));
        } catch (const DatabaseError& e) {
            qWarning("could not drop the test database: %s", qPrintable(e.message()));
        }
    }
}

bool TestDatabase::onServer() {
    return qEnvironmentVariable("LANSUI_TEST_ENGINE") == QLatin1String("postgresql");
}

QString TestDatabase::conninfo() const {
    return serverDb_.isEmpty() ? QString() : QStringLiteral("dbname=") + serverDb_;
}

void TestDatabase::openSecond(Database& other) const {
    if (onServer())
        other.connect(conninfo());
    else
        other.open(path(), key());
}

Database& TestDatabase::db() { return DM().db(); }

QString TestDatabase::path() const { return dir_.path() + QStringLiteral("/Data/db.edb"); }

void TestDatabase::loginAs(qint64 userId) {
    LoginContext::current().loadUser(userId, Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
}
