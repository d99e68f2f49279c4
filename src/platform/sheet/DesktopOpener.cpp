#include "platform/sheet/DesktopOpener.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

DesktopOpener::Handler& current() {
    static DesktopOpener::Handler handler;
    return handler;
}

} // namespace

bool DesktopOpener::open(const QString& path) {
    if (current())
        return current()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void DesktopOpener::setHandler(Handler handler) {
    current() = std::move(handler);
}
