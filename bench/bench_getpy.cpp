// Pinyin initials over 1 MiB of Chinese text (in GBK), whole and as short
// item names. Prints the times; not a test.
#include "data/GetPY.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <QStringList>

#include <climits>
#include <cstdio>

namespace {

// Common Chinese characters (GB2312 level 1, lead 0xB0..0xD7) in a fixed
// pseudo-random order, with a digit or letter now and then as in item names.
QString chineseText(qsizetype gbkBytes) {
    QByteArray gbk;
    gbk.reserve(gbkBytes);
    quint32 seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
    while (gbk.size() < gbkBytes) {
        if (next() % 16 == 0) {
            gbk.append("A4"[next() % 2]);
            continue;
        }
        gbk.append(char(0xB0 + (next() >> 8) % 40));
        gbk.append(char(0xA1 + (next() >> 8) % 94));
    }
    QStringDecoder decoder("GBK");
    return decoder(gbk);
}

template <typename Work> double milliseconds(Work work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main() {
    const QString text = chineseText(1 << 20);
    std::printf("text: %lld characters, 1 MiB in GBK\n", static_cast<long long>(text.size()));

    qsizetype sink = 0;
    const double whole = milliseconds([&] { sink += GetPY(text, 2, INT_MAX).size(); });
    std::printf("one call, initials:         %8.1f ms  %6.1f MiB/s\n", whole, 1000 / whole);

    const double syllables = milliseconds([&] { sink += GetPY(text, 3, INT_MAX).size(); });
    std::printf("one call, whole syllables:  %8.1f ms  %6.1f MiB/s\n", syllables, 1000 / syllables);

    QStringList names;
    for (qsizetype i = 0; i < text.size(); i += 10)
        names << text.mid(i, 10);
    const double perName = milliseconds([&] {
        for (const QString& name : names)
            sink += GetPY(name).size();
    });
    std::printf("%lld names of 10 characters: %8.1f ms  %6.2f us per name\n",
                static_cast<long long>(names.size()), perName, perName * 1000 / names.size());

    // One character outside GBK sends the whole text down the per-character path.
    const QString withEmoji = text + QString::fromUtf8("\xF0\x9F\x98\x80");
    const double slow = milliseconds([&] { sink += GetPY(withEmoji, 2, INT_MAX).size(); });
    std::printf("one call, text with emoji:  %8.1f ms  (%.1fx the plain text)\n", slow,
                slow / whole);

    std::printf("(%lld characters produced)\n", static_cast<long long>(sink));
    return 0;
}
