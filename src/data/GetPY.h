#pragma once

#include <QString>

// Option bits of GetPY.
namespace PinyinOption {
inline constexpr int WholeSyllable = 1; // the whole syllable instead of its first letter
inline constexpr int MarkUnknown = 2;   // "?" for a character without reading
inline constexpr int KeepSymbols = 4;   // keep other one-byte characters (upper-cased)
} // namespace PinyinOption

// Upper-case pinyin initials of text, as stored in the thePY search columns:
// 系统管理员 -> "XTGLY", 打印纸A4 -> "DYZA4", 给我 -> "?W" (with the default
// options). The text is read as GBK; a character GBK cannot hold (an emoji, a
// rare ideograph) counts as a character without reading. The result is cut to
// its first `limit` characters.
QString GetPY(const QString& text, int options = PinyinOption::MarkUnknown, int limit = 255);
