#include "data/GetPY.h"

#include "data/PinyinReadings.h"

#include <QStringEncoder>

namespace {

// Never a GBK code; stands in for a character GBK cannot hold so that the walk
// below takes it for a character without reading.
constexpr char notInGbk[2] = {'\xFF', '\xFF'};

bool isHighSurrogateAt(const QString& text, qsizetype i) {
    return text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
}

// A GBK code for one character: one byte from 0x80 (the euro sign) or a lead
// byte from 0x81 with a trail byte from 0x40.
bool isGbkCharacter(const QByteArray& bytes) {
    const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes.at(i)); };
    return (bytes.size() == 1 && byte(0) >= 0x80) ||
           (bytes.size() == 2 && byte(0) >= 0x81 && byte(1) >= 0x40);
}

// Slow path: the encoder puts a plain '?' in place of a character it cannot
// encode, which cannot be told from a real '?', so go one character at a time.
// The encoder's error flag stays set once raised, hence the check of the shape
// of each character's bytes instead.
QByteArray toGbkByCharacter(const QString& text) {
    QStringEncoder encoder("GBK");
    QByteArray bytes;
    bytes.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = isHighSurrogateAt(text, i) ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        i += length;
        if (length == 1 && character.front().unicode() < 0x80) {
            bytes.append(char(character.front().unicode()));
            continue;
        }
        // A lone surrogate is never a character; the converter would hold it
        // back and spoil the next one.
        const bool lone = length == 1 && character.front().isSurrogate();
        const QByteArray piece = encoder.isValid() && !lone ? encoder(character) : QByteArray();
        if (isGbkCharacter(piece))
            bytes.append(piece);
        else
            bytes.append(notInGbk, 2);
    }
    return bytes;
}

QByteArray toGbk(const QString& text) {
    QStringEncoder encoder("GBK");
    if (encoder.isValid()) {
        QByteArray bytes = encoder(text);
        if (!encoder.hasError())
            return bytes;
    }
    return toGbkByCharacter(text);
}

constexpr char16_t upper(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? char16_t(c - 'a' + 'A') : char16_t(c);
}

constexpr bool isDigitOrLetter(unsigned c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Numbered symbols under lead byte 0xA2: Roman numerals, numbers with a point,
// bracketed, circled and bracketed ideographic numbers give their number.
int symbolNumber(unsigned trail) {
    struct Range {
        unsigned first, last;
    };
    static constexpr Range ranges[] = {{0xA1, 0xAA}, {0xB1, 0xC4}, {0xC5, 0xD8},
                                       {0xD9, 0xE2}, {0xE5, 0xEE}, {0xF1, 0xFC}};
    for (const Range& r : ranges) {
        if (trail >= r.first && trail <= r.last)
            return int(trail - r.first) + 1;
    }
    return 0;
}

// Greek capitals (lead 0xA6, trail 0xA1..0xB8) and small letters (0xC1..0xD8).
const char* greekLetter(unsigned trail) {
    static constexpr const char* letters[24] = {"A", "B", "G", "D", "E",  "Z",  "E",  "TH",
                                                "I", "K", "L", "M", "N",  "X",  "O",  "P",
                                                "R", "S", "T", "U", "PH", "KH", "PS", "O"};
    if (trail >= 0xA1 && trail <= 0xB8)
        return letters[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8)
        return letters[trail - 0xC1];
    return nullptr;
}

void appendLatin1(QString& out, const char* text) {
    for (; *text; ++text)
        out += QChar(upper(static_cast<unsigned char>(*text)));
}

} // namespace

QString GetPY(const QString& text, int options, int limit) {
    QString result;
    if (limit <= 0 || text.isEmpty())
        return result;
    const bool wholeSyllable = options & PinyinOption::WholeSyllable;
    const bool markUnknown = options & PinyinOption::MarkUnknown;
    const bool keepSymbols = options & PinyinOption::KeepSymbols;

    const QByteArray gbk = toGbk(text);
    const auto* bytes = reinterpret_cast<const unsigned char*>(gbk.constData());
    const qsizetype size = gbk.size();
    result.reserve(qMin<qsizetype>(limit, size) + 6);

    auto withoutReading = [&] {
        if (markUnknown)
            result += u'?';
    };

    for (qsizetype i = 0; i < size && result.size() < limit;) {
        const unsigned lead = bytes[i];
        if (lead < 0x81 || i + 1 >= size || bytes[i + 1] < 0x40) {
            // One-byte character.
            if (isDigitOrLetter(lead))
                result += QChar(upper(lead));
            else if (keepSymbols && lead < 0x80)
                result += QChar(upper(lead));
            else if (keepSymbols && lead == 0x80)
                result += QChar(0x20AC); // GBK's one-byte euro sign
            ++i;
            continue;
        }
        const unsigned trail = bytes[i + 1];
        i += 2;
        switch (lead) {
        case 0xA2:
            if (trail >= 0xA1) {
                if (const int number = symbolNumber(trail))
                    result += QString::number(number);
            } else {
                withoutReading();
            }
            break;
        case 0xA3: {
            // Full-width ASCII keeps its case. Trails below 0xA1 are
            // user-defined codes, not full-width ASCII: they give nothing.
            const unsigned ascii = trail - 0x80;
            if (trail >= 0xA1 && trail <= 0xFE && (isDigitOrLetter(ascii) || keepSymbols))
                result += QChar(char16_t(ascii));
            break;
        }
        case 0xA6:
            if (const char* letter = greekLetter(trail))
                appendLatin1(result, letter);
            else
                withoutReading();
            break;
        default: {
            const int number = pinyin::readingOf(lead, trail);
            const char* syllable = pinyin::syllables[number];
            if (number == 0 || *syllable == '\0')
                withoutReading();
            else if (wholeSyllable)
                appendLatin1(result, syllable);
            else
                result += QChar(upper(static_cast<unsigned char>(*syllable)));
            break;
        }
        }
    }
    result.truncate(limit);
    return result;
}
