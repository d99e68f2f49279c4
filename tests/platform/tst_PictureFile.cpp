/*
 * Checks that PictureFile::read refuses files that are too big on disk, unreadable, or that
 * declare too many pixels. The messages it gives must state the size, the limit and the native
 * path, and must not pass on Qt's own wording. It must also read a photo too large for Qt's
 * decoder at its lowered allocation limit by scaling it down. The helpers build a PNG that has
 * only a header, so a pixel count can be declared without any pixel data, and measure the
 * process's peak resident memory.
 */
#include "platform/PictureFile.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/resource.h>

namespace {

// ru_maxrss is the peak resident size in kilobytes on Linux. It never falls, so the difference of
// two readings bounds the memory taken between them.
long peakKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Bitwise CRC-32 as used for PNG chunk check sums. 0u - (crc & 1u) is all ones when the low bit is
// set and zero otherwise, so the constant is XORed in without a branch.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The length field counts only the data, so the four type bytes are taken off; the check sum
// covers both type and data.
QByteArray chunk(const QByteArray& typeAndData) {
    QByteArray length(4, '\0'), crc(4, '\0');
    qToBigEndian(quint32(typeAndData.size() - 4), length.data());
    qToBigEndian(crc32(typeAndData), crc.data());
    return length + typeAndData + crc;
}

// A PNG file whose header declares the size; no pixels follow.
QByteArray pngHeader(quint32 width, quint32 height) {
    // Thirteen data bytes follow the type: width at offset 4, height at 8, then bit depth and
    // colour type at 12 and 13. The remaining fields stay zero.
    QByteArray ihdr("IHDR");
    ihdr.append(QByteArray(13, '\0'));
    qToBigEndian(width, ihdr.data() + 4);
    qToBigEndian(height, ihdr.data() + 8);
    ihdr[12] = 8; // bit depth
    ihdr[13] = 2; // RGB
    // Empty IDAT and IEND chunks close the file, so the header alone declares the size.
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk(ihdr) + chunk("IDAT") + chunk("IEND");
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    // First, while the program's peak is still small.
    void hugeFileRefusedUnread() {
        const QString file = dir_.filePath("huge.jpg");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray::fromHex("ffd8ffe000104a46494600"));
            // Extending the file to 3 << 30 bytes gives 3072 MB, the size the refusal must quote.
            QVERIFY(f.resize(qint64(3) << 30)); // sparse: no disk taken
        }
        const long before = peakKb();
        QImage image;
        QString error;
        QVERIFY(!PictureFile::read(file, &image, &error));
        QVERIFY2(error.contains("3072 MB") && error.contains("200 MB 的上限"), qPrintable(error));
        // The peak may rise by less than 50 * 1024 kB, which shows the file was not loaded. The
        // test runs first because a peak reached by an earlier test would hide any growth.
        QVERIFY(peakKb() - before < 50 * 1024);
    }

    void refusals_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("says");
        QTest::newRow("text named .jpg") << QByteArray("no picture") << "不是可以读取的图片";
        QTest::newRow("empty") << QByteArray() << "不是可以读取的图片";
        // 20000 x 20000 is 400 million pixels, four times the limit of 100 million (10000 万) named
        // in the message.
        QTest::newRow("20000 x 20000 pixels declared")
            << pngHeader(20000, 20000) << "20000 × 20000 像素，超过 10000 万像素的上限";
    }

    void refusals() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, says);
        const QString file = dir_.filePath("refused.jpg");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        QImage image;
        QString error;
        QVERIFY(!PictureFile::read(file, &image, &error));
        QVERIFY2(error.contains(says) && error.contains(QDir::toNativeSeparators(file)),
                 qPrintable(error));
        // None of Qt's own English reader messages may leak into the text shown to the user.
        QVERIFY(!error.contains("Unable"));
    }

    // A photo with more pixels than Qt decodes at once (its limit lowered
    // here, so that the photo can stay small) is read scaled down, keeping
    // its shape, where the plain reader refuses it.
    void largePhotoReadScaled_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("JPEG") << "jpg";
        QTest::newRow("PNG") << "png";
    }

    void largePhotoReadScaled() {
        QFETCH(QString, format);
        // The previous limit is saved and put back before the first check that can return early,
        // so a failing check leaves later tests with the normal limit.
        const int limit = QImageReader::allocationLimit();
        // The limit is in megabytes. A 2400 x 1800 picture at 4 bytes per pixel is about 17 MB,
        // over 8, so the plain reader returns a null image.
        QImageReader::setAllocationLimit(8);
        const QString file = dir_.filePath("photo." + format);
        {
            QImage photo(2400, 1800, QImage::Format_RGB32);
            photo.fill(Qt::darkCyan);
            QVERIFY(photo.save(file));
        }
        QVERIFY(QImageReader(file).read().isNull());
        QImage image;
        QString error;
        const bool read = PictureFile::read(file, &image, &error);
        QImageReader::setAllocationLimit(limit);
        QVERIFY2(read, qPrintable(error));
        // 8 MB divided by 4 bytes per pixel allows at most 2097152 pixels.
        QVERIFY(image.width() * image.height() <= (8 << 20) / 4);
        QVERIFY(image.width() >= 1000);
        // Width times 3 over height rounds to 4 only for a shape close to the original 4:3.
        QCOMPARE(qRound(image.width() * 3.0 / image.height()), 4);
        // The summed channel difference must stay under 12, which allows for JPEG compression
        // loss.
        const QColor seen = image.pixelColor(10, 10), made(Qt::darkCyan);
        QVERIFY(qAbs(seen.red() - made.red()) + qAbs(seen.green() - made.green()) +
                    qAbs(seen.blue() - made.blue()) <
                12);
    }
};

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_PictureFile.moc"
