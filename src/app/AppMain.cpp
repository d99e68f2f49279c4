#include "app/AppMain.h"

#include "app/AppInfo.h"
#include "app/AppLook.h"
#include "app/Application.h"
#include "app/Fonts.h"
#include "app/LoginService.h"
#include "app/RegisterWindows.h"
#include "app/Startup.h"
#include "app/TerminalInput.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "data/AppSettings.h"
#include "platform/MemoryReuse.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

// Re-encrypts the database with a new key and keeps the key for its folder.
int changeKey(Startup& startup) {
    const QString key = TerminalInput::readSecret(QStringLiteral("新的数据库密码："));
    if (key.isEmpty() || key != TerminalInput::readSecret(QStringLiteral("再输入一次：")))
        return std::fputs("两次输入的密码不一致，或密码为空；密码没有更换。\n", stderr), 1;
    if (!startup.changeDatabaseKey(key))
        return 1;
    std::fputs("数据库密码已更换。\n", stdout);
    return 0;
}

} // namespace

int appMain(int argc, char* argv[]) {
    MemoryReuse::keepFreedBlocks();
    Q_INIT_RESOURCE(app);
    // Changing the key, the version and the help text are terminal work:
    // they never need a display, even when the environment names one.
    for (int i = 1; i < argc; ++i)
        for (const char* terminalOnly : {"--change-key", "--version", "-v", "--help", "-h"})
            if (qstrcmp(argv[i], terminalOnly) == 0)
                qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("lansui"));
    AppLook::install();
    QApplication::setApplicationVersion(AppInfo::version);

    QCommandLineParser parser;
    parser.setApplicationDescription(AppInfo::title);
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption dataDir(QStringLiteral("data-dir"),
                               QStringLiteral("Use DIR as the data folder for this run."),
                               QStringLiteral("DIR"));
    QCommandLineOption newKey(QStringLiteral("change-key"),
                              QStringLiteral("Re-encrypt the database with a new key (asked on "
                                             "the terminal) and keep it in the settings."));
    QCommandLineOption server(
        QStringLiteral("server"),
        QStringLiteral("Use the PostgreSQL database CONNINFO (\"host=... dbname=... user=...\", "
                       "no password) for this run instead of the settings."),
        QStringLiteral("CONNINFO"));
    parser.addOption(dataDir);
    parser.addOption(newKey);
    parser.addOption(server);
    parser.process(app);

    Fonts::install();

    // Command-line modes report on stderr and never open a window.
    Startup startup(parser.isSet(newKey) ? Startup::Mode::CommandLine : Startup::Mode::Window);
    startup.useDatabase(AppSettings::databaseChoice(
        parser.isSet(server) ? std::optional<QString>(parser.value(server)) : std::nullopt));
    // The key is the file's: refused before anything connects to a server.
    if (parser.isSet(newKey) && startup.onServer())
        return startup.changeDatabaseKey(QString()) ? 0 : 1;
    if (!startup.start(parser.isSet(dataDir) ? parser.value(dataDir) : AppSettings::dataDir()))
        return startup.cancelled() ? 0 : 1;
    if (parser.isSet(newKey))
        return changeKey(startup);

    registerWindows();
    for (;;) {
        TfrmMain main;
        TfrmLogin login;
        QObject::connect(&login, &TfrmLogin::loggedIn, &main, [&main] {
            main.applyGrantedCodes(LoginService::grantedMenuCodes());
            main.show();
            main.afterLogin();
        });
        QObject::connect(&login, &QDialog::rejected, &app, &QApplication::quit);
        login.show();
        const int code = app.exec();
        if (code != restartLoginExitCode)
            return code;
        // A restore replaced the database: open it afresh (upgrading an
        // older backup) and log in again with new windows.
        if (!startup.openDatabase())
            return 1;
    }
}
