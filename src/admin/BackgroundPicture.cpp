#include "admin/BackgroundPicture.h"

#include "platform/PictureFile.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSaveFile>

namespace BackgroundPicture {

QString path(const QString& appPath) {
    return appPath + QStringLiteral("bj.jpg");
}

QString replace(const QString& appPath, const QString& source) {
    // The file's size and the picture's header are checked before anything
    // is read, and the picture is decoded only as large as a screen shows
    // it: a file of gigabytes is refused at once.
    QImage image;
    QString error;
    if (!PictureFile::read(source, &image, &error, qint64(3840) * 2160))
        return QStringLiteral("所选文件不能用作背景图：%1").arg(error);

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取所选文件 %1（%2）")
            .arg(QDir::toNativeSeparators(source), in.errorString());
    QSaveFile out(path(appPath));
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly))
        return QStringLiteral("无法保存背景图 %1（%2）")
            .arg(QDir::toNativeSeparators(path(appPath)), out.errorString());
    // Copied a piece at a time (the file is at most PictureFile::maxFileBytes).
    while (!in.atEnd()) {
        const QByteArray piece = in.read(1 << 20);
        if (piece.isEmpty() && in.error() != QFileDevice::NoError)
            return QStringLiteral("无法读取所选文件 %1（%2）")
                .arg(QDir::toNativeSeparators(source), in.errorString());
        if (out.write(piece) != piece.size())
            break;
    }
    if (!out.commit())
        return QStringLiteral("无法保存背景图 %1（%2）")
            .arg(QDir::toNativeSeparators(path(appPath)), out.errorString());
    QFile::setPermissions(path(appPath), QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

QString remove(const QString& appPath) {
    QFile f(path(appPath));
    if (!f.exists() || f.remove())
        return QString();
    return QStringLiteral("无法删除背景图 %1（%2）")
        .arg(QDir::toNativeSeparators(path(appPath)), f.errorString());
}

} // namespace BackgroundPicture
