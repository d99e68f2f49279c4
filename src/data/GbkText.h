#pragma once

#include <QString>

// Texts stored in columns whose widths count bytes of the Chinese code page
// (GBK): a character below 0x80 and the euro sign take one byte, every other
// character two.  A character GBK cannot hold counts two as well, so a cut
// text never grows past its column when written out in GBK.
namespace GbkText {
int byteLength(const QString& text);
// The longest start of text within maxBytes, never splitting a character.
QString cut(const QString& text, int maxBytes);
} // namespace GbkText
