#pragma once

#include <QUrl>
#include <functional>

// Opening a file or address with the desktop's default application.  Tests
// replace the opener so nothing is launched.
namespace Desktop {
bool open(const QUrl& url);
// nullptr restores the real opener.
void setOpener(std::function<bool(const QUrl&)> opener);
} // namespace Desktop
