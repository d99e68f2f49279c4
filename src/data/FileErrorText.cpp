#include "data/FileErrorText.h"

#include <cerrno>
#include <sqlcipher/sqlite3.h>

namespace {

QString withOriginal(const QString& chinese, const QString& original) {
    return original.isEmpty() ? chinese : chinese + QStringLiteral("（") + original +
                                              QStringLiteral("）");
}

} // namespace

QString FileErrorText::ofErrno(int error) {
    QString text;
    switch (error) {
    case ENOSPC:
        text = QStringLiteral("磁盘空间不足");
        break;
    case EDQUOT:
        text = QStringLiteral("超出了磁盘配额");
        break;
    case EACCES:
    case EPERM:
        text = QStringLiteral("没有权限");
        break;
    case EROFS:
        text = QStringLiteral("磁盘是只读的");
        break;
    case EIO:
        text = QStringLiteral("磁盘读写出错");
        break;
    case ENOENT:
        text = QStringLiteral("文件或文件夹不存在");
        break;
    case EEXIST:
        text = QStringLiteral("已有同名的文件");
        break;
    case EISDIR:
        text = QStringLiteral("这是一个文件夹");
        break;
    case ENOTDIR:
        text = QStringLiteral("路径中有一部分不是文件夹");
        break;
    case ELOOP:
        text = QStringLiteral("路径是一个链接");
        break;
    case ENAMETOOLONG:
        text = QStringLiteral("文件名太长");
        break;
    case EFBIG:
        text = QStringLiteral("文件太大");
        break;
    case EMFILE:
    case ENFILE:
        text = QStringLiteral("打开的文件太多");
        break;
    case ENOMEM:
        text = QStringLiteral("内存不足");
        break;
    case EXDEV:
        text = QStringLiteral("不在同一个磁盘上");
        break;
    default:
        text = QStringLiteral("系统错误 %1").arg(error);
    }
    return withOriginal(text, qt_error_string(error));
}

QString FileErrorText::ofEngine(int code, const QString& engineText) {
    QString text;
    switch (code & 0xff) {
    case SQLITE_FULL:
        text = QStringLiteral("磁盘空间不足");
        break;
    case SQLITE_IOERR:
        text = QStringLiteral("磁盘读写出错");
        break;
    case SQLITE_CANTOPEN:
        text = QStringLiteral("无法打开文件");
        break;
    case SQLITE_READONLY:
        text = QStringLiteral("文件是只读的");
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        text = QStringLiteral("没有权限");
        break;
    case SQLITE_NOMEM:
        text = QStringLiteral("内存不足");
        break;
    case SQLITE_CORRUPT:
        text = QStringLiteral("文件已损坏");
        break;
    case SQLITE_NOTADB:
        text = QStringLiteral("密码错误或不是数据库文件");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        text = QStringLiteral("数据库正被其他程序使用");
        break;
    default:
        text = QStringLiteral("数据库引擎出错");
    }
    return withOriginal(text, engineText);
}
