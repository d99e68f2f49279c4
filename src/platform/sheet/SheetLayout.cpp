/*
 * Decides whether a column header marks values that must be written as text: a few whole headers
 * match exactly, and any header with one of the listed endings also matches.
 */
#include "platform/sheet/SheetLayout.h"

#include <QStringList>

bool SheetColumn::codeLike(const QString& header) {
    static const QStringList names = {QStringLiteral("工号"), QStringLiteral("联系方式"),
                                      QStringLiteral("身份证号")};
    // 编号, 物品编码, 电话号码, 采购日期, 操作月份, 操作年份 and the like.
    static const QStringList endings = {QStringLiteral("编号"), QStringLiteral("编码"),
                                        QStringLiteral("单号"), QStringLiteral("号码"),
                                        QStringLiteral("电话"), QStringLiteral("日期"),
                                        QStringLiteral("月份"), QStringLiteral("年份")};
    // Surrounding spaces are ignored, so " 工号 " still matches.
    const QString h = header.trimmed();
    if (names.contains(h))
        return true;
    for (const QString& ending : endings)
        if (h.endsWith(ending))
            return true;
    return false;
}
