#pragma once

#include <QString>
#include <QStringList>

// One item (a UArticle row) as the item dialogs read and write it; every
// value is text as the boxes hold it.
struct Article {
    qint64 ID = 0;
    QString theNum;    // 物品编码
    QString AType;     // 物品分类 (the category's name)
    QString AName;     // 物品名称
    QString AStandard; // 规格型号
    QString AUnit;     // 单位
    QString APrice;    // 单价
    QString Remark;    // 备注
    QString thePY;     // 拼音码
    QString theDate;   // created on this working date
    QString YJMin;     // 最低库存
    QString YJMax;     // 最高库存
    QString theYJ;     // 启用库存预警, "是" or "否"

    // A document line for this item, cells 1 to 9 of the entry grid:
    // code, name, 规格型号, unit, price, count "1", amount (the price
    // of one), remark, ID.
    QStringList lineCells() const;
};
