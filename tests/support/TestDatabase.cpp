#include "TestDatabase.h"

#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"

#include <QDir>

TestDatabase::TestDatabase(const QString& workDate) {
    QDir(dir_.path()).mkpath(QStringLiteral("Data"));
    Clock::fix(QDateTime(QDate::fromString(workDate, Qt::ISODate), QTime(10, 0)));
    LoginContext::current() = LoginContext();
    LoginContext::current().AppPath = dir_.path() + QLatin1Char('/');
    RunDefaults::current() = RunDefaults();
    Database& d = DM().db();
    d.create(path(), key());
    Schema::create(d);
    loginAs(1);
}

TestDatabase::~TestDatabase() {
    DM().db().close();
    Clock::fix(QDateTime());
}

Database& TestDatabase::db() { return DM().db(); }

QString TestDatabase::path() const { return dir_.path() + QStringLiteral("/Data/db.edb"); }

void TestDatabase::loginAs(qint64 userId) {
    LoginContext::current().loadUser(userId, Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
}
