/*
 * Tests GetPY, which turns text into upper-case pinyin initials, or whole syllables under
 * WholeSyllable. It also tests the two tables GetPY reads: readingOf, indexed by a character's GBK
 * lead and trail bytes, and the syllables list. Each data row gives text, option flags, an output
 * length limit and the expected result, and getPY compares one call per row.
 */
#include "data/GetPY.h"
#include "data/PinyinReadings.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

#include <cstring>

using namespace PinyinOption;

class TestGetPY : public QObject {
    Q_OBJECT

private slots:
    void getPY_data();
    void getPY();
    void everydayReading();
    void readingTable();
    void syllableTable();
};

void TestGetPY::getPY_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("expected");
    // Under MarkUnknown a character without a reading yields '?', as "给我" gives "?W". With no
    // flags it is dropped, as the "without reading unmarked" row shows.
    const int usual = MarkUnknown;

    // The examples every caller relies on.
    QTest::newRow("names") << u"系统管理员"_qs << usual << 255 << u"XTGLY"_qs;
    QTest::newRow("names 2") << u"物品仓库"_qs << usual << 255 << u"WPCK"_qs;
    QTest::newRow("tiao") << u"调拨单"_qs << usual << 255 << u"TBD"_qs;
    QTest::newRow("ascii kept") << u"打印纸A4"_qs << usual << 255 << u"DYZA4"_qs;
    QTest::newRow("full-width own case") << u"Ａｂ１"_qs << usual << 255 << u"Ab1"_qs;
    QTest::newRow("numbered symbols") << u"①⑵"_qs << usual << 255 << u"12"_qs;
    QTest::newRow("no reading") << u"给我"_qs << usual << 255 << u"?W"_qs;
    QTest::newRow("empty") << QString() << usual << 255 << QString();
    const QString letters = u"aBcDeFgHiJ"_qs.repeated(30);
    // The limit caps the output length: 300 letters come out upper-cased and cut to 255.
    QTest::newRow("300 letters") << letters << usual << 255 << letters.toUpper().left(255);

    // Telling rows, whole syllables.
    const struct {
        QStringView character;
        QStringView syllable;
    } telling[] = {{u"中", u"ZHONG"}, {u"物", u"WU"},   {u"仓", u"CANG"}, {u"调", u"TIAO"},
                   {u"长", u"ZHANG"}, {u"行", u"HANG"}, {u"还", u"HUAN"}, {u"重", u"ZHONG"},
                   {u"率", u"LV"},    {u"绿", u"LV"},   {u"女", u"NV"},   {u"谁", u"SHUI"},
                   {u"嗯", u"N"},     {u"略", u"LUE"}};
    for (const auto& row : telling)
        QTest::addRow("whole %s", qPrintable(row.character.toString()))
            << row.character.toString() << (WholeSyllable | MarkUnknown) << 255
            << row.syllable.toString();
    // The limit counts output letters, not characters: ZHONG is cut to ZHO and 国 never appears.
    QTest::newRow("whole cut by limit") << u"中国"_qs << WholeSyllable << 3 << u"ZHO"_qs;
    QTest::newRow("without reading") << u"佛给髟〇"_qs << usual << 255 << u"????"_qs;
    QTest::newRow("without reading unmarked") << u"佛a给"_qs << 0 << 255 << u"A"_qs;

    // Symbols.
    QTest::newRow("symbols skipped") << u"a-b c（Ｄ）"_qs << usual << 255 << u"ABCD"_qs;
    // KeepSymbols keeps the hyphen, the space and the full-width brackets as ASCII. Full-width
    // letters keep their own case, while ASCII letters are upper-cased.
    QTest::newRow("symbols kept") << u"a-b c（ｄ）"_qs << (usual | KeepSymbols) << 255
                                  << u"A-B C(d)"_qs;
    QTest::newRow("Chinese comma no reading") << u"物、品"_qs << usual << 255 << u"W?P"_qs;
    // Each numbered form gives its digits: Ⅻ gives 12, ⒛ gives 20, ㈩ gives 10 and ⅲ gives 3.
    QTest::newRow("Roman and circled") << u"Ⅻ⒛㈩ⅲ"_qs << usual << 255 << u"1220103"_qs;
    // Greek letters give Latin letters, some of them two: θ gives TH and ψ gives PS.
    QTest::newRow("Greek") << u"Ωθψα"_qs << usual << 255 << u"OTHPSA"_qs;

    // Characters GBK cannot hold.
    QTest::newRow("emoji") << u"物😀品"_qs << usual << 255 << u"W?P"_qs;
    QTest::newRow("emoji unmarked") << u"物😀品"_qs << 0 << 255 << u"WP"_qs;
    QTest::newRow("extension B") << u"𠀀"_qs << usual << 255 << u"?"_qs;
    // A typed '?' is a symbol, so it is skipped without KeepSymbols, whereas the emoji is
    // unreadable and is marked. With KeepSymbols both are kept.
    QTest::newRow("real ? skipped, emoji marked") << u"a?😀b"_qs << usual << 255 << u"A?B"_qs;
    QTest::newRow("real ? kept") << u"a?😀"_qs << (usual | KeepSymbols) << 255 << u"A??"_qs;
    // A lone surrogate is marked once and does not swallow the character after it.
    QTest::newRow("lone surrogate")
        << (u"中"_qs + QChar(0xD800) + u"a"_qs) << usual << 255 << u"Z?A"_qs;
    QTest::newRow("lone surrogate first")
        << (QString(QChar(0xD800)) + u"中国"_qs) << usual << 255 << u"?ZG"_qs;
    QTest::newRow("limit zero") << u"中国"_qs << usual << 0 << QString();
}

void TestGetPY::getPY() {
    QFETCH(QString, text);
    QFETCH(int, options);
    QFETCH(int, limit);
    QFETCH(QString, expected);
    QCOMPARE(GetPY(text, options, limit), expected);
}

void TestGetPY::everydayReading() {
    // Polyphonic characters take the reading a clerk types in names of goods
    // and people, not the first one a dictionary lists.
    const struct {
        QStringView characters;
        QStringView initials;
    } rows[] = {
        {u"傀埔茄炔椎囤泊弹粘匙刹哟", u"KPQQZTBTNCCY"},
        {u"的了和地得着都为会便传", u"DLHDDZDWHBC"},
        {u"差发种乐数朝藏觉空系曾", u"CFZLSCCJKXC"},
        {u"单降少好恶几处只血称没", u"DJSHEJCZXCM"},
        {u"参模薄露尽卡省大肋辗呵", u"CMBLJKSDLZH"},
    };
    for (const auto& row : rows)
        QCOMPARE(GetPY(row.characters.toString(), MarkUnknown, 255), row.initials.toString());
}

// Returns -1 when the character cannot be encoded in GBK or takes other than two bytes. A 0 at the
// check below therefore means the character is in GBK but has no table entry.
static int readingOfCharacter(const QString& character) {
    QStringEncoder encoder("GBK");
    const QByteArray bytes = encoder(character);
    if (encoder.hasError() || bytes.size() != 2)
        return -1;
    return pinyin::readingOf(uchar(bytes[0]), uchar(bytes[1]));
}

void TestGetPY::readingTable() {
    // Every filled entry is a Chinese character as the run-time converter reads
    // it, and nearly all of GBK's 20923 Chinese characters are filled.
    int filled = 0;
    int chinese = 0;
    // Walks GBK's double-byte range, lead bytes 0x81 to 0xFE and trail bytes 0x40 to 0xFE.
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // A fresh decoder is made for each pair because a decoder keeps its error state across
            // calls.
            QStringDecoder decoder("GBK");
            const char code[2] = {char(lead), char(trail)};
            const QString character = decoder(QByteArrayView(code, 2));
            // A code counts as Chinese when it decodes without error to one UTF-16 unit in the CJK
            // Unified Ideographs or CJK Compatibility Ideographs block.
            const bool isChinese =
                !decoder.hasError() && character.size() == 1 &&
                ((character[0] >= QChar(0x4E00) && character[0] <= QChar(0x9FFF)) ||
                 (character[0] >= QChar(0xF900) && character[0] <= QChar(0xFAFF)));
            chinese += isChinese;
            if (pinyin::readingOf(lead, trail) != 0) {
                ++filled;
                QVERIFY2(isChinese, qPrintable(QString::number(lead * 256 + trail, 16)));
            }
        }
    }
    QCOMPARE(chinese, 20923);
    // A band rather than an exact count, as a few Chinese characters carry no reading.
    QVERIFY2(filled >= 20870 && filled <= 20900, qPrintable(QString::number(filled)));

    for (const QString& none : {u"〇"_qs, u"佛"_qs, u"给"_qs, u"髟"_qs})
        QCOMPARE(readingOfCharacter(none), 0);
    // Bytes outside the lead range give 0 rather than a reading.
    QCOMPARE(pinyin::readingOf(0x80, 0x40), 0);
    QCOMPARE(pinyin::readingOf(0xFF, 0xFF), 0);
}

void TestGetPY::syllableTable() {
    using pinyin::syllables;
    // Entry 0 is left unchecked. Entries 1 to 393 hold the ordered syllables, 394 is empty, and
    // 395 onward hold syllables added after them.
    QCOMPARE(syllables[1], "a");
    QCOMPARE(syllables[5], "ao");
    QCOMPARE(syllables[6], "ba");
    QCOMPARE(syllables[392], "zun");
    QCOMPARE(syllables[393], "zuo");
    QCOMPARE(syllables[394], "");
    const char* appended[] = {"ei", "m", "n", "dia", "cen", "nou", "jv", "qv", "xv", "lv", "nv"};
    for (int i = 0; i < 11; ++i)
        QCOMPARE(syllables[395 + i], appended[i]);
    for (int i = 1; i <= pinyin::syllableCount; ++i)
        QVERIFY(std::strlen(syllables[i]) <= 6);
    // Strictly increasing under strcmp, so entries 1 to 393 are sorted and hold no duplicates.
    for (int i = 2; i <= 393; ++i)
        QVERIFY2(std::strcmp(syllables[i - 1], syllables[i]) < 0, syllables[i]);
}

QTEST_GUILESS_MAIN(TestGetPY)
#include "tst_getpy.moc"
