#pragma once

#include "data/SqlCondition.h"
#include "widgets/ListQuery.h"

#include <QList>
#include <QString>

class Database;
class RowSet;

// 物品查询 without its window: the filter condition and the list (its
// deletions are ArticleDeletion's).
namespace ItemQuery {

// The inputs; an empty one does not filter.
struct Filters {
    QString code;     // 物品编码, part of the code
    QString type;     // 物品分类, the whole category name
    QString name;     // 物品名称, part of the name or of the pinyin code
    QString standard; // 规格型号, part
    QString remark;   // 备注, part
};

// The condition pieces in their fixed order (category, name, specification,
// remark, code), each value bound.
SqlCondition condition(const Filters& f);

// The list on the list engine: columns 物品编码, 物品分类, 物品名称,
// 规格型号, 单位, 单价, 附件数量, 备注, ID, ordered by category and name.
ListSpec spec();
// The list statement with the condition appended.
QString listSql(const SqlCondition& condition);

// Columns 物品编码, 物品分类, 物品名称, 规格型号, 单位, 单价, 附件数量, 备注, ID,
// ordered by category and name.
RowSet list(Database& db, const SqlCondition& condition);

} // namespace ItemQuery
