#include "admin/BackgroundPicture.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QSaveFile>

namespace BackgroundPicture {

QString path(const QString& appPath) {
    return appPath + QStringLiteral("bj.jpg");
}

QString replace(const QString& appPath, const QString& source) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return QStringLiteral("无法读取所选文件：%1").arg(in.errorString());
    const QByteArray bytes = in.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    if (reader.read().isNull())
        return QStringLiteral("所选文件不是可以显示的图片：%1").arg(reader.errorString());

    QSaveFile out(path(appPath));
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
        return QStringLiteral("无法保存背景图：%1").arg(out.errorString());
    QFile::setPermissions(path(appPath), QFile::ReadOwner | QFile::WriteOwner);
    return QString();
}

QString remove(const QString& appPath) {
    QFile f(path(appPath));
    if (!f.exists() || f.remove())
        return QString();
    return QStringLiteral("无法删除背景图：%1").arg(f.errorString());
}

} // namespace BackgroundPicture
