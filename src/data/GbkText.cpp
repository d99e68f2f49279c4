#include "data/GbkText.h"

namespace {
int bytesOf(char32_t c) {
    return (c < 0x80 || c == 0x20AC) ? 1 : 2;
}

// Length in UTF-16 units of the character starting at i.
qsizetype unitsAt(const QString& text, qsizetype i) {
    return (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
               ? 2
               : 1;
}
} // namespace

int GbkText::byteLength(const QString& text) {
    int n = 0;
    for (qsizetype i = 0; i < text.size(); i += unitsAt(text, i))
        n += bytesOf(text.at(i).unicode());
    return n;
}

QString GbkText::cut(const QString& text, int maxBytes) {
    int n = 0;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype units = unitsAt(text, i);
        n += bytesOf(text.at(i).unicode());
        if (n > maxBytes)
            return text.left(i);
        i += units;
    }
    return text;
}
