#include "data/AppSettings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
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

} // namespace

namespace AppSettings {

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

} // namespace AppSettings
