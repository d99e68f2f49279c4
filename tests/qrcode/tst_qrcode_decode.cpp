// Symbols are judged by a real decoder: zbarimg must read back exactly the
// content bytes.
#include "qrcode/QrEncoder.h"
#include "qrcode/QrLabel.h"
#include "qrcode/QrTables.h"
#include "qrcode/TQRCode.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray gbk(const QString& text) {
    return QStringEncoder("GBK").encode(text);
}

const QString kLabel = QString::fromUtf8("编码：A0012\r\n分类：五金工具\r\n名称：活动扳手\r\n"
                                         "规格：12寸 300mm\r\n单位：把\r\n单价：35.5");

} // namespace

class TestQrDecode : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    int files_ = 0;

    // Returns false when the decoder finds no symbol; bytes gets the raw data.
    bool decode(const QImage& image, QByteArray* bytes) {
        const QString file = dir_.filePath(QStringLiteral("s%1.png").arg(++files_));
        if (!image.save(file, "PNG"))
            return false;
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"),
                   {"--nodbus", "-q", "--raw", "-Sdisable", "-Sqrcode.enable", "-Sbinary", file});
        if (!zbar.waitForFinished(60000) || zbar.exitStatus() != QProcess::NormalExit)
            return false;
        *bytes = zbar.readAllStandardOutput();
        return zbar.exitCode() == 0;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY2(!QStandardPaths::findExecutable("zbarimg").isEmpty(),
                 "zbarimg (zbar-tools) is needed to judge the symbols");
    }

    void decodesContent_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("usejis");
        QTest::addColumn<int>("emode");
        QTest::addColumn<int>("mask");
        QTest::addColumn<QByteArray>("expected");

        const QString digits41 = "31415926535897932384626433832795028841971";
        QTest::newRow("digits filling 1-L")
            << digits41 << 1 << 0 << true << -1 << 0 << digits41.toLatin1();
        QTest::newRow("digits 1-H")
            << "12345678901234567" << 1 << 3 << true << -1 << -1 << QByteArray("12345678901234567");
        QTest::newRow("upper-case 2-Q") << "HELLO WORLD $%*+-./:" << 2 << 2 << true << -1 << 1
                                        << QByteArray("HELLO WORLD $%*+-./:");
        const QString mixed = "ORDER 000123456789012345 for item abc-42 QTY 7";
        QTest::newRow("mixed segments 7-M")
            << mixed << 7 << 1 << true << -1 << 2 << mixed.toLatin1();
        QTest::newRow("mixed as bytes 7-H")
            << mixed << 7 << 3 << false << -1 << 3 << mixed.toLatin1();
        QTest::newRow("binary bytes 10-H")
            << "~00017F80FEFF0D0A~binary~7E7E~" << 10 << 3 << false << -1 << 4
            << QByteArray("\x00\x01\x7F\x80\xFE\xFF\r\nbinary~~", 16);
        const QString chinese = QString::fromUtf8("物品管理软件：扳手 12寸");
        QTest::newRow("GBK Chinese 10-Q") << chinese << 10 << 2 << false << -1 << 5 << gbk(chinese);
        QTest::newRow("label text 10-Q") << kLabel << 10 << 2 << false << -1 << -1 << gbk(kLabel);
        QTest::newRow("Shift-JIS Kanji 1-M") << "~93FA967B~ABC" << 1 << 1 << true << -1 << 6
                                             << QByteArray("\x93\xFA\x96\x7B"
                                                           "ABC");
        QTest::newRow("fixed numeric 10-L")
            << digits41 << 10 << 0 << false << 0 << 7 << digits41.toLatin1();
        QTest::newRow("fixed alphanumeric 1-M")
            << "ABC123" << 1 << 1 << false << 1 << -1 << QByteArray("ABC123");
        QTest::newRow("fixed byte 1-L")
            << "12345" << 1 << 0 << true << 2 << -1 << QByteArray("12345");
        QByteArray longText;
        while (longText.size() < 2953)
            longText += "lansui stores label ";
        longText.truncate(2953); // the most bytes 40-L holds
        QTest::newRow("bytes filling 40-L")
            << QString::fromLatin1(longText) << 40 << 0 << false << -1 << -1 << longText;
        QTest::newRow("bytes filling 40-H") << QString::fromLatin1(longText.left(1273)) << 40 << 3
                                            << false << -1 << -1 << longText.left(1273);
        QTest::newRow("empty code, pad bytes only")
            << "" << 1 << 0 << false << -1 << -1 << QByteArray();
    }

    void decodesContent() {
        QFETCH(QString, code);
        QFETCH(int, version);
        QFETCH(int, level);
        QFETCH(bool, usejis);
        QFETCH(int, emode);
        QFETCH(int, mask);
        QFETCH(QByteArray, expected);

        TQRCode qr;
        qr.setPxmag(version > 20 ? 3 : 4);
        qr.setVersion(version);
        qr.setEclevel(level);
        qr.setUsejis(usejis);
        qr.setEmode(emode);
        qr.setMasktype(mask);
        qr.setCode(code);
        QVERIFY(qr.SymbolDisped());
        QCOMPARE(qr.contentBytes(), expected);
        if (mask >= 0)
            QCOMPARE(qr.MasktypeR(), mask);
        const int side = (qrtables::moduleCount(version) + 8) * qr.Pxmag();
        QCOMPARE(qr.Picture().size(), QSize(side, side));

        QByteArray decoded;
        QVERIFY2(decode(qr.Picture(), &decoded), "no symbol found");
        QCOMPARE(decoded, expected);
    }

    // Guards the block and capacity tables: each of the 160 symbols is filled
    // to the last digit it holds.
    void everyVersionAndLevelAtFullCapacity() {
        QStringList files;
        QStringList expected;
        for (int level = 0; level < 4; ++level)
            for (int version = 1; version <= 40; ++version) {
                const int capacity = QrEncoder::capacity(version, level, QrEncoder::Numeric);
                QString digits;
                for (int i = 0; i < capacity; ++i)
                    digits += QChar(u'0' + (i * 7 + version + level) % 10);
                TQRCode qr;
                qr.setPxmag(2);
                qr.setUsejis(true);
                qr.setVersion(version);
                qr.setEclevel(level);
                qr.setCode(digits);
                QVERIFY2(qr.SymbolDisped(), qPrintable(QString("%1-%2").arg(version).arg(level)));
                files << dir_.filePath(QStringLiteral("v%1_%2.png").arg(version).arg(level));
                QVERIFY(qr.Picture().save(files.last(), "PNG"));
                expected << "QR-Code:" + digits;
            }
        QCOMPARE(QrEncoder::capacity(40, 0, QrEncoder::Numeric), 7089);
        QCOMPARE(QrEncoder::capacity(40, 3, QrEncoder::Numeric), 3057);

        QProcess zbar;
        zbar.start("zbarimg",
                   QStringList{"--nodbus", "-q", "-Sdisable", "-Sqrcode.enable"} + files);
        QVERIFY(zbar.waitForFinished(120000));
        const QStringList decoded =
            QString::fromLatin1(zbar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(decoded, expected);
    }

    void structuredAppendReadsAsOneContent() {
        const QString text = QString::fromUtf8("AB汉字结构化追加 split over three symbols 12345");
        TQRCode qr;
        qr.setPxmag(4);
        qr.setVersion(2);
        qr.setCount(3);
        qr.setColumn(2);
        qr.setCode(text);
        QVERIFY(qr.SymbolDisped());
        QCOMPARE(qr.Count(), 3);
        QCOMPARE(qr.Mode(), TQRCode::qrConnect);
        int parity = 0;
        for (char c : gbk(text))
            parity ^= static_cast<uint8_t>(c);
        QCOMPARE(qr.Parity(), parity);
        // Two cells across, two rows down.
        QCOMPARE(qr.Picture().size(), QSize(2 * qr.SymbolWidth(), 2 * qr.SymbolHeight()));

        QByteArray decoded;
        QVERIFY(decode(qr.Picture(), &decoded));
        QCOMPARE(decoded, gbk(text));
    }

    // The label's own text, and the longest text a label takes (its
    // largest version filled to the last byte).
    void labelFileDecodes_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("item") << kLabel;
        QString longest = kLabel + QString::fromUtf8("\r\n备注：");
        while (qrLabelBytes(longest) + 2 <= qrLabelCapacity())
            longest += QString::fromUtf8("长");
        while (qrLabelBytes(longest) < qrLabelCapacity())
            longest += u'x';
        QTest::newRow("longest") << longest;
    }
    void labelFileDecodes() {
        QFETCH(QString, text);
        const QString file = dir_.filePath("A0012.bmp");
        QVERIFY(my2wm(text, file));
        const QImage label(file);
        const int side = 4 * qrLabelVersion(text) + 25;
        QCOMPARE(label.size(), QSize(side, side));
        // Scaled up for the decoder; the 4-module quiet zone is already there.
        QByteArray decoded;
        QVERIFY(decode(label.scaled(side * 4, side * 4), &decoded));
        QCOMPARE(decoded, gbk(text));
    }
};

QTEST_GUILESS_MAIN(TestQrDecode)
#include "tst_qrcode_decode.moc"
