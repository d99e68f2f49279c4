#include "app/Application.h"

#include "app/AppInfo.h"
#include "data/DatabaseError.h"
#include "platform/Prompt.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const DatabaseError& e) {
        prompt::error(activeWindow(), e.message(), AppInfo::title);
    } catch (const std::exception& e) {
        prompt::error(activeWindow(), QString::fromLocal8Bit(e.what()), AppInfo::title);
    }
    return false;
}
