/*
 * Builds the nine line-list kinds, one per document kind and keyed by its code. Each kind holds
 * the SELECT, FROM, WHERE and ORDER BY of a list of document lines joined to their header and
 * item, together with filters, totals, status captions, column widths, hidden columns and export
 * columns. Three helpers build the kinds that share a shape (supplier, person and approved
 * documents), and the other three are written out. build() then fills the fields derived from the
 * figures and from DocumentKind. all() caches one built set per database engine because the
 * statements carry that engine's join text, and byWindow and byCode search the cached set.
 */
#include "queries/LineListKind.h"

#include "data/Dialect.h"
#include "data/DocumentKind.h"
#include "data/LoginContext.h"
#include "platform/Clock.h"

#include <map>

namespace {
using In = LineListFilter::Input;
using Export = LineListExportColumn;

using Side = LineListFilter::Side;

LineListFilter f(const char* key, const QString& caption, In input, const QStringList& columns,
                 Side side = Side::Document) {
    // Filters default to the document (header) side. Callers pass Side::Line or Side::Item for
    // columns of the line or item table.
    return {QString::fromLatin1(key), caption, input, columns, side};
}

LineListFigure figure(const QString& alias, const QString& expression, bool itemPriced = false) {
    // With itemPriced set, totalsOf multiplies the expression by the item's catalogue price
    // UArticle.APrice.
    return {alias, expression, itemPriced};
}

// The totals' aggregate from the figures, over the list's joins.
QString totalsOf(const QList<LineListFigure>& figures) {
    // Example: figure("金额", "theCount", true) gives "sum(theCount*UArticle.APrice) as 金额". The
    // sums are joined by commas in figure order. Each kind's statusCaptions hold one more entry
    // than its figures, the record count, placed first.
    QStringList sums;
    for (const LineListFigure& g : figures)
        sums << QStringLiteral("sum(%1%2) as %3")
                    .arg(g.expression, g.itemPriced ? QStringLiteral("*UArticle.APrice") : QString(),
                         g.alias);
    return sums.join(QLatin1Char(','));
}

// The filters every list has, on the line table b: the number and the date
// lead (first row), the item's code, category, name and specification and
// the line's remark close the group; the kind's own go between.
QList<LineListFilter> filters(const QString& b, const QString& dateCaption,
                              const QList<LineListFilter>& own, const QString& codeCaption) {
    // The number and remark filters are on the line side, the date filter on the header side, and
    // the item filters on the item side. The name filter searches both AName and the item's thePY
    // column.
    QList<LineListFilter> all{f("numberCheck", QStringLiteral("编        号"), In::Text,
                                {b + QStringLiteral(".theNum")}, Side::Line),
                              f("dateCheck", dateCaption, In::Dates, {QStringLiteral("myDate")})};
    all += own;
    all << f("codeCheck", codeCaption, In::Text, {QStringLiteral("UArticle.theNum")}, Side::Item)
        << f("categoryCheck", QStringLiteral("物品分类"), In::Categories, {QStringLiteral("AType")},
             Side::Item)
        << f("nameCheck", QStringLiteral("物品名称"), In::Text,
             {QStringLiteral("AName"), QStringLiteral("UArticle.thePY")}, Side::Item)
        << f("standardCheck", QStringLiteral("规格型号"), In::Text, {QStringLiteral("AStandard")},
             Side::Item)
        << f("remarkCheck", QStringLiteral("备        注"), In::Text,
             {b + QStringLiteral(".Remark")}, Side::Line);
    return all;
}

// Widths from the third column on, by the list's column names.
QList<QPair<QString, int>> widths(const QStringList& names, const QList<int>& w) {
    QList<QPair<QString, int>> out;
    // Pairs names and widths by index and stops at the shorter list, so surplus entries on either
    // side are dropped.
    for (int i = 0; i < names.size() && i < w.size(); ++i)
        out.append({names[i], w[i]});
    return out;
}

Export text(const QString& h, double w = 8) {
    // The three builders use the header for both names and differ only in the two trailing flags.
    // The width defaults to 8, and sum always uses 8.
    return {h, h, w, true, false};
}
Export plain(const QString& h, double w = 8) {
    return {h, h, w, false, false};
}
Export sum(const QString& h) {
    return {h, h, 8, false, true};
}

QString where(const QString& h, const QString& b) {
    // Example: where("USQ", "USQ_Bill") gives "Where (USQ.theDel=0) AND (USQ_Bill.theDel=0) ".
    // Both the header and its line must be undeleted.
    return QStringLiteral("Where (%1.theDel=0) AND (%2.theDel=0) ").arg(h, b);
}

// Requisition and borrowing: lines lent to a person of a department, with
// what came back.
LineListKind personKind(const QString& code, const QString& verb, bool borrow) {
    // The code must name an existing DocumentKind, because the result of byCode is dereferenced
    // without a check.
    const DocumentKind& d = *DocumentKind::byCode(code);
    const QString h = d.header;
    const QString b = d.lines();
    const QString date = verb + QStringLiteral("日期");
    const QString person = verb + QStringLiteral("人");
    const QString count = verb + QStringLiteral("数量");
    LineListKind k;
    k.code = code;
    // For borrowing, the approver column and the return-days column are inserted, each with its
    // own trailing comma. For requisition, %5 and %7 become empty and the columns stay contiguous.
    // AID, SID and ID come last and are hidden.
    k.select =
        QStringLiteral("select %1.theNum as 编号,myDate as %3,%2.DName as 部门名称,"
                       "theLYPro as %4,%5SName as 出库仓库,UArticle.theNum as 物品编码,"
                       "AType as 物品分类,AName as 物品名称,AStandard as 规格型号,"
                       "AUnit as 单位,thePrice as 单价,theCount as %6,"
                       "theCount*thePrice as 金额,GHCount as 归还数量,"
                       "theCount-GHCount as 未还数量,%1.Remark as 备注,%7"
                       "AID,%1.SID AS SID,%1.ID AS ID ")
            .arg(b, h, date, person, borrow ? QStringLiteral("thePZPro as 批准人,") : QString(),
                 count, borrow ? QStringLiteral("theGH as 归还天数,") : QString());
    // Headers first: read in the person's order (their index), each one's
    // lines then need sorting only by category and name, so the first page
    // comes without sorting ten years of lines.
    k.from = QStringLiteral("from %2%3%1 ON %1.theNum=%2.theNum INNER JOIN UArticle ON "
                            "UArticle.ID=%1.AID ")
                 .arg(b, h, Dialect::leftFirstJoin());
    // The shared rule applies: undeleted headers and undeleted lines only.
    k.where = where(h, b);
    // Rows sort by person, then by category and name, with the line ID breaking ties so that the
    // order is stable.
    k.orderBy = QStringLiteral("order by theLYPro,AType,AName,%1.ID").arg(b);
    // The four figures sum quantity, amount, returned quantity and outstanding quantity, in the
    // order of the status captions that follow the record count.
    k.figures = {figure(count, "theCount"), figure("金额", "theCount*thePrice"),
                 figure("归还数量", "GHCount"), figure("未还数量", "theCount-GHCount")};
    // Header-side filters here need only the header table, since department, person and storage
    // are all header columns.
    k.documentFrom = QStringLiteral("from ") + h;
    k.statusCaptions = {verb + QStringLiteral("记录："), count + QStringLiteral("："),
                        QStringLiteral("金额："), QStringLiteral("归还数量："),
                        QStringLiteral("未还数量：")};
    // Example: verb "领用" becomes "领  用" after two spaces are inserted at index 1, and then "领  用
    // 人", which matches the spaced captions of the other filters.
    QString personCaption = verb;
    personCaption.insert(1, QStringLiteral("  "));
    personCaption += QStringLiteral("  人");
    // The kind's own filters (department, person, then outbound warehouse) sit between the shared
    // leading and trailing filters.
    k.filters = filters(b, date,
                        {f("departmentCheck", QStringLiteral("部门名称"), In::Departments,
                           {h + QStringLiteral(".DName")}),
                         f("personCheck", personCaption, In::DeptPersons, {"theLYPro"}),
                         f("storageCheck", QStringLiteral("出库仓库"), In::Storages, {"SName"})},
                        QStringLiteral("物品编号"));
    // Requisition has 14 names and 14 widths. Borrowing has 15 of each, and appending "归还天数" makes
    // 16, so every name gets a width.
    QStringList names = {QStringLiteral("部门名称"), person};
    if (borrow)
        names << QStringLiteral("批准人");
    names << QStringList{"出库仓库", "物品编码", "物品分类", "物品名称", "规格型号", "单位",
                         "单价",     count,      "金额",     "归还数量", "未还数量", "备注"};
    QList<int> w = borrow
                       ? QList<int>{80, 80, 80, 80, 100, 100, 200, 100, 60, 60, 60, 80, 60, 60, 100}
                       : QList<int>{80, 80, 80, 100, 80, 200, 100, 60, 60, 60, 80, 60, 60, 100};
    if (borrow) {
        names << QStringLiteral("归还天数");
        w << 60;
    }
    k.widths = widths(names, w);
    k.hidden = {"AID", "SID", "ID"};
    // Borrowing lines use the status that includes overdue, which overdueCondition filters.
    // Requisition uses the return status only.
    k.status = borrow ? LineListKind::Status::ReturnAndOverdue : LineListKind::Status::Return;
    k.returnerColumn = person;
    k.returnTag = borrow ? QStringLiteral("YLB_JC") : QStringLiteral("YLB_LY");
    // The export columns follow the visible SELECT order, with the approver and return days
    // inserted only for borrowing. The four count and amount columns are summed.
    k.exportColumns = {text("编号"), text(date), plain("部门名称"), plain(person)};
    if (borrow)
        k.exportColumns << plain("批准人");
    k.exportColumns << plain("出库仓库") << text("物品编码", 10) << plain("物品分类")
                    << plain("物品名称", 20) << plain("规格型号", 10) << plain("单位")
                    << plain("单价") << sum(count) << sum("金额") << sum("归还数量")
                    << sum("未还数量") << plain("备注");
    if (borrow)
        k.exportColumns << plain("归还天数");
    return k;
}

// Purchase-in and return to supplier: lines of a supplier's documents.
LineListKind supplierKind(const QString& code, const QString& verb, const QString& personColumn,
                          const QString& storage) {
    // personColumn is the real header column, for example theCGPro, and storage is the caption of
    // the warehouse column, for example "入库仓库".
    const DocumentKind& d = *DocumentKind::byCode(code);
    const QString h = d.header;
    const QString b = d.lines();
    const QString date = verb + QStringLiteral("日期");
    const QString person = verb + QStringLiteral("人");
    LineListKind k;
    k.code = code;
    k.select = QStringLiteral("select %1.theNum as 编号,myDate as %2,%3 as %4,MName as 供应商,"
                              "SName as %5,UArticle.theNum as 物品编码,AType as 物品分类,"
                              "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,"
                              "%1.APrice as 单价,theCount as 数量,%1.APrice*theCount as 金额,"
                              "%1.Remark as 备注,AID ")
                   .arg(b, date, personColumn, person, storage);
    // The header is joined with UMerchant before its lines, which provides MName and
    // UMerchant.thePY for the supplier filter.
    k.from = QStringLiteral("from ((%1 INNER JOIN UMerchant ON %1.MID = UMerchant.ID) INNER JOIN "
                            "%2 ON %1.theNum = %2.theNum) INNER JOIN UArticle ON "
                            "%2.AID = UArticle.ID ")
                 .arg(h, b);
    k.where = where(h, b);
    // Newest line first, by line ID.
    k.orderBy = QStringLiteral("order by %1.ID Desc").arg(b);
    k.figures = {figure("数量", "theCount"), figure("金额", b + QStringLiteral(".APrice*theCount"))};
    // documentFrom joins UMerchant as well, because the supplier filter is on the header side and
    // reads MName and thePY.
    k.documentFrom =
        QStringLiteral("from %1 INNER JOIN UMerchant ON %1.MID = UMerchant.ID").arg(h);
    k.statusCaptions = {verb + QStringLiteral("记录："), verb + QStringLiteral("数量："),
                        verb + QStringLiteral("金额：")};
    QString personCaption = verb;
    personCaption.insert(1, QStringLiteral("  "));
    personCaption += QStringLiteral("  人");
    k.filters = filters(
        b, date,
        {f("personCheck", personCaption, In::AllPersons, {personColumn}),
         f("storageCheck", storage, In::Storages, {"SName"}),
         f("supplierCheck", QStringLiteral("供  应  商"), In::Text, {"MName", "UMerchant.thePY"})},
        QStringLiteral("物品编码"));
    // Twelve names and twelve widths, one for each visible column after number and date.
    k.widths = widths({person, "供应商", storage, "物品编码", "物品分类", "物品名称", "规格型号",
                       "单位", "单价", "数量", "金额", "备注"},
                      {80, 140, 80, 100, 80, 200, 100, 60, 60, 60, 80, 100});
    k.hidden = {"AID"};
    k.exportColumns = {
        text("编号"),          text(date),           plain(person),     plain("供应商", 12),
        plain(storage),        text("物品编码", 10), plain("物品分类"), plain("物品名称", 20),
        plain("规格型号", 10), plain("单位"),        plain("单价"),     sum("数量"),
        sum("金额"),           plain("备注")};
    return k;
}

// Loss-out and overflow-in: lines approved by a person, from or into a
// warehouse of the header.
LineListKind approvedKind(const QString& code, const QString& verb, const QString& storage,
                          const QString& exportStorage) {
    // storage is the list's caption for the warehouse column. exportStorage becomes the first name
    // of that one export column, while every other export column uses the same name twice.
    const DocumentKind& d = *DocumentKind::byCode(code);
    const QString h = d.header;
    const QString b = d.lines();
    const QString date = verb + QStringLiteral("日期");
    LineListKind k;
    k.code = code;
    k.select = QStringLiteral("select %1.theNum as 编号,myDate as %2,thePZPro as 批准人,"
                              "SName as %3,UArticle.theNum as 物品编码,AType as 物品分类,"
                              "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,"
                              "thePrice as 单价,theCount as 数量,theCount*thePrice as 金额,"
                              "%1.Remark as 备注,AID ")
                   .arg(b, date, storage);
    // Lines are joined to their item first and then to their header.
    k.from = QStringLiteral("from (%1 INNER JOIN UArticle ON %1.AID = UArticle.ID) INNER JOIN %2 "
                            "ON %1.theNum = %2.theNum ")
                 .arg(b, h);
    k.where = where(h, b);
    // Rows sort by approver, then by category and name, with the line ID breaking ties.
    k.orderBy = QStringLiteral("order by thePZPro,AType,AName,%1.ID").arg(b);
    k.figures = {figure("数量", "theCount"), figure("金额", "theCount*thePrice")};
    k.documentFrom = QStringLiteral("from ") + h;
    k.statusCaptions = {verb + QStringLiteral("记录："), verb + QStringLiteral("数量："),
                        QStringLiteral("金额：")};
    k.filters =
        filters(b, date,
                {f("personCheck", QStringLiteral("批  准  人"), In::AllPersons, {"thePZPro"}),
                 f("storageCheck", storage, In::Storages, {"SName"})},
                QStringLiteral("物品编码"));
    k.widths = widths({"批准人", storage, "物品编码", "物品分类", "物品名称", "规格型号", "单位",
                       "单价", "数量", "金额", "备注"},
                      {80, 80, 100, 80, 200, 100, 60, 60, 60, 80, 100});
    k.hidden = {"AID"};
    k.exportColumns = {text("编号"),          text(date),
                       plain("批准人"),       {exportStorage, storage, 8, false, false},
                       text("物品编码", 10),  plain("物品分类"),
                       plain("物品名称", 20), plain("规格型号", 10),
                       plain("单位"),         plain("单价"),
                       sum("数量"),           sum("金额"),
                       plain("备注")};
    return k;
}

// The request kind has no warehouse, so storageRestriction is off. The price and amount come from
// the item's catalogue price rather than from the line.
LineListKind requestKind() {
    LineListKind k;
    k.code = QStringLiteral("sq");
    k.select = "select USQ_Bill.theNum as 编号,myDate as 申请日期,USQ.DName as 部门名称,"
               "theSQPro as 申请人,UArticle.theNum as 物品编码,AType as 物品分类,"
               "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,UArticle.APrice as 单价,"
               "theCount as 申请数量,theCount*UArticle.APrice as 金额,theCG as 已购数量,"
               "theLY as 已领数量,theJY as 已借数量,USQ_Bill.Remark as 备注,AID ";
    k.from = "from (USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID = UArticle.ID) INNER JOIN USQ "
             "ON USQ_Bill.theNum = USQ.theNum ";
    k.where = where("USQ", "USQ_Bill");
    k.storageRestriction = false;
    k.orderBy = "order by USQ_Bill.ID desc";
    // The amount figure is itemPriced, so its total is sum(theCount*UArticle.APrice), which
    // matches the "金额" column of the SELECT.
    k.figures = {figure("申请数量", "theCount"), figure("金额", "theCount", true),
                 figure("已购数量", "theCG"), figure("已领数量", "theLY"),
                 figure("已借数量", "theJY")};
    k.documentFrom = "from USQ";
    k.statusCaptions = {"申请记录：", "申请数量：", "金额：",
                        "已购数量：", "已领数量：", "已借数量："};
    k.filters = filters("USQ_Bill", "申请日期",
                        {f("departmentCheck", "部门名称", In::Departments, {"USQ.DName"}),
                         f("personCheck", "申  请  人", In::DeptPersons, {"theSQPro"})},
                        "物品编号");
    k.widths = widths({"部门名称", "申请人", "物品编码", "物品分类", "物品名称", "规格型号", "单位",
                       "单价", "申请数量", "金额", "已购数量", "已领数量", "已借数量", "备注"},
                      {80, 80, 100, 80, 200, 100, 60, 60, 60, 80, 60, 60, 60, 100});
    k.hidden = {"AID"};
    k.exportColumns = {
        text("编号"),         text("申请日期"),  plain("部门名称"),     plain("申请人"),
        text("物品编码", 10), plain("物品分类"), plain("物品名称", 20), plain("规格型号", 10),
        plain("单位"),        plain("单价"),     sum("申请数量"),       sum("金额"),
        sum("已购数量"),      sum("已领数量"),   sum("已借数量"),       plain("备注")};
    return k;
}

// Return lines carry their own warehouse (SID). The warehouse name is therefore read from SStorage
// joined on the line, not from the header.
LineListKind returnKind() {
    LineListKind k;
    k.code = QStringLiteral("gh");
    // The price is the item's catalogue price; the warehouse is the line's.
    k.select = "select UIn_GH_Bill.theNum as 编号,myDate as 归还日期,theGHPro as 归还人,"
               "SName as 入库仓库,UArticle.theNum as 物品编码,AType as 物品分类,"
               "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,UArticle.APrice as 单价,"
               "theCount as 归还数量,theCount*UArticle.APrice as 金额,"
               "UIn_GH_Bill.Remark as 备注,AID ";
    k.from = "from ((UIn_GH_Bill INNER JOIN UIn_GH ON UIn_GH_Bill.theNum = UIn_GH.theNum) "
             "INNER JOIN SStorage ON UIn_GH_Bill.SID = SStorage.ID) "
             "INNER JOIN UArticle ON UIn_GH_Bill.AID = UArticle.ID ";
    k.where = where("UIn_GH", "UIn_GH_Bill");
    k.orderBy = "order by UIn_GH_Bill.ID Desc";
    k.figures = {figure("归还数量", "theCount"), figure("金额", "theCount", true)};
    k.documentFrom = "from UIn_GH";
    // lineFrom joins SStorage, and storageOnLines is set, because the storage filter is on the
    // line side (Side::Line) and reads SName through that join.
    k.lineFrom = "from UIn_GH_Bill INNER JOIN SStorage ON UIn_GH_Bill.SID = SStorage.ID";
    k.storageOnLines = true;
    k.statusCaptions = {"归还记录：", "归还数量：", "归还金额："};
    k.filters = filters("UIn_GH_Bill", "归还日期",
                        {f("personCheck", "归  还  人", In::AllPersons, {"theGHPro"}),
                         f("storageCheck", "入库仓库", In::Storages, {"SName"}, Side::Line)},
                        "物品编码");
    k.widths = widths({"归还人", "入库仓库", "物品编码", "物品分类", "物品名称", "规格型号", "单位",
                       "单价", "归还数量", "金额", "备注"},
                      {80, 80, 100, 80, 200, 100, 60, 60, 60, 80, 100});
    k.hidden = {"AID"};
    k.exportColumns = {text("编号"),          text("归还日期"),     plain("归还人"),
                       plain("入库仓库"),     text("物品编码", 10), plain("物品分类"),
                       plain("物品名称", 20), plain("规格型号"),    plain("单位"),
                       plain("单价"),         sum("归还数量"),      sum("金额"),
                       plain("备注")};
    return k;
}

// A transfer names two warehouses, DBName and RKName, each with its own storage filter.
// storageRestriction is off.
LineListKind transferKind() {
    LineListKind k;
    k.code = QStringLiteral("db");
    k.select = "select UDB_Bill.theNum as 编号,myDate as 调拨日期,DBName as 调拨仓库,"
               "RKName as 入库仓库,UArticle.theNum as 物品编码,AType as 物品分类,"
               "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,thePrice as 单价,"
               "theCount as 调拨数量,theCount*thePrice as 金额,UDB_Bill.Remark as 备注,AID ";
    k.from = "from (UDB_Bill INNER JOIN UArticle ON UDB_Bill.AID = UArticle.ID) INNER JOIN UDB "
             "ON UDB_Bill.theNum = UDB.theNum ";
    k.where = where("UDB", "UDB_Bill");
    k.storageRestriction = false;
    k.orderBy = "order by UDB_Bill.ID DESC";
    k.figures = {figure("调拨数量", "theCount"), figure("金额", "theCount*thePrice")};
    k.documentFrom = "from UDB";
    k.statusCaptions = {"调拨记录：", "调拨数量：", "金额："};
    k.filters = filters("UDB_Bill", "调拨日期",
                        {f("storageCheck", "调拨仓库", In::Storages, {"DBName"}),
                         f("targetCheck", "入库仓库", In::Storages, {"RKName"})},
                        "物品编号");
    k.widths = widths({"调拨仓库", "入库仓库", "物品编码", "物品分类", "物品名称", "规格型号",
                       "单位", "单价", "调拨数量", "金额", "备注"},
                      {80, 80, 100, 80, 200, 100, 60, 60, 60, 80, 100});
    k.hidden = {"AID"};
    k.exportColumns = {text("编号"),          text("调拨日期"),      plain("调拨仓库"),
                       plain("入库仓库"),     text("物品编码", 10),  plain("物品分类"),
                       plain("物品名称", 20), plain("规格型号", 10), plain("单位"),
                       plain("单价"),         sum("调拨数量"),       sum("金额"),
                       plain("备注")};
    return k;
}

QList<LineListKind> build() {
    // This order fixes the order of all(), which byWindow and byCode search first to last.
    QList<LineListKind> all{requestKind(),
                            supplierKind("cg", "采购", "theCGPro", "入库仓库"),
                            supplierKind("th", "退货", "theTHPro", "出库仓库"),
                            personKind("ly", "领用", false),
                            personKind("jy", "借用", true),
                            returnKind(),
                            transferKind(),
                            approvedKind("bs", "报损", "出库仓库", "出库名称"),
                            approvedKind("by", "报溢", "入库仓库", "入库名称")};
    for (LineListKind& k : all) {
        // Every code must exist in DocumentKind. totals, windowClass, the captions and a missing
        // lineFrom are filled from the figures and the DocumentKind.
        const DocumentKind& d = *DocumentKind::byCode(k.code);
        k.totals = totalsOf(k.figures);
        if (k.lineFrom.isEmpty())
            k.lineFrom = QStringLiteral("from ") + d.lines();
        k.windowClass = d.lineListWindow;
        k.groupCaption = d.lineListCaption;
        k.exportTitle = d.lineListCaption;
        // The overflow-in list's window is captioned shorter than its group.
        k.caption =
            k.code == QLatin1String("by") ? QStringLiteral("报溢一览表") : d.lineListCaption;
    }
    return all;
}
} // namespace

const DocumentKind& LineListKind::kind() const {
    return *DocumentKind::byCode(code);
}

const QList<LineListKind>& LineListKind::all() {
    // The statements carry the engine's join: one set per engine the
    // process has connected to (a map keeps earlier sets where they are).
    static std::map<Dialect::Engine, QList<LineListKind>> kinds;
    // std::map nodes never move, so the references returned here and the pointers returned by
    // byWindow and byCode stay valid after a set for another engine is added. Each set is built on
    // the first call made under its engine.
    auto it = kinds.find(Dialect::engine());
    if (it == kinds.end())
        it = kinds.emplace(Dialect::engine(), build()).first;
    return it->second;
}

const LineListKind* LineListKind::byWindow(const QString& windowClass) {
    // Returns the first kind whose window class matches, or nullptr when none does.
    for (const LineListKind& k : all())
        if (k.windowClass == windowClass)
            return &k;
    return nullptr;
}

const LineListKind* LineListKind::byCode(const QString& code) {
    // Returns the first kind with that code, or nullptr when none does.
    for (const LineListKind& k : all())
        if (k.code == code)
            return &k;
    return nullptr;
}

SqlCondition LineListKind::overdueCondition() {
    // The login's work date is the reference day, and the clock's date in yyyy-MM-dd form is used
    // when the work date is empty.
    QString today = LoginContext::current().WorkDate;
    if (today.isEmpty())
        today = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    SqlCondition c;
    // The condition starts with AND so that it can follow an existing WHERE. It keeps lines whose
    // days since myDate exceed their allowed days (theGH) and whose returned count (GHCount)
    // differs from their count. The reference day is bound to the "?".
    c.add(QStringLiteral("AND (%1 > theGH) AND (theCount<>GHCount) ")
              .arg(Dialect::daysBetween(QStringLiteral("myDate"), QStringLiteral("?"))),
          {today});
    return c;
}
