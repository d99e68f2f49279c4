#include "platform/sheet/SheetBudget.h"

qint64& SheetBudget::defaultLimit() {
    static qint64 limit = qint64(120) << 20;
    return limit;
}

bool SheetBudget::take(qint64 bytes) {
    if (!fits(bytes))
        return false;
    used_ += bytes;
    return true;
}

qint64 SheetBudget::cost(const QString& text) {
    // A string's block: a header, the characters and their end, rounded up
    // to the allocator's 16 bytes.
    return text.isEmpty() ? 0 : (32 + 2 * (text.size() + 1) + 15) / 16 * 16;
}

qint64 SheetBudget::cost(const SheetCells& cells) {
    // The row itself in the caller's list (with the list's room to grow),
    // its cell block, and each cell's text.
    qint64 bytes = 128 + 32 + qint64(cells.size()) * qint64(sizeof(SheetCell));
    for (const SheetCell& c : cells)
        bytes += cost(c.text);
    return bytes;
}
