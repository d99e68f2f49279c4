#include "TestDatabase.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"

#include <QDir>
#include <QUuid>
#include <cstdio>

namespace {

// The test program's own database on the server: made on first use through
// the maintenance connection (the PG* environment), dropped when the
// program ends.
class ServerDatabase {
public:
    static QString name() {
        static ServerDatabase db;
        return db.name_;
    }

private:
    ServerDatabase()
        : name_(QStringLiteral("lansui_test_") +
                QUuid::createUuid().toString(QUuid::Id128).left(16)) {
        Database admin;
        admin.connect(QString());
        admin.exec(QStringLiteral("CREATE DATABASE %1").arg(name_));
    }
    ~ServerDatabase() {
        try {
            Database admin;
            admin.connect(QString());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name_));
        } catch (const DatabaseError& e) {
            std::fprintf(stderr, "could not drop the test database: %s\n",
                         e.message().toUtf8().constData());
        }
    }
    QString name_;
};

} // namespace

TestDatabase::TestDatabase(const QString& workDate) {
    QDir(dir_.path()).mkpath(QStringLiteral("Data"));
    Clock::fix(QDateTime(QDate::fromString(workDate, Qt::ISODate), QTime(10, 0)));
    LoginContext::current() = LoginContext();
    LoginContext::current().AppPath = dir_.path() + QLatin1Char('/');
    RunDefaults::current() = RunDefaults();
    Database& d = DM().db();
    if (onServer()) {
        serverDb_ = ServerDatabase::name();
        d.connect(conninfo());
        // A clean slate in the program's own database: the schema is made
        // anew for every fixture, the database once per test program.
        d.exec(QStringLiteral("DROP SCHEMA IF EXISTS public CASCADE"));
        d.exec(QStringLiteral("CREATE SCHEMA public"));
    } else {
        d.create(path(), key());
    }
    Schema::create(d);
    loginAs(1);
}

TestDatabase::~TestDatabase() {
    DM().db().close();
    Clock::fix(QDateTime());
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

void TestDatabase::grantStorages(const QStringList& names) {
    QList<qint64> ids;
    for (const QString& name : names) {
        const RowSet rs =
            DM().db().query(QStringLiteral("SELECT ID FROM SStorage WHERE SName = ?"), {name});
        for (int i = 0; i < rs.count(); ++i)
            ids << rs.integer(i, "ID");
    }
    LoginContext::current().grantStorages(ids);
}

// Test statements are built from the tests' own fixed texts.
void TestDatabase::refuseInserts(Database& db, const QString& name, const QString& table,
                                 const QString& condition, const QString& message) {
    if (!db.isServer()) {
        db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN %3 "
                               "BEGIN SELECT RAISE(ABORT, '%4'); END")
                    .arg(name, table, condition, message));
        return;
    }
    db.exec(QStringLiteral("CREATE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ "
                           "BEGIN IF %2 THEN RAISE EXCEPTION '%3'; END IF; RETURN NEW; END $$")
                .arg(name, condition, message));
    db.exec(QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 FOR EACH ROW "
                           "EXECUTE FUNCTION %1()")
                .arg(name, table));
}

void TestDatabase::dropRefusal(Database& db, const QString& name, const QString& table) {
    if (!db.isServer()) {
        db.exec(QStringLiteral("DROP TRIGGER %1").arg(name));
        return;
    }
    db.exec(QStringLiteral("DROP TRIGGER %1 ON %2").arg(name, table));
    db.exec(QStringLiteral("DROP FUNCTION %1()").arg(name));
}

QString TestDatabase::columnValues(Database& db, const QString& table, const QString& column) {
    const RowSet rows =
        db.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY ID").arg(column, table));
    QStringList out;
    for (int i = 0; i < rows.count(); ++i)
        out << rows.text(i, 0);
    return out.join(QLatin1Char(','));
}
