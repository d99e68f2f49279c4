#pragma once

#include <QString>
#include <QStringList>

// What the user is told when a spreadsheet cannot be read.
namespace sheetreaderror {

inline QString cannotOpen(const QString& path) {
    return QStringLiteral("无法打开文件：%1").arg(path);
}
inline QString notSpreadsheet() {
    return QStringLiteral("该文件不是Excel表格文件（.xls 或 .xlsx），无法读取。");
}
inline QString damaged() {
    return QStringLiteral("该Excel文件已损坏，无法读取。");
}
inline QString passwordProtected() {
    return QStringLiteral("该Excel文件设有打开密码，无法读取。请在Excel中取消密码并另存后再导入。");
}
inline QString noSheet(const QString& sheet) {
    return QStringLiteral("该Excel文件中没有名为 %1 的工作表。").arg(sheet);
}
inline QString missingHeaders(const QString& sheet, const QStringList& headers) {
    return QStringLiteral("工作表 %1 的第一行缺少表头：%2")
        .arg(sheet, headers.join(QStringLiteral("、")));
}

} // namespace sheetreaderror
