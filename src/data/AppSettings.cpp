#include "data/AppSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <libpq-fe.h>
#include <unistd.h>

namespace {
// The key a new database is created with, unless the settings say otherwise.
const char* const defaultDatabaseKey = "qxk705";

QString& fileOverride() {
    static QString path;
    return path;
}

constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions privateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions ownerOnly =
    privateFolder | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;

// The settings file before the first value goes in: its folder private, the
// file itself created private, so the key is never readable by others even
// for a moment.
void prepareFile() {
    const QString path = AppSettings::filePath();
    const QFileInfo fi(path);
    if (!fi.dir().exists() && QDir().mkpath(fi.absolutePath()))
        QFile::setPermissions(fi.absolutePath(), privateFolder);
    if (!fi.exists()) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly, privateFile))
            f.close();
    }
    AppSettings::tighten();
}

QVariant read(const QString& name, const QVariant& fallback = QVariant()) {
    return QSettings(AppSettings::filePath(), QSettings::IniFormat).value(name, fallback);
}

void put(QSettings& s, const QString& name, const QVariant& value) {
    if (value.isValid())
        s.setValue(name, value);
    else
        s.remove(name);
}

// Writes the values (an invalid QVariant removes its entry) in one go.  When
// the file cannot be written the values read afterwards stay the old ones.
bool write(const QList<QPair<QString, QVariant>>& values) {
    prepareFile();
    bool ok = false;
    {
        QSettings s(AppSettings::filePath(), QSettings::IniFormat);
        QList<QPair<QString, QVariant>> before;
        for (const auto& [name, value] : values) {
            before.append({name, s.value(name)});
            put(s, name, value);
        }
        s.sync();
        ok = s.status() == QSettings::NoError;
        if (!ok)
            for (const auto& [name, value] : before)
                put(s, name, value);
    }
    AppSettings::tighten();
    return ok;
}

// The settings group of a data folder: a digest of its canonical path (the
// path itself is kept inside for the reader of the file).
QString canonicalFolder(const QString& dataDir) {
    const QFileInfo fi(dataDir);
    const QString canonical = fi.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonical;
}

QString folderGroup(const QString& dataDir) {
    const QByteArray digest =
        QCryptographicHash::hash(canonicalFolder(dataDir).toUtf8(), QCryptographicHash::Sha256);
    return QStringLiteral("folder-") + QString::fromLatin1(digest.toHex().left(16));
}

bool writeFolderValue(const QString& dataDir, const QString& name, const QVariant& value) {
    const QString group = folderGroup(dataDir) + QLatin1Char('/');
    return write(
        {{group + QStringLiteral("path"), canonicalFolder(dataDir)}, {group + name, value}});
}

// The keywords of a connection string that hold a secret.
bool isSecret(const char* keyword) {
    return qstrcmp(keyword, "password") == 0 || qstrcmp(keyword, "sslpassword") == 0;
}

// True when the connection string holds a password, also in a dbname that
// libpq reads as a connection string of its own; nullopt when libpq cannot
// read it.
std::optional<bool> holdsSecret(const QString& connection) {
    PQconninfoOption* options = PQconninfoParse(connection.toUtf8().constData(), nullptr);
    if (!options)
        return std::nullopt;
    std::optional<bool> secret = false;
    for (const PQconninfoOption* o = options; o->keyword && secret == false; ++o) {
        if (!o->val || !*o->val)
            continue;
        const QString value = QString::fromUtf8(o->val);
        if (isSecret(o->keyword))
            secret = true;
        else if (qstrcmp(o->keyword, "dbname") == 0 &&
                 (value.contains(QLatin1Char('=')) || value.startsWith(QLatin1String("postgres"))))
            secret = holdsSecret(value);
    }
    PQconninfoFree(options);
    return secret;
}

// A value read from the settings as one text: an unquoted comma in an INI
// value makes it a list (a connection string may name several hosts).
QString settingText(const QString& name) {
    const QVariant v = read(name);
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

} // namespace

namespace AppSettings {

QString connectionRefusal(const QString& connection, const QString& where) {
    const std::optional<bool> secret = holdsSecret(connection);
    // libpq's own explanation of a bad string may quote it, and with it a
    // password, so only the expected form is shown.
    if (!secret)
        return QStringLiteral("%1的数据库连接字符串写法不对，应写成 "
                              "host=服务器地址 port=端口 dbname=数据库名 user=用户名。")
            .arg(where);
    if (!*secret)
        return QString();
    return QStringLiteral(
               "%1的数据库连接字符串含有密码。密码不能明文写在这里，请删去其中的密码：\n"
               "或者把密码写进 ~/.pgpass（每行一条：服务器地址:端口:数据库名:用户名:密码，"
               "文件权限 0600），程序会自动使用；\n"
               "或者什么都不写，程序启动时会询问密码。")
        .arg(where);
}

void useFile(const QString& path) {
    fileOverride() = path;
}

QString filePath() {
    if (!fileOverride().isEmpty())
        return fileOverride();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/lansui/lansui.conf");
}

void makePrivate(const QString& path) {
    const QFileInfo fi(path);
    if (fi.exists() && fi.ownerId() == uint(::geteuid()) && (fi.permissions() & ~ownerOnly))
        QFile::setPermissions(path, fi.permissions() & ownerOnly);
}

void tighten() {
    const QFileInfo file(filePath());
    makePrivate(file.absoluteFilePath());
    // Only our own folder: another file may sit in a shared one.
    if (fileOverride().isEmpty())
        makePrivate(file.absolutePath());
}

QString databaseKey(const QString& dataDir) {
    const QString own = read(folderGroup(dataDir) + QStringLiteral("/key")).toString();
    if (!own.isEmpty())
        return own;
    // Earlier versions kept one key for every folder.
    return read(QStringLiteral("database/key"), QString::fromLatin1(defaultDatabaseKey)).toString();
}

bool setDatabaseKey(const QString& dataDir, const QString& key) {
    return writeFolderValue(dataDir, QStringLiteral("key"), key);
}

QString pendingDatabaseKey(const QString& dataDir) {
    return read(folderGroup(dataDir) + QStringLiteral("/pending")).toString();
}

bool setPendingDatabaseKey(const QString& dataDir, const QString& key) {
    return writeFolderValue(dataDir, QStringLiteral("pending"), key);
}

bool clearPendingDatabaseKey(const QString& dataDir) {
    return writeFolderValue(dataDir, QStringLiteral("pending"), QVariant());
}

DatabaseChoice databaseChoice(const std::optional<QString>& serverOption) {
    DatabaseChoice choice;
    if (serverOption) {
        choice.server = true;
        choice.connection = serverOption->trimmed();
        choice.error = connectionRefusal(choice.connection, QStringLiteral("命令行选项 --server "));
        return choice;
    }
    const QString settingsFile = QDir::toNativeSeparators(filePath());
    const QString engine = settingText(QStringLiteral("database/engine")).trimmed().toLower();
    if (engine.isEmpty() || engine == QLatin1String("sqlcipher"))
        return choice;
    if (engine != QLatin1String("postgresql")) {
        choice.error = QStringLiteral("设置文件 %1 中 [database] engine=%2 无效：可以写 sqlcipher"
                                      "（数据库文件，默认）或 postgresql（数据库服务器）。")
                           .arg(settingsFile, engine);
        return choice;
    }
    choice.server = true;
    choice.connection = settingText(QStringLiteral("database/connection")).trimmed();
    choice.error = connectionRefusal(
        choice.connection,
        QStringLiteral("设置文件 %1 中 [database] connection ").arg(settingsFile));
    return choice;
}

QString describeServer(const QString& connection) {
    // What the string leaves out comes from the PG* environment or libpq's
    // built-in defaults; only the four shown parts are taken.
    QHash<QByteArray, QString> values;
    const auto take = [&values](PQconninfoOption* options) {
        if (!options)
            return;
        for (const PQconninfoOption* o = options; o->keyword; ++o)
            for (const char* shown : {"host", "hostaddr", "port", "user", "dbname"})
                if (qstrcmp(o->keyword, shown) == 0 && o->val && *o->val)
                    values.insert(o->keyword, QString::fromUtf8(o->val));
        PQconninfoFree(options);
    };
    take(PQconndefaults());
    take(PQconninfoParse(connection.toUtf8().constData(), nullptr));
    QString host = values.value("host", values.value("hostaddr"));
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    QString text = host;
    if (values.contains("port"))
        text += QLatin1Char(':') + values.value("port");
    if (values.contains("user"))
        text.prepend(values.value("user") + QLatin1Char('@'));
    if (values.contains("dbname"))
        text += QLatin1Char('/') + values.value("dbname");
    return text;
}

QString dataDir() {
    QString dir = read(QStringLiteral("data/dir")).toString();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/lansui");
    return QDir::cleanPath(dir);
}

void setDataDir(const QString& dir) {
    write({{QStringLiteral("data/dir"), dir}});
}

QString webAddress() {
    return read(QStringLiteral("web/site"), QStringLiteral("https://lansui.example.org/"))
        .toString();
}

QString manualAddress() {
    return read(QStringLiteral("web/manual")).toString();
}

QString initialPassword() {
    return read(QStringLiteral("users/initialPassword"), QStringLiteral("402913")).toString();
}

QSize windowSize(const QString& window) {
    return read(QStringLiteral("windows/%1/size").arg(window)).toSize();
}

void setWindowSize(const QString& window, const QSize& size) {
    write({{QStringLiteral("windows/%1/size").arg(window), size.isValid() ? QVariant(size) : QVariant()}});
}

} // namespace AppSettings
