// Takes pictures of the program's windows for the README and for looking at
// layouts: logs in as the administrator on a data folder and grabs the login
// window, the main window, or a registered window opened from the menu.
//
//   lansui_screenshot --data-dir DIR --out FILE.png [--login] [--window TfrmX]
//                     [--option TEXT] (the window's preset choice, e.g. a request number)
//                     [--query] (press the list window's 查询 before the picture)
//                     [--sql FILE]   (statements, one per line, run before opening)
// A modal window is grabbed while it shows.
//   lansui_screenshot --emblem DIR   (draws the program's icon pictures into DIR)

#include "app/AppLook.h"
#include "app/Fonts.h"
#include "app/LoginService.h"
#include "app/RegisterWindows.h"
#include "app/Startup.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "app/ToolIcons.h"
#include "data/AppSettings.h"
#include "data/TfrmDM.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCommandLineParser>
#include <QPushButton>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <cstdio>

int main(int argc, char* argv[]) {
    Q_INIT_RESOURCE(app);
    QApplication app(argc, argv);
    QCommandLineParser p;
    QCommandLineOption dir("data-dir", "data folder", "DIR");
    QCommandLineOption out("out", "picture file", "FILE");
    QCommandLineOption login("login", "grab the login window");
    QCommandLineOption window("window", "open this window first", "NAME");
    QCommandLineOption option("option", "open the window with this preset choice", "TEXT");
    QCommandLineOption query("query", "press the list window's 查询 first");
    QCommandLineOption sql("sql", "run these statements first (one per line)", "FILE");
    QCommandLineOption emblem("emblem", "write the icon pictures into this folder", "DIR");
    p.addOptions({dir, out, login, window, option, query, sql, emblem});
    p.process(app);
    if (p.isSet(emblem)) {
        for (int size : ToolIcons::emblemSizes())
            if (!ToolIcons::emblem(size).save(
                    QStringLiteral("%1/lansui-%2.png").arg(p.value(emblem)).arg(size)))
                return std::fputs("cannot write the icon pictures\n", stderr), 1;
        return 0;
    }
    AppLook::install();
    Fonts::install();

    Startup s;
    if (!s.prepareDataFolder(p.value(dir)) || !s.openDatabase())
        return 1;
    if (p.isSet(sql)) {
        // Sample rows for the picture: our own file of fixed statements.
        QFile f(p.value(sql));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return std::fputs("cannot read the statements file\n", stderr), 1;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                DM().db().exec(line.trimmed());
    }
    registerWindows();
    TfrmLogin loginWindow;
    TfrmMain main;
    QWidget* target = &main;
    // Set before a modal window opens, whose own loop runs until the grab.
    QTimer::singleShot(800, [&] {
        QWidget* shown = QApplication::activeModalWidget();
        (shown ? shown : target)->grab().save(p.value(out));
        // Closed without the question an entry window asks about what it holds.
        if (auto* dialog = qobject_cast<QDialog*>(shown))
            dialog->done(QDialog::Rejected);
        // Ends the main loop, also when it starts only after the dialog.
        QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
    });
    if (p.isSet(login)) {
        loginWindow.userBox()->setCurrentIndex(0);
        loginWindow.show();
        target = &loginWindow;
    } else {
        if (LoginService::login(QStringLiteral("系统管理员"), QString()) !=
            LoginService::Result::Ok)
            return std::fputs("login failed\n", stderr), 1;
        main.applyGrantedCodes(LoginService::grantedMenuCodes());
        main.show();
        main.afterLogin();
        if (p.isSet(window) && p.isSet(option))
            main.openWindow(p.value(window), p.value(option), true);
        else if (p.isSet(window))
            main.runCommand(p.value(window));
        if (p.isSet(query)) {
            // The opened window's button: the alerts shown after login on a
            // busy file have lists of their own.
            QWidget* opened = &main;
            if (auto* mdi = main.findChild<QMdiArea*>(); mdi && mdi->activeSubWindow())
                opened = mdi->activeSubWindow()->widget();
            if (auto* button = opened->findChild<QPushButton*>(QStringLiteral("queryButton")))
                button->click();
        }
    }
    return app.exec();
}
