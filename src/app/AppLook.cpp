#include "app/AppLook.h"

#include "app/AppInfo.h"
#include "app/ToolIcons.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstdio>

// The pictures live in the app library's resources; a program that links
// it statically registers them before use.
static void initResources() {
    Q_INIT_RESOURCE(app);
}

namespace AppLook {

bool installTranslations() {
    static QTranslator* translator = nullptr;
    if (translator)
        return true;
    auto* t = new QTranslator(QCoreApplication::instance());
    const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QStringLiteral("qtbase_zh_CN"), dir)) {
        std::fprintf(stderr, "lansui: Qt's Chinese texts (qtbase_zh_CN) not found in %s\n",
                     qPrintable(dir));
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    translator = t;
    return true;
}

void install() {
    initResources();
    installTranslations();
    // No application display name is set: Qt would append it to every
    // window title, and each window's title is its own caption.
    QApplication::setWindowIcon(ToolIcons::programIcon());
    prompt::setDefaultCaption(AppInfo::title);
}

} // namespace AppLook
