/*
 * Tests how the program picks its database and opens it. It checks that the [database] settings
 * and --server become a choice, that a connection string holding a password is refused, and how
 * Startup connects through a replaceable connector. FakeServer imitates a server by throwing
 * DatabaseError as a failed connection would, and otherwise opens an encrypted file, so the
 * password questions and first-start table making run without a server. ServerDatabase and
 * EnvironmentValue set up a real PostgreSQL database and a controlled libpq environment for the
 * tests that need one. Each test gets a fresh ScriptedPrompt, which records what was shown and
 * supplies typed passwords; cleanup closes the shared DM database and deletes the settings file.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/Startup.h"
#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QUuid>
#include <QtTest>
#include <optional>

using Passwords = QList<std::optional<QString>>;
// Needed so std::optional<QString> can be a QTest data column and read back with QFETCH; Passwords
// is a list of these, one per question.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Writes the settings file as a user would type it (only the [database]
// part matters here).
void writeSettings(const QByteArray& text) {
    // Truncate makes each row's text replace any earlier file completely; a failed QVERIFY here
    // only returns from this helper.
    QFile f(AppSettings::filePath());
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A server choice with no error, as if the settings had been accepted; tests use it to hand
// Startup a connection without writing a settings file.
AppSettings::DatabaseChoice serverChoice(const QString& conninfo) {
    AppSettings::DatabaseChoice choice;
    choice.server = true;
    choice.connection = conninfo;
    return choice;
}

// A stand-in for the server: wants `password` (none when empty) and then
// opens an encrypted file, which starts without tables like a new server
// database.  Records the passwords it was given.
struct FakeServer {
    // The password the fake server wants; empty means the empty first try already connects.
    QString password;
    // Encrypted file standing in for the server database; starts that share this path see each
    // other's rows, as desks sharing one server would.
    QString file;
    // Every password offered, in order, including the empty first try that precedes any question.
    QStringList given;
    // When set, every connect fails as unreachable, without the password-needed state, so no
    // question is asked.
    bool down = false;

    Startup::Connector connector() {
        // The conninfo argument is ignored; only the typed password decides the outcome.
        return [this](Database& db, const QString&, const QString& typed) {
            given << typed;
            if (down)
                throw DatabaseError(QStringLiteral("无法连接数据库服务器 db.lan:5433/lansui。\n"
                                                   "Connection refused"));
            // Reached only when a password is wanted and none was given, e.g. password "right",
            // typed "": only this error carries passwordNeededState, the signal for Startup to
            // ask.
            if (typed != password && typed.isEmpty())
                throw DatabaseError(QStringLiteral("无法连接数据库服务器 db.lan:5433/lansui。\n"
                                                   "fe_sendauth: no password supplied"),
                                    0, DatabaseError::passwordNeededState());
            // A wrong non-empty password, e.g. "wrong" against "right": a plain error, whose words
            // the test rows expect to be repeated before the question is asked again.
            if (typed != password)
                throw DatabaseError(QStringLiteral("无法连接数据库服务器 db.lan:5433/lansui。\n"
                                                   "password authentication failed"));
            // The handed-in connection is replaced by the file; an existing file is reopened so
            // later starts keep earlier rows, and a missing one is created without tables, like a
            // new server database.
            db.close();
            if (QFileInfo::exists(file))
                db.open(file, QStringLiteral("k"));
            else
                db.create(file, QStringLiteral("k"));
        };
    }
};

// A database of its own on the PostgreSQL server the PG* environment names,
// owned by a login role with a password, as a server edition is set up.
class ServerDatabase {
public:
    ServerDatabase() {
        // A random 12-digit tag keeps database and role names apart between runs; the password is
        // derived from it too.
        const QString tag = QUuid::createUuid().toString(QUuid::Id128).left(12);
        name = QStringLiteral("lansui_start_") + tag;
        role = QStringLiteral("clerk_") + tag;
        password = QStringLiteral("pw") + tag;
        Database admin;
        // An empty conninfo leaves host, user and password to libpq's PG* environment variables
        // and defaults.
        admin.connect(QString());
        // A role's password cannot be bound; this one is our own hex text.
        admin.exec(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD '%2'").arg(role, password));
        // Owned by the login role, so the clerk's own start can create the tables.
        admin.exec(QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(name, role));
    }
    ~ServerDatabase() {
        // The program's shared connection is closed first, so it is not a session on the database
        // being dropped.
        DM().db().close();
        // Failures are only warned about: a destructor must not throw, and the test's result
        // should stand.
        try {
            Database admin;
            admin.connect(QString());
            admin.exec(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
            admin.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role));
        } catch (const DatabaseError& e) {
            qWarning("could not drop the test database: %s", qPrintable(e.message()));
        }
    }
    // Carries no password, so it must come from a question, PGPASSWORD or a pass file.
    QString conninfo() const { return QStringLiteral("dbname=%1 user=%2").arg(name, role); }

    QString name, role, password;
};

// Sets an environment variable (or removes it) for the life of the object.
class EnvironmentValue {
public:
    // saved_ records whether the variable existed at all, so the destructor can restore "unset"
    // distinctly from "set to empty"; name is kept as a pointer, so it must outlive the object.
    EnvironmentValue(const char* name, const std::optional<QByteArray>& value)
        : name_(name),
          saved_(qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                 : std::nullopt) {
        set(value);
    }
    // Restores what was there before construction; nested objects on the same variable unwind in
    // reverse order.
    ~EnvironmentValue() { set(saved_); }

private:
    // An empty optional removes the variable rather than setting it to an empty value.
    void set(const std::optional<QByteArray>& value) {
        if (value)
            qputenv(name_, *value);
        else
            qunsetenv(name_);
    }
    const char* name_;
    std::optional<QByteArray> saved_;
};

} // namespace

class TestServerStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so prompts recorded by one test never show in the next.
    void init() { ScriptedPrompt::install(); }
    // Closes the shared DM database and deletes the settings file, so no test sees another's
    // connection or settings.
    void cleanup() {
        DM().db().close();
        QFile::remove(AppSettings::filePath());
    }

    // [database] engine and connection in the settings file, and --server.
    void databaseChoice_data() {
        // Raw settings file text; empty means no file is written at all.
        QTest::addColumn<QByteArray>("settings");
        // The value given to --server; nullopt when the option is absent.
        QTest::addColumn<std::optional<QString>>("option");
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("connection");
        QTest::addColumn<QString>("error");  // a part of the refusal; empty: none
        QTest::addColumn<QString>("secret"); // never in the refusal

        const std::optional<QString> none;
        // Prefix choosing the server engine, shared by the rows below.
        const QByteArray pg = "[database]\nengine=postgresql\n";
        QTest::newRow("no settings: the file") << QByteArray() << none << false << ""
                                               << ""
                                               << "";
        // A [database] section with no engine still means the file.
        QTest::newRow("only the old key")
            << QByteArray("[database]\nkey=abc\n") << none << false << ""
            << ""
            << "";
        QTest::newRow("sqlcipher")
            << QByteArray("[database]\nengine=sqlcipher\n") << none << false << ""
            << ""
            << "";
        // Everything after "connection=" is kept as typed, inner '=' signs included.
        QTest::newRow("server") << pg + "connection=host=192.168.1.10 dbname=lansui user=clerk\n"
                                << none << true << "host=192.168.1.10 dbname=lansui user=clerk"
                                << ""
                                << "";
        // The expected result shows engine names matched regardless of case, with blanks round '='
        // ignored.
        QTest::newRow("engine in capitals")
            << QByteArray("[database]\nengine = PostgreSQL\nconnection=dbname=lansui\n") << none
            << true << "dbname=lansui"
            << ""
            << "";
        // In QSettings INI text an unquoted comma would read as a list; the expected connection
        // shows it kept as one string.
        QTest::newRow("two hosts, comma in the INI value")
            << pg + "connection=host=db1,db2 dbname=lansui\n"
            << none << true << "host=db1,db2 dbname=lansui"
            << ""
            << "";
        // An engine without a connection yields an empty connection, which libpq fills from the
        // PG* variables.
        QTest::newRow("no connection: the PG* environment") << pg << none << true << ""
                                                            << ""
                                                            << "";
        QTest::newRow("unknown engine")
            << QByteArray("[database]\nengine=mysql\n") << none << false << ""
            << "engine=mysql 无效"
            << "";
        // The next four rows hide a password as a keyword, in URI user info, inside a dbname that
        // libpq would read as a connection string, and as a key passphrase; each must be refused
        // without repeating it.
        QTest::newRow("password in the settings")
            << pg + "connection=host=db dbname=lansui user=clerk password=s3cret\n"
            << none << true << ""
            << "含有密码"
            << "s3cret";
        QTest::newRow("password in a URI")
            << pg + "connection=postgresql://clerk:s3cret@db/lansui\n"
            << none << true << ""
            << "含有密码"
            << "s3cret";
        QTest::newRow("password in a dbname read as a connection string")
            << pg + "connection=\"dbname='host=db password=s3cret'\"\n"
            << none << true << ""
            << "含有密码"
            << "s3cret";
        QTest::newRow("key passphrase") << pg + "connection=dbname=x sslpassword=s3cret\n"
                                        << none << true << ""
                                        << "含有密码"
                                        << "s3cret";
        // A word with no '=' cannot be parsed; it is refused too, still without echoing the text.
        QTest::newRow("unreadable connection string") << pg + "connection=host=db s3cret\n"
                                                      << none << true << ""
                                                      << "写法不对"
                                                      << "s3cret";
        // --server wins over a missing file, and the blanks round its value are trimmed.
        QTest::newRow("--server over the file")
            << QByteArray() << std::optional<QString>(" host=db dbname=lansui ") << true
            << "host=db dbname=lansui"
            << ""
            << "";
        // --server replaces a settings connection that would itself be refused.
        QTest::newRow("--server over a refused setting")
            << pg + "connection=password=s3cret\n"
            << std::optional<QString>("dbname=lansui") << true << "dbname=lansui"
            << ""
            << "";
        // A password in --server is refused with a message naming the option.
        QTest::newRow("password in --server")
            << QByteArray() << std::optional<QString>("dbname=lansui password=s3cret") << true << ""
            << "--server"
            << "s3cret";
    }
    void databaseChoice() {
        QFETCH(QByteArray, settings);
        QFETCH(std::optional<QString>, option);
        QFETCH(bool, server);
        QFETCH(QString, connection);
        QFETCH(QString, error);
        QFETCH(QString, secret);
        // Only the file of this test run is read, never the user's own.
        QVERIFY(!AppSettings::filePath().startsWith(QDir::homePath() + "/.config"));
        // With no text no file is written; cleanup has already removed the previous one.
        if (!settings.isEmpty())
            writeSettings(settings);
        const AppSettings::DatabaseChoice choice = AppSettings::databaseChoice(option);
        QCOMPARE(choice.server, server);
        // The refusal is matched by containment only, since the rows give just a part of it.
        QVERIFY2(error.isEmpty() ? choice.error.isEmpty() : choice.error.contains(error),
                 qPrintable(choice.error));
        // The connection is compared only for accepted choices.
        if (error.isEmpty())
            QCOMPARE(choice.connection, connection);
        if (!secret.isEmpty()) {
            QVERIFY(!choice.error.contains(secret));
            // The refusal says what to do instead.
            if (error == "含有密码" || error == "--server")
                QVERIFY(choice.error.contains("~/.pgpass") && choice.error.contains("询问密码"));
        }
    }

    // Keyword and URI forms both describe as user@host:port/dbname, the text later put in the
    // password question.
    void serverDescribedForThePasswordQuestion() {
        QCOMPARE(AppSettings::describeServer("host=db.lan port=5433 dbname=lansui user=clerk"),
                 QStringLiteral("clerk@db.lan:5433/lansui"));
        QCOMPARE(AppSettings::describeServer("postgresql://clerk@db.lan:5433/lansui"),
                 QStringLiteral("clerk@db.lan:5433/lansui"));
    }

    // A refused choice stops the start before the data folder or any server
    // is touched.
    void refusedChoiceStopsFirst() {
        QTemporaryDir tmp;
        auto* prompt = ScriptedPrompt::install();
        FakeServer fake;
        Startup s;
        s.setConnector(fake.connector());
        // The error is set by hand: Startup must refuse on the error alone, before looking at the
        // connection.
        AppSettings::DatabaseChoice choice = serverChoice("password=x");
        choice.error = QStringLiteral("连接字符串含有密码。");
        s.useDatabase(choice);
        // A refusal is a failure, not a cancel; its text is the only message, no data folder is
        // made and the connector is never called.
        QVERIFY(!s.start(tmp.path() + "/data"));
        QVERIFY(!s.cancelled());
        QCOMPARE(prompt->texts(), QStringList{choice.error});
        QVERIFY(!QFileInfo::exists(tmp.path() + "/data"));
        QVERIFY(fake.given.isEmpty());
    }

    // The password is asked only when the server wants one that libpq did
    // not find; a refused one is told with the server's words and asked
    // again; cancelling ends the start quietly.
    void passwordAskedUntilRightOrCancelled_data() {
        QTest::addColumn<QString>("wanted"); // the server's password; empty: none needed
        // One entry per question: nullopt means Cancel, an empty QString means OK with an empty
        // field.
        QTest::addColumn<Passwords>("typed");
        QTest::addColumn<bool>("started");
        QTest::addColumn<QStringList>("given"); // what the server was offered
        QTest::addColumn<QStringList>("told");  // a part of each question, in order

        // Matches describeServer's output for the conninfo used below.
        const QString ask = "请输入数据库服务器 clerk@db.lan:5433/lansui 的密码：";
        // Nothing wanted: the empty first try connects and nothing is asked.
        QTest::newRow("found by libpq (~/.pgpass)")
            << "" << Passwords{} << true << QStringList{""} << QStringList{};
        // The first try is always empty; only after the password-needed error is the question
        // shown.
        QTest::newRow("typed") << "right" << Passwords{QString("right")} << true
                               << QStringList{"", "right"} << QStringList{ask};
        QTest::newRow("wrong, then right")
            << "right" << Passwords{QString("wrong"), QString("right")} << true
            << QStringList{"", "wrong", "right"}
            << QStringList{ask, "password authentication failed\n\n" + ask};
        // An empty answer is never offered to the server (given has no second ""); the question is
        // repeated after the empty-password notice.
        QTest::newRow("empty, then right")
            << "right" << Passwords{QString(), QString("right")} << true << QStringList{"", "right"}
            << QStringList{ask, "密码不能为空。\n\n" + ask};
        // Cancelling the first question leaves only the empty first try offered.
        QTest::newRow("cancelled")
            << "right" << Passwords{std::nullopt} << false << QStringList{""} << QStringList{ask};
        QTest::newRow("wrong, then cancelled")
            << "right" << Passwords{QString("wrong"), std::nullopt} << false
            << QStringList{"", "wrong"} << QStringList{ask, "password authentication failed"};
    }
    void passwordAskedUntilRightOrCancelled() {
        QFETCH(QString, wanted);
        QFETCH(Passwords, typed);
        QFETCH(bool, started);
        QFETCH(QStringList, given);
        QFETCH(QStringList, told);
        QTemporaryDir tmp;
        FakeServer fake;
        fake.password = wanted;
        fake.file = tmp.path() + "/server.db";
        auto* prompt = ScriptedPrompt::install();
        prompt->passwords = typed;
        Startup s;
        s.setConnector(fake.connector());
        s.useDatabase(serverChoice("host=db.lan port=5433 dbname=lansui user=clerk"));
        QCOMPARE(s.start(tmp.path() + "/data"), started);
        // In every row the start either succeeds or is marked cancelled.
        QCOMPARE(s.cancelled(), !started);
        QCOMPARE(fake.given, given);
        // Only the questions were shown: a cancel is no error.
        QCOMPARE(prompt->shown.size(), told.size());
        for (int i = 0; i < told.size(); ++i) {
            QVERIFY2(prompt->shown[i].text.contains(told[i]), qPrintable(prompt->shown[i].text));
            QCOMPARE(prompt->shown[i].caption, QStringLiteral("服务器密码"));
        }
        // The shared database is left open only after a successful start.
        QCOMPARE(DM().db().isOpen(), started);
    }

    // The password window of the program: masked, typed and confirmed with
    // Enter, cancelled with Escape.
    void passwordWindowMasksWhatIsTyped_data() {
        QTest::addColumn<QByteArray>("typed");
        QTest::addColumn<int>("key");
        QTest::addColumn<std::optional<QString>>("result");
        // The quote in the text checks that it arrives unchanged.
        QTest::newRow("Enter") << QByteArray("s3'cret") << int(Qt::Key_Return)
                               << std::optional<QString>("s3'cret");
        QTest::newRow("Escape") << QByteArray("x") << int(Qt::Key_Escape)
                                << std::optional<QString>();
    }
    void passwordWindowMasksWhatIsTyped() {
        QFETCH(QByteArray, typed);
        QFETCH(int, key);
        QFETCH(std::optional<QString>, result);
        // Removes the scripted handler, so prompt::password shows its real QInputDialog.
        prompt::setHandler(nullptr);
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString title;
        // prompt::password blocks in a modal loop, so a parentless timer polling every 10 ms does
        // the typing from inside that loop; it stops and deletes itself once the field is found,
        // so keys are sent only once.
        auto* timer = new QTimer;
        timer->setInterval(10);
        // Capturing by reference is sound: the loop runs before password() returns, while echo and
        // title are still alive.
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            auto* field = box ? box->findChild<QLineEdit*>() : nullptr;
            if (!field)
                return;
            timer->stop();
            timer->deleteLater();
            echo = field->echoMode();
            title = box->windowTitle();
            QTest::keyClicks(field, QString::fromUtf8(typed));
            // Return accepts the dialog with the typed text; Escape rejects it, giving nullopt.
            QTest::keyClick(field, Qt::Key(key));
        });
        timer->start();
        QCOMPARE(prompt::password(nullptr, "请输入数据库服务器 x 的密码：", "服务器密码"), result);
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(title, QStringLiteral("服务器密码"));
    }

    // An unreachable server raises no password question: exactly one critical message with the
    // server's own words, and the start is not counted as cancelled.
    void serverThatCannotBeReachedIsTold() {
        QTemporaryDir tmp;
        FakeServer fake;
        fake.down = true;
        auto* prompt = ScriptedPrompt::install();
        Startup s;
        s.setConnector(fake.connector());
        s.useDatabase(serverChoice("host=db.lan"));
        QVERIFY(!s.start(tmp.path() + "/data"));
        QVERIFY(!s.cancelled());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].icon, PromptHandler::Icon::Critical);
        QVERIFY(prompt->lastText().contains("Connection refused"));
    }

    // An empty server database gets the tables and initial rows of a new
    // file; later starts (from any desk) check and keep what is there; no
    // database file is made in the data folder.  Each data folder is still
    // one program's.
    void serverDatabaseMadeOnceAndSharedByDesks() {
        QTemporaryDir tmp;
        FakeServer fake;
        // All starts share this file, so they behave as desks sharing one server.
        fake.file = tmp.path() + "/server.db";
        // A successful Startup is returned and kept alive, so its data folder stays in use; a
        // failed one is destroyed at once and nullptr is returned.
        auto start = [&](const QString& folder) {
            auto s = std::make_unique<Startup>();
            s->setConnector(fake.connector());
            s->useDatabase(serverChoice("dbname=lansui"));
            return s->start(folder) ? std::move(s) : nullptr;
        };
        const auto first = start(tmp.path() + "/desk1");
        QVERIFY(first);
        Database& db = DM().db();
        QCOMPARE(db.scalar("select count(*) from SUser").toInt(), 1);
        QCOMPARE(db.schemaVersion(), Schema::currentVersion);
        // Reached through the server, the program reports itself as the network edition.
        QCOMPARE(LoginContext::current().Edition, QStringLiteral("网络版"));
        QVERIFY(!QFileInfo::exists(tmp.path() + "/desk1/Data/db.edb"));
        // A row added by the first desk, to be found by the second.
        db.exec("insert into SStorage(SName) values('二号库')");

        auto* prompt = ScriptedPrompt::install();
        // A different folder starts on the same data without adding initial rows again (one user
        // still).
        const auto second = start(tmp.path() + "/desk2");
        QVERIFY2(second, qPrintable(prompt->lastText()));
        QCOMPARE(db.scalar("select count(*) from SUser").toInt(), 1);
        QCOMPARE(db.scalar("select count(*) from SStorage where SName='二号库'").toInt(), 1);
        // The same folder is refused while the second Startup still holds it.
        QVERIFY(!start(tmp.path() + "/desk2"));
        QCOMPARE(prompt->lastText(), QStringLiteral("岚穗物品管理软件 已经打开了！"));

        // A missing table makes the next start fail with the table's name and leaves the database
        // closed.
        db.exec("drop table SUnit");
        db.close();
        QVERIFY(!start(tmp.path() + "/desk3"));
        QVERIFY2(prompt->lastText().contains("缺少数据表 SUnit"), qPrintable(prompt->lastText()));
        QVERIFY(!db.isOpen());
    }

    // The same on a real server: the clerk's role owns an empty database;
    // the password is asked (not found in PGPASSWORD or ~/.pgpass), a wrong
    // one refused, the tables made by the clerk's own start.
    void realServer() {
        // Runs only when the test database itself is on a PostgreSQL server.
        if (!TestDatabase::onServer())
            QSKIP("needs the PostgreSQL server of LANSUI_TEST_ENGINE=postgresql");
        QTemporaryDir tmp;
        ServerDatabase server;
        // Without PGPASSWORD, and with the pass file pointed at a missing file, libpq finds no
        // password, so Startup must ask.
        EnvironmentValue noPassword("PGPASSWORD", std::nullopt);
        EnvironmentValue noPassFile("PGPASSFILE", QFile::encodeName(tmp.path() + "/none"));

        auto* prompt = ScriptedPrompt::install();
        // Wrong first, so two questions are expected before the right one connects.
        prompt->passwords = {QString("wrong"), server.password};
        {
            Startup s;
            s.useDatabase(serverChoice(server.conninfo()));
            QVERIFY2(s.start(tmp.path() + "/desk1"), qPrintable(prompt->lastText()));
        }
        QCOMPARE(prompt->shown.size(), 2);
        QVERIFY2(prompt->shown[0].text.startsWith("请输入数据库服务器 " + server.role + "@"),
                 qPrintable(prompt->shown[0].text));
        QVERIFY2(prompt->shown[1].text.contains(server.role), qPrintable(prompt->shown[1].text));
        Database& db = DM().db();
        QVERIFY(db.isServer());
        QCOMPARE(db.scalar("select count(*) from SUser").toInt(), 1);
        QCOMPARE(db.schemaVersion(), Schema::currentVersion);
        db.close();

        // Cancelled: nothing else is shown.
        prompt = ScriptedPrompt::install();
        {
            Startup s;
            s.useDatabase(serverChoice(server.conninfo()));
            QVERIFY(!s.start(tmp.path() + "/desk2"));
            QVERIFY(s.cancelled());
        }
        QCOMPARE(prompt->shown.size(), 1);

        // With the password in ~/.pgpass nothing is asked.
        const QString passFile = tmp.path() + "/pgpass";
        {
            QFile f(passFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Pass file line: host:port:database:user:password, host and port matched by
            // wildcards.
            f.write("*:*:" + server.name.toUtf8() + ":" + server.role.toUtf8() + ":" +
                    server.password.toUtf8() + "\n");
            // libpq ignores a pass file others can read, so only the owner may read it.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        // Overrides the missing-file setting for the rest of the test; the destructors restore
        // both in reverse order.
        EnvironmentValue passFileSet("PGPASSFILE", QFile::encodeName(passFile));
        prompt = ScriptedPrompt::install();
        {
            Startup s;
            s.useDatabase(serverChoice(server.conninfo()));
            QVERIFY2(s.start(tmp.path() + "/desk2"), qPrintable(prompt->lastText()));
        }
        QVERIFY(prompt->shown.isEmpty());
        // Dropping a table makes the next start fail with that table's name.
        db.exec("drop table SUser");
        db.close();
        {
            Startup s;
            s.useDatabase(serverChoice(server.conninfo()));
            QVERIFY(!s.start(tmp.path() + "/desk3"));
        }
        QVERIFY2(prompt->lastText().contains("缺少数据表 SUser"), qPrintable(prompt->lastText()));
    }

    // The program itself, pointed at the server by its settings or by
    // --server: it makes the tables and waits at its login window.
    void programStartsOnTheServer_data() {
        QTest::addColumn<bool>("bySettings");
        QTest::newRow("settings") << true;
        QTest::newRow("--server") << false;
    }
    void programStartsOnTheServer() {
        QFETCH(bool, bySettings);
        if (!TestDatabase::onServer())
            QSKIP("needs the PostgreSQL server of LANSUI_TEST_ENGINE=postgresql");
        QTemporaryDir home;
        ServerDatabase server;
        // The data folder lies inside the temporary home, so the check at the end looks there.
        QStringList args{"--data-dir", home.path() + "/data"};
        if (bySettings) {
            // The config path matches XDG_CONFIG_HOME below, so the child program reads this file.
            QVERIFY(QDir().mkpath(home.path() + "/config/lansui"));
            QFile f(home.path() + "/config/lansui/lansui.conf");
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[database]\nengine=postgresql\nconnection=" + server.conninfo().toUtf8() +
                    "\n");
        } else {
            args << "--server" << server.conninfo();
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and the XDG paths are redirected, so the child touches none of the user's own
        // files.
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/share");
        // Lets the child connect without asking, since no one can answer its question.
        env.insert("PGPASSWORD", server.password);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LANSUI_EXE), args);
        Database check;
        // Only the database name is given; host, user and password come from this process's PG*
        // environment.
        check.connect("dbname=" + server.name);
        // Waits up to 60 s for the table or for the child to exit; PostgreSQL folds unquoted names
        // to lower case, hence "suser".
        QTRY_VERIFY_WITH_TIMEOUT(
            check.userTables().contains("suser") || p.state() == QProcess::NotRunning, 60000);
        // The child must still run, waiting at its login window; if it exited, its error output is
        // shown.
        QVERIFY2(p.state() == QProcess::Running, p.readAllStandardError().constData());
        QTRY_COMPARE_WITH_TIMEOUT(check.scalar("select count(*) from SUser").toInt(), 1, 60000);
        // The child would wait at login for ever, so it is killed.
        p.kill();
        p.waitForFinished();
        QVERIFY(!QFileInfo::exists(home.path() + "/data/Data/db.edb"));
    }

    // The program itself: the server from the settings, and --change-key,
    // which belongs to the file, refused before any connection.
    void keyChangeRefusedForTheServer() {
        QTemporaryDir home;
        QVERIFY(QDir().mkpath(home.path() + "/config/lansui"));
        QFile f(home.path() + "/config/lansui/lansui.conf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The server in the settings is never contacted: the refusal must come before any
        // connection.
        f.write("[database]\nengine=postgresql\nconnection=host=192.0.2.1 dbname=lansui\n");
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/share");
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(LANSUI_EXE), {"--change-key", "--data-dir", home.path() + "/data"});
        // Closing the child's input means anything reading it gets end-of-file instead of waiting.
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(err.contains("--change-key 只用于"), qPrintable(err));
        // The refusal leaves no data folder behind.
        QVERIFY(!QFileInfo::exists(home.path() + "/data"));
    }
};

// Supplies main() with an application object, which the dialogs in these tests need.
QTEST_MAIN(TestServerStartup)
#include "tst_serverstartup.moc"
