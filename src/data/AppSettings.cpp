#include "data/AppSettings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
// The key a new database is created with, unless the settings say otherwise.
const char* const defaultDatabaseKey = "qxk705";

const QString org = QStringLiteral("lansui");
} // namespace

namespace AppSettings {

QString databaseKey() {
    return QSettings(org, org).value("database/key", QString::fromLatin1(defaultDatabaseKey)).toString();
}

bool setDatabaseKey(const QString& key) {
    QSettings s(org, org);
    s.setValue("database/key", key);
    s.sync();
    return s.status() == QSettings::NoError;
}

QString dataDir() {
    QString dir = QSettings(org, org).value("data/dir").toString();
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
              QStringLiteral("/lansui");
    return QDir::cleanPath(dir);
}

void setDataDir(const QString& dir) { QSettings(org, org).setValue("data/dir", dir); }

QString webAddress() {
    return QSettings(org, org).value("web/site", QStringLiteral("https://lansui.example.org/")).toString();
}

QString manualAddress() { return QSettings(org, org).value("web/manual").toString(); }

} // namespace AppSettings
