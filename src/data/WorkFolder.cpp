#include "data/WorkFolder.h"

#include "data/DatabaseError.h"
#include "data/FileErrorText.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QLatin1String prefix(".lansui-work-");

// Empties the folder open as fd through the handle (so a renamed or
// replaced name cannot point the removal elsewhere), then removes it.
void removeFolder(int fd, const QByteArray& path) {
    const int listing = ::dup(fd);
    if (DIR* dir = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(dir)) {
            if (qstrcmp(entry->d_name, ".") != 0 && qstrcmp(entry->d_name, "..") != 0)
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
        ::closedir(dir);
    } else if (listing >= 0) {
        ::close(listing);
    }
    ::rmdir(path.constData());
}

} // namespace

WorkFolder::WorkFolder(const QString& parent) {
    // Another program clearing leftovers may take a folder in the moment
    // between its making and its locking: then a new one is made.
    for (int tries = 0;; ++tries) {
        QByteArray name =
            QFile::encodeName(QDir(parent).filePath(prefix + QLatin1String("XXXXXX")));
        // mkdtemp makes the folder exclusively, readable by this user only.
        if (!::mkdtemp(name.data()))
            throw DatabaseError(
                QStringLiteral("无法在文件夹 %1 中创建临时文件夹：%2")
                    .arg(QDir::toNativeSeparators(parent), FileErrorText::ofErrno(errno)));
        fd_ = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        struct stat held {};
        struct stat named {};
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd_, &held) == 0 &&
            ::lstat(name.constData(), &named) == 0 && held.st_ino == named.st_ino &&
            held.st_dev == named.st_dev) {
            path_ = QFile::decodeName(name);
            return;
        }
        const int error = errno;
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
        ::rmdir(name.constData());
        if (tries >= 5)
            throw DatabaseError(
                QStringLiteral("无法在文件夹 %1 中创建临时文件夹：%2")
                    .arg(QDir::toNativeSeparators(parent), FileErrorText::ofErrno(error)));
    }
}

WorkFolder::~WorkFolder() {
    removeFolder(fd_, QFile::encodeName(path_));
    ::close(fd_);
}

QString WorkFolder::filePath(const QString& name) const {
    return path_ + QLatin1Char('/') + name;
}

void WorkFolder::removeLeftovers(const QString& parent) {
    const QStringList names = QDir(parent).entryList({prefix + QLatin1String("??????")},
                                                     QDir::Dirs | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& name : names) {
        const QByteArray path = QFile::encodeName(QDir(parent).filePath(name));
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        // Only this user's, and only when its process has ended (the lock
        // goes with the process).
        if (::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeFolder(fd, path);
        ::close(fd);
    }
}
