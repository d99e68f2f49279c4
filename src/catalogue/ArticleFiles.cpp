#include "catalogue/ArticleFiles.h"

#include "data/Database.h"
#include "platform/PictureFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace {

constexpr int thumbnailSide = 200;
constexpr qint64 chunk = 1 << 20;

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

bool makeFolder(const QString& file, QString* error) {
    const QString dir = QFileInfo(file).absolutePath();
    if (QDir().mkpath(dir))
        return true;
    return fail(error, QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(dir)));
}

// JPEG has no transparency: transparent parts become white, not black.
QImage opaque(const QImage& image) {
    if (!image.hasAlphaChannel())
        return image;
    QImage out(image.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter p(&out);
    p.drawImage(0, 0, image);
    return out;
}

QByteArray jpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(100);
    writer.write(opaque(image));
    return bytes;
}

// Writes data under a temporary name beside file, then renames it over file.
bool replaceWith(const QString& file, const QByteArray& data, QString* error) {
    if (!makeFolder(file, error))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(data) != data.size() || !out.commit())
        return fail(error, QStringLiteral("无法写入文件 %1：%2")
                               .arg(QDir::toNativeSeparators(file), out.errorString()));
    return true;
}

// The same for a copy of source, read a piece at a time.
bool copyOver(const QString& source, const QString& file, QString* error,
              const ArticleFiles::Progress& progress) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("无法读取文件 %1：%2")
                               .arg(QDir::toNativeSeparators(source), in.errorString()));
    if (!makeFolder(file, error))
        return false;
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("无法写入文件 %1：%2")
                               .arg(QDir::toNativeSeparators(file), out.errorString()));
    const qint64 total = in.size();
    qint64 done = 0;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(chunk);
        if (piece.isEmpty() && in.error() != QFileDevice::NoError)
            break;
        if (out.write(piece) != piece.size())
            break;
        done += piece.size();
        if (progress && !progress(done, total)) {
            out.cancelWriting();
            out.commit();
            return fail(error, QStringLiteral("已取消。"));
        }
    }
    if (in.error() != QFileDevice::NoError) {
        out.cancelWriting();
        out.commit();
        return fail(error, QStringLiteral("无法读取文件 %1：%2")
                               .arg(QDir::toNativeSeparators(source), in.errorString()));
    }
    if (!out.commit())
        return fail(error, QStringLiteral("无法写入文件 %1：%2")
                               .arg(QDir::toNativeSeparators(file), out.errorString()));
    return true;
}

} // namespace

QString ArticleFiles::imageDir(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Image"));
}

QString ArticleFiles::filesDir(const QString& dataDir) {
    return QDir(dataDir).filePath(QStringLiteral("Files"));
}

bool ArticleFiles::readPicture(const QString& file, QImage* image, QString* error) {
    return PictureFile::read(file, image, error);
}

bool ArticleFiles::storePicture(const QString& candidate, const QString& picture, QString* error) {
    QImage image;
    if (!readPicture(candidate, &image, error))
        return false;
    // A JPEG is kept as it is; any other picture is stored as one.
    QByteArray bytes;
    if (QImageReader::imageFormat(candidate) == "jpeg") {
        QFile in(candidate);
        if (!in.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("无法读取文件 %1：%2")
                                   .arg(QDir::toNativeSeparators(candidate), in.errorString()));
        bytes = in.readAll();
    } else {
        bytes = jpeg(image);
    }
    const QImage thumbnail =
        image.scaled(thumbnailSide, thumbnailSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return replaceWith(picture, bytes, error) &&
           replaceWith(thumbnailOf(picture), jpeg(thumbnail), error);
}

bool ArticleFiles::compressPicture(const QString& picture, int percent, QString* error) {
    if (percent <= 0)
        return fail(error, QStringLiteral("压缩比例 必须大于 0！"));
    QSize size;
    if (!PictureFile::check(picture, &size, error))
        return false;
    int width = int(qint64(percent) * size.width() / 100);
    int height = int(qint64(percent) * size.height() / 100);
    if (width < 1 || height < 1)
        return fail(error, QStringLiteral("压缩比例 太小，图片将没有内容！"));
    if (qint64(width) * height > PictureFile::maxDecodedPixels)
        return fail(error, QStringLiteral("压缩比例 太大！"));
    // Decoded near the new size at once, not whole and then scaled.
    QImage image;
    if (!PictureFile::read(picture, &image, error, qint64(width) * height))
        return false;
    // The header gives the size as stored; a photo taken upright is read
    // turned as its orientation says.
    if ((image.width() > image.height()) != (width > height) && width != height)
        std::swap(width, height);
    return replaceWith(
        picture, jpeg(image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)),
        error);
}

bool ArticleFiles::deletePicture(const QString& picture, QString* error) {
    for (const QString& file : {picture, thumbnailOf(picture)}) {
        QFile f(file);
        if (f.exists() && !f.remove())
            return fail(error, QStringLiteral("无法删除文件 %1：%2")
                                   .arg(QDir::toNativeSeparators(file), f.errorString()));
    }
    return true;
}

double ArticleFiles::sizeInMegabytes(qint64 bytes) {
    return std::round(double(bytes) / 1024.0 / 1024.0 * 100.0) / 100.0;
}

QString ArticleFiles::safeName(const QString& stored) {
    if (stored.isEmpty() || stored == QLatin1String(".") || stored == QLatin1String("..") ||
        stored.contains(QLatin1Char('/')) || stored.contains(QLatin1Char('\\')) ||
        stored.contains(QChar(0)))
        return QString();
    return stored;
}

bool ArticleFiles::upload(Database& db, const QString& dataDir, qint64 aid, const QString& source,
                          QString* error, const Progress& progress) {
    const QFileInfo info(source);
    if (!info.isFile())
        return fail(error, QStringLiteral("%1 不是文件！").arg(QDir::toNativeSeparators(source)));
    const QString extension = info.suffix();
    const QString name = QString::number(aid) + QLatin1Char('.') + extension;
    if (safeName(name).isEmpty())
        return fail(error, QStringLiteral("文件扩展名 %1 不能使用！").arg(extension));
    const QDir folder(filesDir(dataDir));
    const QString target = folder.filePath(name);

    const RowSet before =
        db.query(QStringLiteral("SELECT AID, FType FROM UAFiles WHERE (AID = ?)"), {aid});
    QStringList oldFiles;
    for (int i = 0; i < before.count(); ++i) {
        const QString old = safeName(QString::number(aid) + QLatin1Char('.') +
                                     before.text(i, QStringLiteral("FType")));
        if (!old.isEmpty() && old != name)
            oldFiles << folder.filePath(old);
    }

    // The file first: the row then never names a file that is not there.
    const bool existed = QFileInfo::exists(target);
    if (!copyOver(source, target, error, progress))
        return false;
    try {
        Transaction t(db);
        // One row per item, whatever was there before.
        db.exec(QStringLiteral("DELETE FROM UAFiles WHERE (AID = ?)"), {aid});
        db.exec(QStringLiteral("INSERT INTO UAFiles (AID, FType, FSize) VALUES (?, ?, ?)"),
                {aid, extension, sizeInMegabytes(info.size())});
        t.commit();
    } catch (...) {
        // A new name is not recorded anywhere: take it away again.
        if (!existed)
            QFile::remove(target);
        throw;
    }
    for (const QString& old : oldFiles)
        QFile::remove(old);
    return true;
}

QString ArticleFiles::downloadTarget(const QString& stored, const QString& folder) {
    const QString name = safeName(stored);
    return name.isEmpty() ? QString() : QDir(folder).filePath(name);
}

bool ArticleFiles::download(const QString& dataDir, const QString& stored, const QString& folder,
                            bool overwrite, QString* error, const Progress& progress) {
    const QString target = downloadTarget(stored, folder);
    if (target.isEmpty())
        return fail(error, QStringLiteral("文件名 %1 不能使用！").arg(stored));
    const QString source = QDir(filesDir(dataDir)).filePath(stored);
    if (!QFileInfo(source).isFile())
        return fail(error,
                    QStringLiteral("文件 %1 不存在！").arg(QDir::toNativeSeparators(source)));
    if (!QDir(folder).exists())
        return fail(error,
                    QStringLiteral("文件夹 %1 不存在！").arg(QDir::toNativeSeparators(folder)));
    if (QFileInfo::exists(target) && !overwrite)
        return fail(error, QStringLiteral("%1 已存在！").arg(QDir::toNativeSeparators(target)));
    return copyOver(source, target, error, progress);
}
