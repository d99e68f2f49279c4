/*
 * Builds the Chinese messages shown to the user when reading a spreadsheet fails, one function per
 * failure. Each takes the names and limits it mentions and returns the finished text, and byte
 * limits are put into words by bytesText().
 */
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
// Whole mebibytes are shown as MB and anything else as plain bytes: 16777216 gives "16 MB",
// 1000000 gives "1000000 字节", and 0 gives "0 MB".
inline QString bytesText(qint64 bytes) {
    return bytes % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(bytes >> 20)
                                  : QStringLiteral("%1 字节").arg(bytes);
}
inline QString partTooLarge(const QString& part, qint64 limitBytes) {
    // The two-argument arg() fills %1 with the part name and %2 with the limit text in one pass.
    return QStringLiteral("该Excel文件中的“%1”解压后超过 %2 的上限，无法读取。")
        .arg(part, bytesText(limitBytes));
}
inline QString tooDeep(const QString& part, int limit) {
    // The int limit needs a second arg() call, which fills the marker left after the first call.
    return QStringLiteral("该Excel文件中的“%1”嵌套超过 %2 层的上限，无法读取。").arg(part).arg(limit);
}
inline QString pieceTooLarge(const QString& part, qint64 limitBytes) {
    return QStringLiteral("该Excel文件中的“%1”有一段内容超过 %2 的上限，无法读取。")
        .arg(part, bytesText(limitBytes));
}
inline QString textTooLong(const QString& part, int limit) {
    return QStringLiteral("该Excel文件中的“%1”有一段文字超过 %2 个字的上限，无法读取。")
        .arg(part)
        .arg(limit);
}
inline QString cellTooLong(const QString& sheet, int line, int limit) {
    return QStringLiteral("工作表 %1 第 %2 行有单元格的文字超过 %3 个字的上限，无法读取。")
        .arg(sheet)
        .arg(line)
        .arg(limit);
}
inline QString tooMuchData(qint64 limitBytes) {
    // The two literals join into one string before arg() fills %1.
    return QStringLiteral("该Excel文件的数据太多，读取要占用超过 %1 的内存（上限），无法读取。"
                          "请分成几个文件导入。")
        .arg(bytesText(limitBytes));
}
inline QString tooManyStrings(qint64 limit) {
    return QStringLiteral("该Excel文件中的文字超过 %1 条的上限，无法读取。").arg(limit);
}
inline QString tooManyCells(const QString& sheet, qint64 limit) {
    return QStringLiteral("工作表 %1 的单元格超过 %2 个的上限，无法读取。请分成几个文件导入。")
        .arg(sheet)
        .arg(limit);
}
inline QString helperMissing(const QString& helper) {
    // The message names the helper program that reading an .xls file depends on.
    return QStringLiteral("找不到读取 .xls 文件的辅助程序 %1，请重新安装本软件，或把文件另存为 "
                          ".xlsx 后再导入。")
        .arg(helper);
}
inline QString helperOutOfMemory() {
    return QStringLiteral("读取该 .xls 文件需要的内存超过辅助程序的上限，无法读取。"
                          "请把文件另存为 .xlsx 后再导入。");
}
inline QString tooSlow(int seconds) {
    return QStringLiteral(
               "读取该Excel文件超过 %1 秒仍未完成，已停止。请把文件另存为 .xlsx 后再导入。")
        .arg(seconds);
}
inline QString missingHeaders(const QString& sheet, const QStringList& headers) {
    // The missing headers are joined with the Chinese enumeration comma, so {"单价", "数量"} gives
    // "单价、数量".
    return QStringLiteral("工作表 %1 的第一行缺少表头：%2")
        .arg(sheet, headers.join(QStringLiteral("、")));
}

} // namespace sheetreaderror
