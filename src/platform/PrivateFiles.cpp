#include "platform/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

namespace {

QString& folderOverride() {
    static QString path;
    return path;
}

QString reason(int error) {
    return qt_error_string(error);
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// Writes all of data to fd; false with errno set on failure.
bool writeAll(int fd, const QByteArray& data) {
    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= n;
    }
    return true;
}

} // namespace

bool ensurePrivateFolder(const QString& path, QString* error) {
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).absolutePath();
    if (!QDir().mkpath(parent))
        return fail(error,
                    QStringLiteral("无法创建文件夹 %1").arg(QDir::toNativeSeparators(parent)));
    const QByteArray name = native(clean);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return fail(error, QStringLiteral("无法创建文件夹 %1：%2")
                               .arg(QDir::toNativeSeparators(clean), reason(errno)));
    // Opened without following a link, then checked and tightened through
    // the handle, so the checked folder is the one used.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int e = errno;
        struct stat st {};
        if (::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return fail(error, QStringLiteral("%1 是一个链接，不是文件夹，不能在其中保存文件。")
                                   .arg(QDir::toNativeSeparators(clean)));
        return fail(error, QStringLiteral("无法打开文件夹 %1：%2")
                               .arg(QDir::toNativeSeparators(clean), reason(e)));
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0;
    QString text;
    if (!ok) {
        text = QStringLiteral("无法打开文件夹 %1：%2")
                   .arg(QDir::toNativeSeparators(clean), reason(errno));
    } else if (st.st_uid != ::geteuid()) {
        ok = false;
        text = QStringLiteral("文件夹 %1 属于其他用户，不能在其中保存文件。")
                   .arg(QDir::toNativeSeparators(clean));
    } else if ((st.st_mode & 0777) != 0700 && ::fchmod(fd, 0700) != 0) {
        ok = false;
        text = QStringLiteral("无法把文件夹 %1 设为仅本用户可用：%2")
                   .arg(QDir::toNativeSeparators(clean), reason(errno));
    }
    ::close(fd);
    return ok || fail(error, text);
}

QString folder(QString* error) {
    QString path = folderOverride();
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
               QStringLiteral("/lansui");
    if (!ensurePrivateFolder(path, error))
        return QString();
    return QDir::cleanPath(path);
}

void setFolder(const QString& path) {
    folderOverride() = path;
}

QString createFile(const QString& dir, const QString& baseName, const QString& suffix,
                   QString* error) {
    const QDir d(dir);
    QString path = d.filePath(baseName + u'.' + suffix);
    for (int n = 2;; ++n) {
        const int fd = ::open(native(path).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST || n > 9999) {
            fail(error, QStringLiteral("无法创建文件 %1：%2")
                            .arg(QDir::toNativeSeparators(path), reason(errno)));
            return QString();
        }
        path = d.filePath(QStringLiteral("%1 (%2).%3").arg(baseName).arg(n).arg(suffix));
    }
}

bool replaceFile(const QString& dir, const QString& fileName, const QByteArray& data,
                 QString* error) {
    const QString target = QDir(dir).filePath(fileName);
    QByteArray temp = native(QDir(dir).filePath(QStringLiteral(".%1.XXXXXX").arg(fileName)));
    const int fd = ::mkstemp(temp.data()); // O_EXCL, 0600
    if (fd < 0)
        return fail(error, QStringLiteral("无法创建文件 %1：%2")
                               .arg(QDir::toNativeSeparators(target), reason(errno)));
    const bool written = writeAll(fd, data);
    const int writeError = errno;
    if (::close(fd) != 0 || !written) {
        ::unlink(temp.constData());
        return fail(error, QStringLiteral("无法写入文件 %1：%2")
                               .arg(QDir::toNativeSeparators(target),
                                    reason(written ? errno : writeError)));
    }
    // rename() replaces whatever has the name, a link included, as a whole.
    if (::rename(temp.constData(), native(target).constData()) != 0) {
        const int e = errno;
        ::unlink(temp.constData());
        return fail(
            error,
            QStringLiteral("无法写入文件 %1：%2").arg(QDir::toNativeSeparators(target), reason(e)));
    }
    return true;
}

} // namespace PrivateFiles
