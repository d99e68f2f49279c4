// Compiled into every test program: the program's settings go to a file of
// this run alone and the per-user folders to Qt's test locations, so no test
// reads or writes the settings or data of the user running it.
#include "data/AppSettings.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
void isolateFromUser() {
    QStandardPaths::setTestModeEnabled(true);
    static QTemporaryDir settingsDir;
    AppSettings::useFile(settingsDir.path() + QStringLiteral("/lansui.conf"));
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(isolateFromUser)
