#include "platform/PictureFile.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <cmath>

namespace {

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

QString notPicture(const QString& file) {
    return QStringLiteral("%1 不是可以读取的图片（文件已损坏，或不是支持的图片格式）。")
        .arg(shown(file));
}

// The pixels Qt lets one decoded picture have: its allocation limit at
// 4 bytes a pixel, with room for the copy a scaling makes.
qint64 allowedPixels() {
    const int mb = QImageReader::allocationLimit();
    return mb <= 0 ? PictureFile::maxDecodedPixels : (qint64(mb) << 20) / 4 / 2;
}

} // namespace

QSize PictureFile::decodedSize(QSize size, qint64 limit) {
    const qint64 pixels = qint64(size.width()) * size.height();
    const qint64 allowed = qMin(limit, allowedPixels());
    if (pixels <= allowed || pixels <= 0)
        return size;
    const double factor = std::sqrt(double(allowed) / double(pixels));
    return QSize(qMax(1, int(size.width() * factor)), qMax(1, int(size.height() * factor)));
}

bool PictureFile::check(const QString& file, QSize* size, QString* error) {
    const QFileInfo info(file);
    if (!info.isFile())
        return fail(error, QStringLiteral("图片文件 %1 不存在或不是文件。").arg(shown(file)));
    // The size first: a file of gigabytes is refused before a byte is read.
    if (info.size() > maxFileBytes)
        return fail(error, QStringLiteral("图片文件 %1 有 %2 MB，超过 %3 MB 的上限，不能使用。")
                               .arg(shown(file))
                               .arg(info.size() >> 20)
                               .arg(maxFileBytes >> 20));
    QImageReader reader(file);
    if (!reader.canRead())
        return fail(error, info.isReadable() ? notPicture(file)
                                             : QStringLiteral("无法读取图片文件 %1（没有读取权限）。")
                                                   .arg(shown(file)));
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels)
        return fail(error, QStringLiteral("图片 %1 有 %2 × %3 像素，超过 %4 万像素的上限，不能使用。")
                               .arg(shown(file))
                               .arg(declared.width())
                               .arg(declared.height())
                               .arg(maxPixels / 10000));
    if (size)
        *size = declared;
    return true;
}

bool PictureFile::read(const QString& file, QImage* image, QString* error, qint64 limit) {
    QSize size;
    if (!check(file, &size, error))
        return false;
    QImageReader reader(file);
    reader.setAutoTransform(true);
    // Decoded at the smaller size straight away where the format can (a
    // JPEG decodes at a half, a quarter, an eighth), else scaled after.
    if (size.isValid()) {
        const QSize target = decodedSize(size, limit);
        if (target != size)
            reader.setScaledSize(target);
    }
    QImage read = reader.read();
    if (read.isNull() && reader.error() == QImageReader::InvalidDataError && size.isValid() &&
        qint64(size.width()) * size.height() > allowedPixels())
        // A format that decodes the whole picture before scaling it.
        return fail(error, QStringLiteral("图片 %1 有 %2 × %3 像素，%4 格式的图片解码时要用的内存超过 "
                                          "%5 MB 的上限，不能使用。请先把它另存为 JPEG 或缩小后再用。")
                               .arg(shown(file))
                               .arg(size.width())
                               .arg(size.height())
                               .arg(QString::fromLatin1(reader.format().toUpper()))
                               .arg(QImageReader::allocationLimit()));
    if (read.isNull())
        return fail(error, notPicture(file));
    *image = std::move(read);
    return true;
}
