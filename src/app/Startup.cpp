#include "app/Startup.h"

#include "app/AppInfo.h"
#include "data/AppSettings.h"
#include "data/DataFolder.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <cstdio>

namespace {

QString native(const QString& path) {
    return QDir::toNativeSeparators(path);
}

void printError(const QString& text) {
    std::fprintf(stderr, "lansui: %s\n", text.toUtf8().constData());
    std::fflush(stderr);
}

// What a command-line mode uses instead of dialogs: every message goes to
// stderr, every question is answered No and every file choice cancelled, so
// nothing can wait for a window that nobody sees.
class TerminalPrompt : public PromptHandler {
public:
    void message(QWidget*, const QString& text, const QString&, Icon) override { printError(text); }
    bool question(QWidget*, const QString& text, const QString&, bool) override {
        printError(text);
        return false;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override {
        return QString();
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override {
        return QString();
    }
    QString folder(QWidget*, const QString&, const QString&) override { return QString(); }
};

} // namespace

Startup::Startup(Mode mode)
    : mode_(mode), connect_([](Database& db, const QString& conninfo, const QString& password) {
          db.connect(conninfo, password);
      }) {
    if (mode_ == Mode::CommandLine)
        prompt::setHandler(std::make_unique<TerminalPrompt>());
}

Startup::~Startup() = default;

void Startup::report(const QString& text, const QString& caption, bool warning) const {
    printError(text);
    if (mode_ == Mode::CommandLine)
        return;
    if (warning)
        prompt::warning(nullptr, text, caption);
    else
        prompt::error(nullptr, text, caption);
}

bool Startup::refuse(const QString& text) const {
    report(text);
    return false;
}

void Startup::useDatabase(const AppSettings::DatabaseChoice& choice) {
    choice_ = choice;
}

void Startup::setConnector(Connector connector) {
    connect_ = std::move(connector);
}

bool Startup::start(const QString& dataDir) {
    if (!choice_.error.isEmpty())
        return refuse(choice_.error);
    // The lock keeps a second program off this data folder (its file, its
    // pictures and attachments); on the server any number of desks, each
    // with its own data folder, work side by side.
    if (!prepareDataFolder(dataDir) || !acquireInstanceLock())
        return false;
    AppSettings::tighten();
    return openDatabase();
}

bool Startup::prepareDataFolder(const QString& dataDir) {
    // An empty name would silently mean the current folder.
    if (dataDir.trimmed().isEmpty())
        return refuse(QStringLiteral("数据文件夹不能为空，请指定数据文件夹。"));
    const QString dir = QDir(dataDir).absolutePath();
    for (const QString& sub :
         {QString(), QStringLiteral("/Data"), QStringLiteral("/Image"), QStringLiteral("/Files")}) {
        if (!QDir().mkpath(dir + sub))
            return refuse(QStringLiteral("无法创建数据文件夹：%1").arg(native(dir + sub)));
        AppSettings::makePrivate(dir + sub);
    }
    // What killed backups and restores left is cleared at every start.
    DataFolder::removeLeftovers(dir);
    LoginContext& ctx = LoginContext::current();
    ctx.AppPath = dir + QLatin1Char('/');
    ctx.Edition = choice_.server ? QStringLiteral("网络版") : AppInfo::edition;
    ctx.VersionText = AppInfo::version;
    return true;
}

QString Startup::lockPath() {
    return DataFolder::lockPath(LoginContext::current().AppPath);
}

bool Startup::acquireInstanceLock() {
    lock_ = std::make_unique<QLockFile>(lockPath());
    // A lock left by a crashed process is taken over: QLockFile checks
    // whether its owner still runs.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0))
        return true;
    const QLockFile::LockError error = lock_->error();
    lock_.reset();
    if (error == QLockFile::LockFailedError) {
        report(AppInfo::title + QStringLiteral(" 已经打开了！"), QStringLiteral("警告"), true);
        return false;
    }
    // The folder cannot be written: the database could not be either.
    return refuse(QStringLiteral("数据文件夹 %1 不能写入，程序不能运行。请检查文件夹的权限。")
                      .arg(native(LoginContext::current().AppPath + QStringLiteral("Data"))));
}

QString Startup::databasePath() {
    return LoginContext::current().AppPath + QStringLiteral("Data/db.edb");
}

bool Startup::openDatabase() {
    return choice_.server ? openServer() : openFile();
}

bool Startup::openServer() {
    cancelled_ = false;
    Database& db = DM().db();
    try {
        if (!connectServer())
            return false;
        if (db.userTables().isEmpty()) {
            try {
                Schema::create(db);
            } catch (const DatabaseError&) {
                // Another desk starting at the same moment may have made
                // them first: then they are checked like any others.
                if (db.userTables().isEmpty())
                    throw;
            }
        }
        const QStringList missing = missingCoreTables();
        if (!missing.isEmpty()) {
            db.close();
            return refuse(
                QStringLiteral("数据库服务器上的数据库 %1 缺少数据表 %2，不是本程序的数据库，"
                               "程序不能运行。")
                    .arg(AppSettings::describeServer(choice_.connection),
                         missing.join(QStringLiteral("、"))));
        }
        for (const QString& note : Schema::upgrade(db))
            report(note, QString(), true);
    } catch (const DatabaseError& e) {
        db.close();
        return refuse(e.message());
    }
    return true;
}

bool Startup::connectServer() {
    Database& db = DM().db();
    try {
        // libpq takes the password from ~/.pgpass or PGPASSWORD by itself.
        connect_(db, choice_.connection, QString());
        return true;
    } catch (const DatabaseError& e) {
        if (!e.isPasswordNeeded())
            throw;
    }
    const QString question = QStringLiteral("请输入数据库服务器 %1 的密码：")
                                 .arg(AppSettings::describeServer(choice_.connection));
    QString refusal; // the server's answer to the last password, shown above the question
    for (;;) {
        std::optional<QString> typed = prompt::password(
            nullptr, refusal.isEmpty() ? question : refusal + QStringLiteral("\n\n") + question,
            QStringLiteral("服务器密码"));
        if (!typed) {
            cancelled_ = true;
            return false;
        }
        // The password lives here only, until the connection has taken it.
        const auto forget = qScopeGuard([&typed] { typed->fill(QChar(0)); });
        if (typed->isEmpty()) {
            refusal = QStringLiteral("密码不能为空。");
            continue;
        }
        try {
            connect_(db, choice_.connection, *typed);
            return true;
        } catch (const DatabaseError& e) {
            refusal = e.message();
        }
    }
}

bool Startup::openFile() {
    const QString path = databasePath();
    const QString key = AppSettings::databaseKey(LoginContext::current().AppPath);
    Database& db = DM().db();
    try {
        const QFileInfo file(path);
        if (!file.exists()) {
            // Build the new file under another name and put it in place only
            // when it is complete, so a failure leaves nothing half-made.
            const QString building = path + QStringLiteral(".new");
            QFile::remove(building);
            try {
                db.create(building, key);
                // Private before the first page is written.
                AppSettings::makePrivate(building);
                Schema::create(db);
                db.close();
            } catch (...) {
                db.close();
                QFile::remove(building);
                throw;
            }
            if (!QFile::rename(building, path)) {
                QFile::remove(building);
                throw DatabaseError(QStringLiteral("无法创建数据库文件：%1").arg(native(path)));
            }
        } else {
            if (file.size() == 0)
                return refuse(
                    QStringLiteral("数据库文件 %1 是空文件，不是有效的数据库，程序不能运行。")
                        .arg(native(path)));
            // Opening for writing changes nothing; it only asks whether we may.
            QFile probe(path);
            if (!probe.open(QIODevice::ReadWrite))
                return refuse(
                    QStringLiteral("数据库文件 %1 是只读的，程序不能运行。请检查文件的权限。\n%2")
                        .arg(native(path), probe.errorString()));
            probe.close();
            AppSettings::makePrivate(path);
        }
        openWithFolderKey(path);
        const QStringList missing = missingCoreTables();
        if (!missing.isEmpty()) {
            db.close();
            return refuse(
                QStringLiteral("数据库文件 %1 缺少数据表 %2，不是本程序的数据库，程序不能运行。")
                    .arg(native(path), missing.join(QStringLiteral("、"))));
        }
        for (const QString& note : Schema::upgrade(db))
            report(note, QString(), true);
    } catch (const DatabaseError& e) {
        db.close();
        return refuse(e.message());
    }
    return true;
}

void Startup::openWithFolderKey(const QString& path) {
    // An interrupted key change is finished or undone here, as every other
    // program that opens the folder does.
    const QString key = DataFolder::databaseKey(LoginContext::current().AppPath, lock_ != nullptr);
    DM().db().open(path, key);
    openedKey_ = key;
}

bool Startup::changeDatabaseKey(const QString& newKey) {
    if (choice_.server)
        return refuse(QStringLiteral("数据库服务器上的数据库没有数据库文件的密码，"
                                     "--change-key 只用于数据文件夹中的数据库文件。"));
    const QString folder = LoginContext::current().AppPath;
    const QString path = databasePath();
    const QString oldKey = openedKey_.isEmpty() ? AppSettings::databaseKey(folder) : openedKey_;
    Database& db = DM().db();
    const QString unchanged = QStringLiteral("数据库密码没有更换，原密码仍然有效。");
    const QString settingsFile = native(AppSettings::filePath());

    // The new key is known before the file takes it, so an interruption
    // anywhere below leaves a key that opens the file.
    if (!AppSettings::setPendingDatabaseKey(folder, newKey))
        return refuse(QStringLiteral("无法写入设置文件 %1。").arg(settingsFile) + unchanged);
    try {
        db.rekey(newKey);
    } catch (const DatabaseError& e) {
        AppSettings::clearPendingDatabaseKey(folder);
        return refuse(e.message() + QLatin1Char('\n') + unchanged);
    }
    QString failure;
    if (!DataFolder::opensWith(path, newKey))
        failure = QStringLiteral("数据库文件 %1 没有用新密码重新加密。").arg(native(path));
    else if (!AppSettings::setDatabaseKey(folder, newKey))
        failure = QStringLiteral("无法写入设置文件 %1。").arg(settingsFile);
    if (failure.isEmpty()) {
        AppSettings::clearPendingDatabaseKey(folder);
        openedKey_ = newKey;
        return true;
    }
    // Put the old key back and make sure the file opens with it again.
    try {
        db.rekey(oldKey);
    } catch (const DatabaseError&) {
        // Whether the file opens with the old key is checked just below.
    }
    if (DataFolder::opensWith(path, oldKey)) {
        AppSettings::clearPendingDatabaseKey(folder);
        return refuse(failure + unchanged);
    }
    return refuse(failure +
                  QStringLiteral("原密码也无法打开数据库文件；新密码保存在设置文件 %1 中，"
                                 "下次启动时会再试。")
                      .arg(settingsFile));
}

QStringList Startup::missingCoreTables() {
    // The server gives its names in lower case.
    const QStringList tables = DM().db().userTables();
    QStringList missing;
    for (const QString& core :
         {QStringLiteral("RUser"), QStringLiteral("SUnit"), QStringLiteral("SUser")})
        if (!tables.contains(core, Qt::CaseInsensitive))
            missing << core;
    return missing;
}

bool Startup::myCheckData() {
    return missingCoreTables().isEmpty();
}
