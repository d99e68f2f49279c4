#include "app/Startup.h"

#include "app/AppInfo.h"
#include "data/AppSettings.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

Startup::Startup() = default;
Startup::~Startup() = default;

QString Startup::defaultLockPath() { return QDir::tempPath() + QStringLiteral("/lansui-Article.lock"); }

bool Startup::acquireInstanceLock(const QString& lockPath) {
    lock_ = std::make_unique<QLockFile>(lockPath);
    // A lock left by a crashed process is taken over: QLockFile checks
    // whether its owner still runs.
    lock_->setStaleLockTime(0);
    if (!lock_->tryLock(0)) {
        lock_.reset();
        prompt::warning(nullptr, AppInfo::title + QStringLiteral(" 已经打开了！"),
                        QStringLiteral("警告"));
        return false;
    }
    return true;
}

bool Startup::prepareDataFolder(const QString& dataDir) {
    const QString dir = QDir(dataDir).absolutePath();
    LoginContext& ctx = LoginContext::current();
    for (const QString& sub : {QStringLiteral("Data"), QStringLiteral("Image"), QStringLiteral("Files")}) {
        if (!QDir().mkpath(dir + QLatin1Char('/') + sub)) {
            prompt::error(nullptr, QStringLiteral("无法创建数据文件夹：%1")
                                       .arg(QDir::toNativeSeparators(dir + QLatin1Char('/') + sub)));
            return false;
        }
    }
    ctx.AppPath = dir + QLatin1Char('/');
    ctx.Edition = AppInfo::edition;
    ctx.VersionText = AppInfo::version;
    return true;
}

QString Startup::databasePath() {
    return LoginContext::current().AppPath + QStringLiteral("Data/db.edb");
}

bool Startup::openDatabase() {
    const QString path = databasePath();
    const QString key = AppSettings::databaseKey();
    Database& db = DM().db();
    try {
        if (!QFileInfo::exists(path)) {
            // Build the new file under another name and put it in place only
            // when it is complete, so a failure leaves nothing half-made.
            const QString building = path + QStringLiteral(".new");
            QFile::remove(building);
            try {
                db.create(building, key);
                Schema::create(db);
                db.close();
            } catch (...) {
                db.close();
                QFile::remove(building);
                throw;
            }
            if (!QFile::rename(building, path)) {
                QFile::remove(building);
                throw DatabaseError(QStringLiteral("无法创建数据库文件：%1")
                                        .arg(QDir::toNativeSeparators(path)));
            }
        }
        db.open(path, key);
        Schema::upgrade(db);
    } catch (const DatabaseError& e) {
        db.close();
        prompt::error(nullptr, e.message());
        return false;
    }
    return true;
}

bool Startup::myCheckData() {
    const QStringList tables = DM().db().userTables();
    return tables.contains(QStringLiteral("RUser")) && tables.contains(QStringLiteral("SUnit"));
}
