#include "data/FileErrorText.h"

#include <cerrno>
#include <sqlcipher/sqlite3.h>

namespace {

struct Reason {
    int code;
    const char* text;
};

// errno values a file operation meets, in the user's words.
constexpr Reason systemReasons[] = {
    {ENOSPC, "磁盘空间不足"},
    {EDQUOT, "超出了磁盘配额"},
    {EACCES, "没有权限"},
    {EPERM, "没有权限"},
    {EROFS, "磁盘是只读的"},
    {EIO, "磁盘读写出错"},
    {ENOENT, "文件或文件夹不存在"},
    {EEXIST, "已有同名的文件"},
    {EISDIR, "这是一个文件夹"},
    {ENOTDIR, "路径中有一部分不是文件夹"},
    {ELOOP, "路径是一个链接"},
    {ENAMETOOLONG, "文件名太长"},
    {EFBIG, "文件太大"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "打开的文件太多"},
    {ENOMEM, "内存不足"},
    {EXDEV, "不在同一个磁盘上"},
};

// The engine's primary result codes.
constexpr Reason engineReasons[] = {
    {SQLITE_FULL, "磁盘空间不足"},
    {SQLITE_IOERR, "磁盘读写出错"},
    {SQLITE_CANTOPEN, "无法打开文件"},
    {SQLITE_READONLY, "文件是只读的"},
    {SQLITE_PERM, "没有权限"},
    {SQLITE_AUTH, "没有权限"},
    {SQLITE_NOMEM, "内存不足"},
    {SQLITE_CORRUPT, "文件已损坏"},
    {SQLITE_NOTADB, "密码错误或不是数据库文件"},
    {SQLITE_BUSY, "数据库正被其他程序使用"},
    {SQLITE_LOCKED, "数据库正被其他程序使用"},
};

template <std::size_t N> const char* find(const Reason (&table)[N], int code) {
    for (const Reason& r : table)
        if (r.code == code)
            return r.text;
    return nullptr;
}

QString withOriginal(const QString& chinese, const QString& original) {
    return original.isEmpty() ? chinese
                              : chinese + QStringLiteral("（") + original + QStringLiteral("）");
}

} // namespace

QString FileErrorText::ofErrno(int error) {
    const char* text = find(systemReasons, error);
    return withOriginal(text ? QString::fromUtf8(text) : QStringLiteral("系统错误 %1").arg(error),
                        qt_error_string(error));
}

QString FileErrorText::ofEngine(int code, const QString& engineText) {
    const char* text = find(engineReasons, code & 0xff);
    return withOriginal(text ? QString::fromUtf8(text) : QStringLiteral("数据库引擎出错"),
                        engineText);
}
