/*
 * Builds the table of statistics window kinds: for each document kind, what leads the list, the
 * select, group-by and totals clauses, the grid widths and the export sheet columns. named() fills
 * the captions shared by all kinds. supplierKind(), personKind() and itemKind() then add the
 * leading columns and figures of their document kinds. all() builds the six kinds once, in a
 * function-local static, and byWindow() looks them up. from() and fromWithoutItems() give the
 * joins that the grouped statements run over.
 */
#include "reports/StatisticsKind.h"

#include "data/DocumentKind.h"

namespace {

// Export columns after 序号: the figures are summed into the total row.
QList<SheetColumn> sheet(const QStringList& names, const QList<double>& widths) {
    // A column is summed only when its header equals one of these exactly, so these names must
    // match the figure aliases written in the select clauses.
    static const QStringList summed = {"数量", "金额", "归还数量", "未还数量"};
    QList<SheetColumn> out;
    for (int i = 0; i < names.size(); ++i)
        out << SheetColumn{names[i], widths.value(i), false, summed.contains(names[i])};
    return out;
}

// Ends with ", " so the price and figure columns follow directly; its aliases come in the same
// order as the sheet columns after the leading ones.
const QString itemSelect = QStringLiteral(
    "UArticle.theNum AS 物品编码, AType AS 物品分类, AName AS 物品名称, "
    "AStandard AS 规格型号, AUnit AS 单位, ");

// What every statistics window names the same way.
StatisticsKind named(const QString& windowClass, const QString& code, const QString& caption,
                     const QString& group, const QString& date, const QString& sheetTitle) {
    StatisticsKind k;
    k.windowClass = windowClass;
    k.code = code;
    k.caption = caption;
    k.groupCaption = group;
    k.dateCaption = date;
    k.sheetTitle = sheetTitle;
    return k;
}

// Purchase-in and return-to-supplier: person and warehouse, the line's price.
StatisticsKind supplierKind(const QString& windowClass, const QString& code,
                            const QString& caption, const QString& group, const QString& date,
                            const QString& personCaption, const QString& personColumn,
                            const QString& personAlias, const QString& storageCaption,
                            const QString& sheetTitle) {
    // code must be one that DocumentKind::byCode knows; its result is dereferenced without a
    // check, here and in the other builders.
    const QString l = DocumentKind::byCode(code)->lines();
    StatisticsKind k = named(windowClass, code, caption, group, date, sheetTitle);
    k.personCaption = personCaption;
    k.personColumn = personColumn;
    k.personList = StatisticsKind::PersonList::All;
    k.secondCaption = storageCaption;
    k.secondColumn = QStringLiteral("SName");
    k.secondList = StatisticsKind::SecondList::Storages;
    // Person first, then storage: the two leading texts that StatisticsGroups reads and orders by,
    // in the same order as groupColumns.
    k.keyColumns = QStringList{personColumn, QStringLiteral("SName")};
    // The price comes from each line's own APrice rather than the item's, which is why select and
    // groupColumns qualify APrice with the line table.
    k.linePrice = true;
    k.select = QStringLiteral("%1 AS %2, SName AS %3, ").arg(personColumn, personAlias,
                                                             storageCaption) +
               itemSelect +
               QStringLiteral("%1.APrice AS 单价, sum(%1.theCount) AS 数量, "
                              "sum(%1.APrice*%1.theCount) AS 金额")
                   .arg(l);
    // After the two keys come type, name, code, standard, unit and price, the same order itemLess
    // uses, so in-memory groups come out as GROUP BY lists them.
    k.groupColumns =
        QStringLiteral("%1, SName, AType, AName, UArticle.theNum, AStandard, AUnit, %2.APrice")
            .arg(personColumn, l);
    k.totals = QStringLiteral("sum(%1.theCount) AS 数量, sum(%1.APrice*%1.theCount) AS 金额").arg(l);
    k.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80};
    k.sheetColumns = sheet({personAlias, storageCaption, "物品编码", "物品分类", "物品名称",
                            "规格型号", "单位", "单价", "数量", "金额"},
                           {10, 10, 10, 10, 20, 10, 6, 6, 6, 8});
    return k;
}

// Requisition and borrowing: department and person, the item's price, and
// what has been returned.
StatisticsKind personKind(const QString& windowClass, const QString& code, const QString& caption,
                          const QString& date, const QString& personCaption,
                          const QString& personAlias, const QString& verb, bool unreturned,
                          const QString& sheetTitle) {
    const QString h = DocumentKind::byCode(code)->header;
    const QString l = DocumentKind::byCode(code)->lines();
    // The group caption is the caption itself for these kinds.
    StatisticsKind k = named(windowClass, code, caption, caption, date, sheetTitle);
    k.personCaption = personCaption;
    k.personColumn = QStringLiteral("theLYPro");
    k.personList = StatisticsKind::PersonList::OfDepartment;
    k.secondCaption = QStringLiteral("部门名称");
    k.secondColumn = h + QStringLiteral(".DName");
    k.secondList = StatisticsKind::SecondList::Departments;
    // The department comes before the person, both in keyColumns and in the select, grid and
    // sheet.
    k.secondFirst = true;
    k.returns = true;
    k.unreturned = unreturned;
    k.keyColumns = QStringList{h + QStringLiteral(".DName"), QStringLiteral("theLYPro")};
    k.itemsEntry = QStringLiteral("未%1物品 &A").arg(verb);
    k.personsEntry = QStringLiteral("未%1人员 &P").arg(verb);
    // APrice is left unqualified here, unlike supplierKind's line-table APrice, so these kinds
    // take the price the join resolves for the item.
    QString figures = QStringLiteral("sum(%1.theCount) AS 数量, sum(APrice*%1.theCount) AS 金额, "
                                     "sum(GHCount) AS 归还数量")
                          .arg(l);
    // The unreturned figure is each line's count minus its returned count, summed; it exists only
    // for kinds built with unreturned set.
    if (unreturned)
        figures += QStringLiteral(", sum(%1.theCount-GHCount) AS 未还数量").arg(l);
    k.select = QStringLiteral("%1.DName AS 部门名称, theLYPro AS %2, ").arg(h, personAlias) +
               itemSelect + QStringLiteral("APrice AS 单价, ") + figures;
    k.groupColumns =
        QStringLiteral("%1.DName, theLYPro, AType, AName, UArticle.theNum, AStandard, AUnit, APrice")
            .arg(h);
    // The total row reuses the same figure list, so its columns match the grouped figures one for
    // one.
    k.totals = figures;
    QStringList names = {"部门名称", personAlias, "物品编码", "物品分类", "物品名称", "规格型号",
                         "单位", "单价", "数量", "金额", "归还数量"};
    if (unreturned) {
        names << QStringLiteral("未还数量");
        // With 未还数量 there are twelve columns, and the grid gets twelve widths.
        k.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80, 60, 60};
        k.sheetColumns = sheet(names, {8, 8, 10, 8, 20, 10, 6, 6, 6, 8, 6, 6});
    } else {
        k.gridWidths = {100, 100, 100, 100, 200, 100, 60, 60, 60, 80, 80};
        k.sheetColumns = sheet(names, {10, 10, 10, 10, 20, 10, 6, 6, 6, 8});
    }
    return k;
}

// Loss and overflow: by item only, the item's price.
StatisticsKind itemKind(const QString& windowClass, const QString& code, const QString& caption,
                        const QString& date, const QString& sheetTitle) {
    const QString l = DocumentKind::byCode(code)->lines();
    StatisticsKind k = named(windowClass, code, caption, caption, date, sheetTitle);
    // No keyColumns are set, so keyCount is 0 and groups are keyed by item and price alone.
    k.select = itemSelect +
               QStringLiteral("APrice AS 单价, sum(%1.theCount) AS 数量, "
                              "sum(APrice*%1.theCount) AS 金额")
                   .arg(l);
    k.groupColumns = QStringLiteral("AType, AName, UArticle.theNum, AStandard, AUnit, APrice");
    k.totals = QStringLiteral("sum(%1.theCount) AS 数量, sum(APrice*%1.theCount) AS 金额").arg(l);
    k.gridWidths = {100, 100, 200, 100, 60, 60, 60, 80};
    k.sheetColumns = sheet({"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价",
                            "数量", "金额"},
                           {10, 10, 20, 10, 6, 6, 8});
    return k;
}

} // namespace

QString StatisticsKind::header() const { return DocumentKind::byCode(code)->header; }
QString StatisticsKind::lines() const { return DocumentKind::byCode(code)->lines(); }

// All three joins are inner joins, so a line whose document or item is missing is left out. The
// trailing space lets a "WHERE ..." be appended directly.
QString StatisticsKind::from() const {
    const QString h = header();
    const QString l = lines();
    return QStringLiteral("FROM %1 INNER JOIN (%2 INNER JOIN UArticle ON %2.AID=UArticle.ID) "
                          "ON %1.theNum=%2.theNum ")
        .arg(h, l);
}

// The same join without UArticle, for conditions that do not name item fields.
QString StatisticsKind::fromWithoutItems() const {
    return QStringLiteral("FROM %1 INNER JOIN %2 ON %1.theNum=%2.theNum ").arg(header(), lines());
}

// The sheet headers in order; StatisticsGroups uses them as the names of the columns it produces.
QStringList StatisticsKind::columns() const {
    QStringList out;
    for (const SheetColumn& c : sheetColumns)
        out << c.header;
    return out;
}

const QList<StatisticsKind>& StatisticsKind::all() {
    // Built on the first call and kept for the program's life, so pointers into it stay valid.
    static const QList<StatisticsKind> k = {
        supplierKind("TfrmTJ_CG", "cg", "采购统计", "采购统计", "采购日期", "采  购  人",
                     "theCGPro", "采购人", "入库仓库", "采购统计表"),
        supplierKind("TfrmTJ_TH", "th", "退货出库统计", "退货统计", "退货日期", "退  货  人",
                     "theTHPro", "退货人", "出库仓库", "退货统计表"),
        personKind("TfrmTJ_LY", "ly", "领用统计", "领用日期", "领  用  人", "领用人", "领用",
                   false, "领用统计表"),
        personKind("TfrmTJ_JY", "jy", "借用统计", "借用日期", "借  用  人", "借用人", "借用",
                   true, "借用统计表"),
        itemKind("TfrmTJ_BS", "bs", "报损统计", "报损日期", "报损统计表"),
        itemKind("TfrmTJ_BY", "by", "报溢统计", "报溢日期", "报溢统计表"),
    };
    return k;
}

// A linear search over the six kinds; it returns nullptr when no kind has this window class.
const StatisticsKind* StatisticsKind::byWindow(const QString& windowClass) {
    for (const StatisticsKind& k : all())
        if (k.windowClass == windowClass)
            return &k;
    return nullptr;
}
