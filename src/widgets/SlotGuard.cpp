#include "widgets/SlotGuard.h"

#include "data/DatabaseError.h"
#include "platform/Prompt.h"

#include <new>

namespace SlotGuard {

QString describe(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DatabaseError*>(&e))
        return db->message();
    // The library's own words ("std::bad_alloc") tell a clerk nothing.
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return QStringLiteral("内存不足，操作没有完成。请关闭一些窗口或程序后再试。");
    return QString::fromLocal8Bit(e.what());
}

void showFailure(QWidget* window, const QString& text) {
    prompt::error(window, text);
}

} // namespace SlotGuard
