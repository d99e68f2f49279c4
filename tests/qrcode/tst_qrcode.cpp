/*
 * Checks the QR-code pieces. TQRCode turns its text and ~hex~ escapes into content bytes, decides
 * whether the content fits the set version and level, and ignores out-of-range property values. It
 * also applies rotation and colours and draws the picture. QrEncoder segments and pads the data,
 * QrMatrix scores masks and builds format and version bits, and my2wm, qrLabelVersion and
 * qrLabelCapacity serve the label. The tests read Picture and SymbolDisped right after setters
 * such as setCode, setVersion and setAngle, so they rely on the picture being redrawn by each
 * setter.
 */
#include "qrcode/QrEncoder.h"
#include "qrcode/QrLabel.h"
#include "qrcode/QrMatrix.h"
#include "qrcode/TQRCode.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Unescaped Chinese text is expected in the content as GBK bytes, two per character.
QByteArray gbk(const QString& text) {
    return QStringEncoder("GBK").encode(text);
}

// The settings of the label service.
void labelSettings(TQRCode& qr) {
    // Level index 2 and version 10 are the setting the test names call 10-Q.
    qr.setEclevel(2);
    qr.setPxmag(1);
    qr.setVersion(10);
    qr.setUsejis(false);
}

// True when the 7 x 7 block at (x, y) is a finder pattern: dark outer ring,
// light ring, dark 3 x 3 centre.
bool finderAt(const QImage& image, int x, int y) {
    for (int dy = 0; dy < 7; ++dy)
        for (int dx = 0; dx < 7; ++dx) {
            const int ring = std::max(std::abs(dx - 3), std::abs(dy - 3));
            const bool dark = qGray(image.pixel(x + dx, y + dy)) < 128;
            if (dark != (ring != 2))
                return false;
        }
    return true;
}

// Each segment is written as its mode letter (index 0 N, 1 A, 2 B, 3 K) and its character count,
// for example "A3 N9".
QString describe(const std::vector<QrEncoder::Segment>& segments) {
    static const char letters[] = "NABK";
    QStringList parts;
    for (const auto& s : segments)
        parts << QStringLiteral("%1%2").arg(letters[s.mode]).arg(s.characters());
    return parts.join(' ');
}

} // namespace

class TestQrCode : public QObject {
    Q_OBJECT

private slots:
    void contentBytes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("binaryOperation");
        QTest::addColumn<bool>("binary");

        QTest::newRow("hex pair") << "~41~" << QByteArray("A") << true << false;
        QTest::newRow("several pairs, lower case")
            << "x~4a4b~y" << QByteArray("xJKy") << true << false;
        QTest::newRow("double tilde") << "a~~b" << QByteArray("a~b") << true << false;
        QTest::newRow("double tilde then escape") << "~~~41~" << QByteArray("~A") << true << false;
        QTest::newRow("line ends are not binary")
            << "~090D0A~" << QByteArray("\t\r\n") << true << false;
        QTest::newRow("control byte") << "~00~" << QByteArray(1, '\0') << true << true;
        QTest::newRow("byte 161") << "~A1~" << QByteArray("\xA1") << true << true;
        QTest::newRow("byte 128") << "~80~" << QByteArray("\x80") << true << false;
        // The escape yields the single byte "A" between the GBK bytes of the two Chinese
        // characters.
        QTest::newRow("Chinese around an escape")
            << QString::fromUtf8("编~41~码")
            << gbk(QString::fromUtf8("编")) + "A" + gbk(QString::fromUtf8("码")) << true << false;
        QTest::newRow("lone tilde") << "~" << QByteArray("~") << false << false;
        QTest::newRow("no closing tilde") << "a~41" << QByteArray("a~41") << false << false;
        QTest::newRow("odd digit count") << "~414~" << QByteArray("~414~") << false << false;
        QTest::newRow("not hexadecimal") << "~4G~x" << QByteArray("~4G~x") << false << false;
        // One malformed escape makes the whole text literal, even after a well-formed one: no
        // bytes are converted and BinaryOperation is false.
        QTest::newRow("malformed after a good escape")
            << "~00~~4~" << QByteArray("~00~~4~") << false << false;
    }

    void contentBytes() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, binaryOperation);
        QFETCH(bool, binary);

        TQRCode qr;
        qr.setCode(text);
        QCOMPARE(qr.contentBytes(), bytes);
        // Len counts content bytes, not characters of the text.
        QCOMPARE(qr.Len(), bytes.size());
        QCOMPARE(qr.BinaryOperation(), binaryOperation);
        QCOMPARE(qr.Binary(), binary);
        // Code always returns the text as set, escapes included.
        QCOMPARE(qr.Code(), text);
    }

    // The stored text is converted again whenever the setting changes, so turning escapes off and
    // back on gives the same bytes.
    void binaryOperationOffTakesTextAsIs() {
        TQRCode qr;
        qr.setCode("~41~");
        QCOMPARE(qr.contentBytes(), QByteArray("A"));
        qr.setBinaryOperation(false);
        QCOMPARE(qr.contentBytes(), QByteArray("~41~"));
        qr.setBinaryOperation(true);
        QCOMPARE(qr.contentBytes(), QByteArray("A"));
    }

    void fitsOrNot_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("usejis");
        QTest::addColumn<int>("emode");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("drawn");

        const QString han = QString::fromUtf8("汉");
        // 10-Q holds 151 bytes: 151 x fits and 152 does not. 75 Chinese characters are 150 GBK
        // bytes, so one more byte still fits and a 76th character does not.
        QTest::newRow("10-Q 151 bytes") << 10 << 2 << false << -1 << QString(151, 'x') << true;
        QTest::newRow("10-Q 152 bytes") << 10 << 2 << false << -1 << QString(152, 'x') << false;
        QTest::newRow("10-Q 75 Chinese + 1")
            << 10 << 2 << false << -1 << han.repeated(75) + "x" << true;
        QTest::newRow("10-Q 76 Chinese") << 10 << 2 << false << -1 << han.repeated(76) << false;
        // With Usejis on, 41 digits fit version 1-L in numeric mode, 42 do not, and the same
        // digits taken as bytes with Usejis off do not fit either.
        QTest::newRow("1-L 41 digits, numeric") << 1 << 0 << true << -1 << QString(41, '7') << true;
        QTest::newRow("1-L 42 digits") << 1 << 0 << true << -1 << QString(42, '7') << false;
        QTest::newRow("1-L 41 digits as bytes")
            << 1 << 0 << false << -1 << QString(41, '7') << false;
        // A fixed Emode fails when the content does not suit that mode. Kanji needs whole byte
        // pairs with a valid trail byte, and EBBF is the last pair accepted.
        QTest::newRow("fixed numeric, a letter") << 1 << 0 << false << 0 << "12A" << false;
        QTest::newRow("fixed alphanumeric, lower case") << 1 << 0 << false << 1 << "AbC" << false;
        QTest::newRow("fixed Kanji, odd bytes") << 1 << 0 << false << 3 << "~93FA96~" << false;
        QTest::newRow("fixed Kanji, bad trail") << 1 << 0 << false << 3 << "~93FA9630~" << false;
        QTest::newRow("Kanji past EBBF") << 1 << 0 << false << 3 << "~EBC0~" << false;
        QTest::newRow("fixed Kanji") << 1 << 0 << false << 3 << "~93FAEBBF~" << true;
    }

    // Content that does not fit leaves the picture as it was; the version
    // never grows.
    void fitsOrNot() {
        QFETCH(int, version);
        QFETCH(int, level);
        QFETCH(bool, usejis);
        QFETCH(int, emode);
        QFETCH(QString, code);
        QFETCH(bool, drawn);

        TQRCode qr;
        qr.setVersion(version);
        qr.setEclevel(level);
        qr.setUsejis(usejis);
        // Drawing "12" first gives a real picture to compare against after the Emode change and
        // the new code.
        qr.setCode("12");
        QVERIFY(qr.SymbolDisped());
        qr.setEmode(emode);
        const QImage before = qr.Picture();
        qr.setCode(code);
        QCOMPARE(qr.SymbolDisped(), drawn);
        QCOMPARE(qr.Version(), version);
        // A failed setCode keeps the earlier picture unchanged; a successful one replaces it.
        QCOMPARE(qr.Picture() == before, !drawn);
    }

    void capacityFollowsModeUsed() {
        TQRCode qr;
        labelSettings(qr);
        // At version 10 level Q the capacity is 221 in alphanumeric mode, 151 in byte mode and 364
        // in numeric mode. Capacity follows EmodeR, the mode the last encoding used.
        QCOMPARE(qr.Capacity(), 221); // alphanumeric while no mode was used
        qr.setCode("A0012");
        QCOMPARE(qr.EmodeR(), int(QrEncoder::Byte));
        QCOMPARE(qr.Capacity(), 151);
        qr.setUsejis(true);
        qr.setCode("0012");
        QCOMPARE(qr.EmodeR(), int(QrEncoder::Numeric));
        QCOMPARE(qr.Capacity(), 364);
    }

    void matchOffKeepsPictureSize() {
        TQRCode qr;
        qr.setCode("1");
        // Version 1 has 21 modules, which with four quiet-zone modules per side makes 29 pixels at
        // the default magnification; version 2 makes 25 + 8 = 33.
        QCOMPARE(qr.Picture().size(), QSize(29, 29));
        qr.setVersion(2);
        QCOMPARE(qr.Picture().size(), QSize(33, 33));
        qr.setMatch(false);
        // With Match off the picture stays at 33 pixels for version 3, and a finder still starts
        // at the quiet-zone offset of 4.
        qr.setVersion(3);
        QVERIFY(qr.SymbolDisped());
        QCOMPARE(qr.Picture().size(), QSize(33, 33));
        QVERIFY(finderAt(qr.Picture(), 4, 4));
    }

    void clearOptionDropsPictureOnFailure() {
        TQRCode qr;
        qr.setCode("12");
        qr.setClearOption(true);
        // 100 bytes do not fit version 1, so with the clear option set the failure leaves a null
        // picture instead of the earlier one.
        qr.setCode(QString(100, 'x'));
        QVERIFY(!qr.SymbolDisped());
        QVERIFY(qr.Picture().isNull());
    }

    void firstFailedDrawGivesBlankPicture() {
        TQRCode qr;
        qr.setSymbolEnabled(false);
        qr.setCode(QString(100, 'x'));
        // With the symbol disabled nothing is drawn, so the picture is null.
        QVERIFY(qr.Picture().isNull());
        qr.setSymbolEnabled(true);
        QVERIFY(!qr.SymbolDisped());
        // The failed first draw gives a white picture of the version 1 size, with no earlier
        // picture to keep; (14, 14) is its centre.
        QCOMPARE(qr.Picture().size(), QSize(29, 29));
        QCOMPARE(qr.Picture().pixel(14, 14), qRgb(255, 255, 255));
    }

    void emptyCodeHoldsPadBytesOnly() {
        QrEncoder::Input in;
        // Version 1 at level 0 (L) holds 19 data codewords. Empty input gives one zero byte for
        // the terminator and bit padding, then pad bytes alternating 0xEC and 0x11. 19 data and 7
        // error-correction codewords make the 26.
        in.version = 1;
        in.level = 0;
        const QrEncoder::Result r = QrEncoder::encode(in);
        QVERIFY(r.ok);
        QVERIFY(r.segments.empty());
        QByteArray expected(1, '\0'); // terminator and bit padding
        while (expected.size() < 19)
            expected += expected.size() % 2 ? '\xEC' : '\x11';
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(r.data.data()), r.data.size()), expected);
        QCOMPARE(r.codewords.size(), size_t(26));

        TQRCode qr;
        // An empty code still draws a symbol with its finders.
        qr.setCode("");
        QVERIFY(qr.SymbolDisped());
        QVERIFY(finderAt(qr.Picture(), 4, 4));
    }

    void segmentation_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("usejis");
        QTest::addColumn<QString>("segments");

        // In the first row nine trailing digits split off into their own numeric segment, while in
        // the second three digits stay inside the alphanumeric segment. "123abc" becomes a single
        // byte segment. With Usejis off everything is one byte segment.
        QTest::newRow("narrow run at the end splits") << "ABC123456789" << true << "A3 N9";
        QTest::newRow("short narrow run joins, current resumes") << "ABC123DEF" << true << "A9";
        QTest::newRow("wider run absorbs a short one") << "123abc" << true << "B6";
        QTest::newRow("long numeric run stays apart") << "1234567abc" << true << "N7 B3";
        QTest::newRow("narrow run between bytes") << "a1234567b" << true << "B1 N7 B1";
        QTest::newRow("segment ends after widening") << "12ABcd" << true << "A4 B2";
        QTest::newRow("Kanji stands apart") << "~93FA~123" << true << "K1 N3";
        QTest::newRow("Usejis off: one byte segment") << "ABC123" << false << "B6";
    }

    void segmentation() {
        QFETCH(QString, code);
        QFETCH(bool, usejis);
        QFETCH(QString, segments);

        bool binaryOperation = true;
        // binaryOperation is passed in as true so escapes such as ~93FA~ become raw bytes before
        // segmenting.
        const QByteArray bytes = TQRCode::toContentBytes(code, binaryOperation, nullptr);
        std::vector<QrEncoder::Segment> out;
        // segmentAuto fills out and returns true when it could segment the bytes.
        QVERIFY(QrEncoder::segmentAuto(bytes, usejis, 1, 10000, out));
        QCOMPARE(describe(out), segments);
    }

    void outOfRangeValuesAreIgnored_data() {
        QTest::addColumn<QString>("property");
        QTest::addColumn<int>("value");

        // Each row gives one setter a value outside its range: Angle takes only right angles below
        // 360, Count stops at 1024 and Column starts at 1.
        QTest::newRow("Eclevel 4") << "Eclevel" << 4;
        QTest::newRow("Eclevel -1") << "Eclevel" << -1;
        QTest::newRow("Version 0") << "Version" << 0;
        QTest::newRow("Version 41") << "Version" << 41;
        QTest::newRow("Angle 45") << "Angle" << 45;
        QTest::newRow("Angle 360") << "Angle" << 360;
        QTest::newRow("Pxmag 0") << "Pxmag" << 0;
        QTest::newRow("Pxmag 11") << "Pxmag" << 11;
        QTest::newRow("Masktype 8") << "Masktype" << 8;
        QTest::newRow("Emode 4") << "Emode" << 4;
        QTest::newRow("Count 1025") << "Count" << 1025;
        QTest::newRow("Column 0") << "Column" << 0;
    }

    void outOfRangeValuesAreIgnored() {
        QFETCH(QString, property);
        QFETCH(int, value);

        TQRCode qr;
        labelSettings(qr);
        qr.setCode("A0012");
        const QImage before = qr.Picture();
        // Takes a snapshot of all eight readable properties so that any property changed by the
        // setter is caught.
        auto read = [&] {
            return QList<int>{qr.Eclevel(),  qr.Version(), qr.Angle(), qr.Pxmag(),
                              qr.Masktype(), qr.Emode(),   qr.Count(), qr.Column()};
        };
        const QList<int> values = read();
        if (property == "Eclevel")
            qr.setEclevel(value);
        else if (property == "Version")
            qr.setVersion(value);
        else if (property == "Angle")
            qr.setAngle(value);
        else if (property == "Pxmag")
            qr.setPxmag(value);
        else if (property == "Masktype")
            qr.setMasktype(value);
        else if (property == "Emode")
            qr.setEmode(value);
        else if (property == "Count")
            qr.setCount(value);
        else
            qr.setColumn(value);
        // The rejected value must leave every property, the drawn state and the picture exactly as
        // they were.
        QCOMPARE(read(), values);
        QVERIFY(qr.SymbolDisped());
        QCOMPARE(qr.Picture(), before);
    }

    void angleTurnsClockwise_data() {
        QTest::addColumn<int>("angle");
        // The corner without a finder pattern; it is bottom-right at 0 degrees and moves one
        // corner clockwise with each 90 degrees.
        QTest::addColumn<int>(
            "emptyCorner"); // 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left

        QTest::newRow("0") << 0 << 2;
        QTest::newRow("90") << 90 << 3;
        QTest::newRow("180") << 180 << 0;
        QTest::newRow("270") << 270 << 1;
    }

    void angleTurnsClockwise() {
        QFETCH(int, angle);
        QFETCH(int, emptyCorner);

        TQRCode qr;
        qr.setVersion(2);
        qr.setCode("ROTATE ME");
        qr.setAngle(angle);
        const QImage& image = qr.Picture();
        QCOMPARE(image.size(), QSize(33, 33));
        // Version 2 has 25 modules after a 4-module quiet zone, so a finder at the far edge starts
        // at 4 + 25 - 7 = 22.
        const int far = 4 + 25 - 7;
        const QPoint corners[4] = {{4, 4}, {far, 4}, {far, far}, {4, far}};
        for (int c = 0; c < 4; ++c)
            QCOMPARE(finderAt(image, corners[c].x(), corners[c].y()), c != emptyCorner);
    }

    void colours() {
        TQRCode qr;
        // At Pxmag 2 every module is 2 x 2 pixels, so the quiet zone covers pixels 0 to 7 and the
        // finder starts at 8. Pixel 10 lies in its module 1, which is ring 2 and light, and pixel
        // 13 in its module 2, which is ring 1 and dark.
        qr.setPxmag(2);
        qr.setSymbolColor(Qt::red);
        qr.setBackColor(Qt::yellow);
        qr.setCode("1");
        const QImage& image = qr.Picture();
        QCOMPARE(image.pixel(0, 0), qRgb(255, 255, 0));   // quiet zone
        QCOMPARE(image.pixel(8, 8), qRgb(255, 0, 0));     // finder corner
        QCOMPARE(image.pixel(7, 7), qRgb(255, 255, 0));   // last quiet-zone pixel
        QCOMPARE(image.pixel(10, 10), qRgb(255, 255, 0)); // light ring of the finder
        QCOMPARE(image.pixel(13, 13), qRgb(255, 0, 0));   // its centre
    }

    void labelBitmap() {
        QTemporaryDir dir;
        const QString file = dir.filePath("A0012.bmp");
        // 23 bytes: version 3 (29 modules) at level Q.
        QVERIFY(my2wm(QString::fromUtf8("编码：A0012\r\n名称：扳手"), file));
        const QImage image(file);
        // 29 modules plus a white quiet zone of four pixels on each side at one pixel per module.
        const int side = 29 + 8;
        QCOMPARE(image.size(), QSize(side, side));
        for (int i = 0; i < side; ++i)
            for (int b = 0; b < 4; ++b) {
                QCOMPARE(image.pixel(i, b), qRgb(255, 255, 255));
                QCOMPARE(image.pixel(i, side - 1 - b), qRgb(255, 255, 255));
                QCOMPARE(image.pixel(b, i), qRgb(255, 255, 255));
                QCOMPARE(image.pixel(side - 1 - b, i), qRgb(255, 255, 255));
            }
        QVERIFY(finderAt(image, 4, 4));
        // side - 11 = 26 = 4 + 29 - 7, where the top-right and bottom-left finders start.
        QVERIFY(finderAt(image, side - 11, 4));
        QVERIFY(finderAt(image, 4, side - 11));
        QCOMPARE(image.pixel(4, 4), qRgb(0, 0, 0));
    }

    // The smallest version at level Q that holds the text, up to 13, whose
    // 241 bytes the label still prints legibly; beyond, nothing is drawn.
    void labelVersionGrowsWithText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("version");
        QTest::newRow("1 byte") << QString("x") << 1;
        // 11 bytes fit version 1 at level Q and 12 need version 2. 76 Chinese characters are 152
        // GBK bytes, so they need version 11 just like 152 single bytes.
        QTest::newRow("11 bytes") << QString(11, 'x') << 1;
        QTest::newRow("12 bytes") << QString(12, 'x') << 2;
        QTest::newRow("151 bytes") << QString(151, 'x') << 10;
        QTest::newRow("152 bytes") << QString(152, 'x') << 11;
        QTest::newRow("Chinese count twice") << QString::fromUtf8("名").repeated(76) << 11;
        QTest::newRow("241 bytes") << QString(241, 'x') << 13;
        QTest::newRow("242 bytes") << QString(242, 'x') << 0;
        // 240 bytes plus the escaped "A" make exactly the 241 the label allows.
        QTest::newRow("tilde escape is one byte") << QString(240, 'x') + "~41~" << 13;
    }
    void labelVersionGrowsWithText() {
        QFETCH(QString, text);
        QFETCH(int, version);
        QCOMPARE(qrLabelCapacity(), 241); // the standard's 8-bit capacity of 13-Q
        QCOMPARE(qrLabelVersion(text), version);
        QTemporaryDir dir;
        const QString file = dir.filePath("label.bmp");
        QCOMPARE(my2wm(text, file), version > 0);
        // Version 0 means the text does not fit, so my2wm returns false and writes nothing.
        if (version == 0) {
            QVERIFY(!QFile::exists(file)); // no blank picture that looks like a label
            return;
        }
        // A version v symbol has 4v + 17 modules, plus 8 for the quiet zone; version 13 gives 77
        // pixels.
        const int side = 4 * version + 17 + 8;
        QCOMPARE(QImage(file).size(), QSize(side, side));
    }

    void labelUnwritableFileFails() {
        QTemporaryDir dir;
        // my2wm does not create the missing subfolder, so writing into it fails.
        QVERIFY(!my2wm("A0012", dir.filePath("missing/A0012.bmp")));
    }

    void penaltyScore_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<int>("score");

        // Finder-like top row over light rows: runs 30 + 30, 2 x 2 blocks 30 x 3,
        // one finder-like row 40, 5 of 49 dark (10 %) 80.
        QTest::newRow("light 7 x 7") << 7 << QList<int>{0b1011101, 0, 0, 0, 0, 0, 0} << 270;
        // Checkerboard with three rows changed: a finder-like row with light
        // ends (40), one ending on a dark module (0), a run of six (4); 44 of
        // 81 dark (54 %) adds nothing.
        QList<int> board;
        for (int r = 0; r < 9; ++r)
            board << (r % 2 ? 0b010101010 : 0b101010101);
        board[0] = 0b010111010;
        board[4] = 0b111111010;
        board[8] = 0b101110110;
        QTest::newRow("checkerboard 9 x 9") << 9 << board << 44;
    }

    void penaltyScore() {
        QFETCH(int, size);
        QFETCH(QList<int>, rows);
        QFETCH(int, score);

        std::vector<bool> dark;
        // The highest bit of each row integer is the leftmost module, so bits are read from size -
        // 1 down to 0.
        for (int row : rows)
            for (int c = size - 1; c >= 0; --c)
                dark.push_back((row >> c) & 1);
        QCOMPARE(QrMatrix::penaltyScore(size, dark), score);
    }

    void lowerMaskWinsATie() {
        TQRCode qr;
        qr.setCode("A113");
        // maskScores holds one penalty per mask, indexed by mask number.
        const std::vector<int>& scores = qr.maskScores();
        QCOMPARE(scores.size(), size_t(8));
        const int best = *std::min_element(scores.begin(), scores.end());
        // This content scores masks 2 and 6 equally, lowest of all.
        QCOMPARE(scores[2], best);
        QCOMPARE(scores[6], best);
        QCOMPARE(std::count(scores.begin(), scores.end(), best), 2);
        // The lowest score wins and a tie goes to the lower mask number, so mask 2 is chosen over
        // 6.
        QCOMPARE(qr.MasktypeR(), 2);

        // A fixed Masktype overrides the choice, and MasktypeR reports the mask actually used.
        qr.setMasktype(6);
        QCOMPARE(qr.MasktypeR(), 6);
    }

    void formatAndVersionBits() {
        // Level M with mask 5, and version 7, as the standard's examples give them.
        QCOMPARE(QrMatrix::formatBits(1, 5), 0b100000011001110u);
        QCOMPARE(QrMatrix::versionBits(7), 0x07C94u);
    }

    void validation_data() {
        QTest::addColumn<int>("len");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("column");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<QString>("error");

        const int single = TQRCode::qrSingle;
        const int connect = TQRCode::qrConnect;
        const int plus = TQRCode::qrPlus;
        // offsets holds Count + 1 cut points. They start at 0, end at Len and rise strictly, so no
        // piece is empty. Single allows one piece only, Connect at most 16, and pieces may not
        // outnumber the bytes. Empty content allows only Single with one piece and offsets {0, 0}.
        // The error names the field and its value, and the index for an offset.
        QTest::newRow("consistent") << 5 << 2 << connect << 16 << QList<int>{0, 2, 5} << "";
        QTest::newRow("empty, consistent") << 0 << 1 << single << 16 << QList<int>{0, 0} << "";
        QTest::newRow("Len") << -1 << 1 << single << 16 << QList<int>{0, 0} << "Illegal Len : -1";
        QTest::newRow("Count range")
            << 5 << 0 << single << 16 << QList<int>{0} << "Illegal Count : 0";
        QTest::newRow("Mode") << 5 << 1 << 3 << 16 << QList<int>{0, 5} << "Illegal Mode : 3";
        QTest::newRow("Column") << 5 << 1 << single << 1025 << QList<int>{0, 5}
                                << "Illegal Column : 1025";
        QTest::newRow("single with two")
            << 5 << 2 << single << 16 << QList<int>{0, 2, 5} << "Illegal Count : 2";
        // The offsets are empty, yet the error concerns Count, so Count is checked before the
        // offsets.
        QTest::newRow("connect with 17")
            << 40 << 17 << connect << 16 << QList<int>{} << "Illegal Count : 17";
        QTest::newRow("more pieces than bytes")
            << 3 << 4 << plus << 16 << QList<int>{} << "Illegal Count : 4";
        QTest::newRow("first offset")
            << 5 << 2 << connect << 16 << QList<int>{1, 3, 5} << "Illegal Offset[0] : 1";
        QTest::newRow("last offset")
            << 5 << 2 << connect << 16 << QList<int>{0, 3, 4} << "Illegal Offset[2] : 4";
        QTest::newRow("empty piece")
            << 5 << 3 << connect << 16 << QList<int>{0, 3, 3, 5} << "Illegal Offset[2] : 3";
        QTest::newRow("empty content, two")
            << 0 << 2 << connect << 16 << QList<int>{0, 0, 0} << "Illegal Count : 2";
        QTest::newRow("empty content, connect")
            << 0 << 1 << connect << 16 << QList<int>{0, 0} << "Illegal Mode : 1";
        QTest::newRow("empty content, offset")
            << 0 << 1 << single << 16 << QList<int>{0, 3} << "Illegal Offset[1] : 3";
    }

    void validation() {
        QFETCH(int, len);
        QFETCH(int, count);
        QFETCH(int, mode);
        QFETCH(int, column);
        QFETCH(QList<int>, offsets);
        QFETCH(QString, error);

        // validationError takes a std::vector, while test data comes as a QList.
        const std::vector<int> cuts(offsets.begin(), offsets.end());
        QCOMPARE(TQRCode::validationError(len, count, mode, column, cuts), error);
    }
};

QTEST_GUILESS_MAIN(TestQrCode)
#include "tst_qrcode.moc"
