#pragma once

#include "platform/sheet/SheetLayout.h"

#include <QList>
#include <QString>
#include <QStringList>

// One statistics window: which document kind it totals, its filters and
// their captions, its grouped statement in pieces, its grid widths and its
// export.  The six windows are one StatisticsWindow driven by these rows.
struct StatisticsKind {
    enum class PersonList { None, All, OfDepartment };
    enum class SecondList { None, Storages, Departments };

    QString windowClass; // "TfrmTJ_LY"
    QString code;        // the document kind: "ly"
    QString caption;     // window caption
    QString groupCaption;
    QString dateCaption; // "领用日期"

    QString personCaption; // "领  用  人"; empty when there is none
    QString personColumn;  // "theLYPro"
    PersonList personList = PersonList::None;
    QString secondCaption; // "入库仓库" or "部门名称"
    QString secondColumn;  // "SName" or "UOut_LY.DName"
    SecondList secondList = SecondList::None;
    // Department first (requisition, borrowing): its filter precedes the person's.
    bool secondFirst = false;

    // "未还", "已还", "全部" and the drill-downs (requisition, borrowing).
    bool returns = false;
    QString itemsEntry;   // "未领用物品 &A"
    QString personsEntry; // "未领用人员 &P"

    // For the sums worked out in memory (StatisticsGroups): the header's
    // columns that lead each group, in the list's order (person and
    // warehouse, or department and person); whether the price is the
    // line's own (purchase, return) rather than the item's; and whether
    // 未还数量 is shown.
    QStringList keyColumns;
    bool linePrice = false;
    bool unreturned = false;

    QString select;       // after "SELECT "
    QString groupColumns; // group and order columns
    QString totals;       // the totals' select list
    QList<int> gridWidths;

    QString sheetTitle; // "领用统计表"
    QList<SheetColumn> sheetColumns;

    QString header() const;
    QString lines() const;
    // " from H INNER JOIN (L INNER JOIN UArticle ON L.AID=UArticle.ID) ON H.theNum=L.theNum"
    QString from() const;
    // The same without the items, for a condition that does not name them.
    QString fromWithoutItems() const;
    // The result columns' captions, in order.
    QStringList columns() const;

    static const QList<StatisticsKind>& all();
    static const StatisticsKind* byWindow(const QString& windowClass);
};
