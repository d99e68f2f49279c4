#include "platform/Desktop.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl&)>& opener() {
    static std::function<bool(const QUrl&)> f;
    return f;
}
} // namespace

namespace Desktop {
bool open(const QUrl& url) {
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}
void setOpener(std::function<bool(const QUrl&)> f) { opener() = std::move(f); }
} // namespace Desktop
