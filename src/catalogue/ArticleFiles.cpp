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
// UAFiles.FType's width.
constexpr int extensionLength = 10;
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

QString ArticleFiles::keptName(const QString& fileName) {
    QString name = fileName;
    for (QChar& c : name)
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // A leading dot hides the file; trailing blanks and dots some systems drop.
    const auto trimmable = [](QChar c) { return c.isSpace() || c == QLatin1Char('.'); };
    while (!name.isEmpty() && trimmable(name.front()))
        name.remove(0, 1);
    while (!name.isEmpty() && trimmable(name.back()))
        name.chop(1);
    // File systems take 255 bytes; the rest is room for a save's own suffix.
    constexpr int maxBytes = 200;
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > maxBytes / 2)
        extension.clear();
    QString stem = name.left(name.size() - extension.size());
    while (stem.toUtf8().size() + extension.toUtf8().size() > maxBytes) {
        stem.chop(1);
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem + extension;
}

QString ArticleFiles::storedFile(const QString& dataDir, const QString& stored) {
    const QDir files(filesDir(dataDir));
    const qsizetype dot = stored.indexOf(QLatin1Char('.'));
    const QString id = stored.left(dot);
    bool isId = false;
    id.toLongLong(&isId);
    if (dot > 0 && isId && safeName(id) == id) {
        const QString extension = stored.mid(dot + 1);
        // Newest first: a second file is only there when an upload was cut
        // short before it took the earlier one away.
        const QFileInfoList kept =
            QDir(files.filePath(id)).entryInfoList(QDir::Files | QDir::Hidden, QDir::Time);
        for (const QFileInfo& f : kept)
            if (f.suffix().left(extensionLength) == extension)
                return f.absoluteFilePath();
        if (!kept.isEmpty())
            return kept.first().absoluteFilePath();
    }
    const QString old = safeName(stored);
    if (!old.isEmpty() && QFileInfo(files.filePath(old)).isFile())
        return files.filePath(old);
    return QString();
}

bool ArticleFiles::upload(Database& db, const QString& dataDir, qint64 aid, const QString& source,
                          QString* error, const Progress& progress) {
    const QFileInfo info(source);
    if (!info.isFile())
        return fail(error, QStringLiteral("%1 不是文件！").arg(QDir::toNativeSeparators(source)));
    // UAFiles.FType holds the extension; the file itself keeps all of it.
    const QString extension = info.suffix().left(extensionLength);
    const QString id = QString::number(aid);
    QString name = keptName(info.fileName());
    if (name.isEmpty())
        name = id; // nothing of its own name is fit to keep
    const QDir files(filesDir(dataDir));
    const QDir folder(files.filePath(id));
    const QString target = folder.filePath(name);

    // What the item had before: a file of this folder by another name, or
    // one kept by earlier versions beside the folders.
    QStringList oldFiles;
    for (const QString& other : folder.entryList(QDir::Files | QDir::Hidden))
        if (other != name)
            oldFiles << folder.filePath(other);
    const RowSet before =
        db.query(QStringLiteral("SELECT AID, FType FROM UAFiles WHERE (AID = ?)"), {aid});
    for (int i = 0; i < before.count(); ++i) {
        const QString old =
            safeName(id + QLatin1Char('.') + before.text(i, QStringLiteral("FType")));
        if (!old.isEmpty() && QFileInfo(files.filePath(old)).isFile())
            oldFiles << files.filePath(old);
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

QString ArticleFiles::downloadTarget(const QString& dataDir, const QString& stored,
                                     const QString& folder) {
    const QString source = storedFile(dataDir, stored);
    return source.isEmpty() ? QString() : QDir(folder).filePath(QFileInfo(source).fileName());
}

bool ArticleFiles::download(const QString& dataDir, const QString& stored, const QString& folder,
                            bool overwrite, QString* error, const Progress& progress) {
    const QString source = storedFile(dataDir, stored);
    if (source.isEmpty())
        return fail(error, QStringLiteral("物品的附件 %1 不存在！").arg(stored));
    if (!QDir(folder).exists())
        return fail(error,
                    QStringLiteral("文件夹 %1 不存在！").arg(QDir::toNativeSeparators(folder)));
    const QString target = QDir(folder).filePath(QFileInfo(source).fileName());
    if (QFileInfo::exists(target) && !overwrite)
        return fail(error, QStringLiteral("%1 已存在！").arg(QDir::toNativeSeparators(target)));
    return copyOver(source, target, error, progress);
}
