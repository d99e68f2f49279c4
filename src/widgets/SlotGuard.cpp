#include "widgets/SlotGuard.h"

#include "data/DatabaseError.h"
#include "platform/Prompt.h"

namespace SlotGuard {

QString describe(const std::exception& e) {
    if (const auto* db = dynamic_cast<const DatabaseError*>(&e))
        return db->message();
    return QString::fromLocal8Bit(e.what());
}

void showFailure(QWidget* window, const QString& text) {
    prompt::error(window, text);
}

} // namespace SlotGuard
