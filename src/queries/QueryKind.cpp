/*
 * Builds, once, the table of the nine document query kinds: for each, the header list's SELECT and
 * FROM texts and widths, the line statement bound to a document number, the filters, which line
 * fields may be edited, the messages and the export layout. Helpers make the repeated filters and
 * columns, supplierKind covers purchase-in and return-out, and a loop covers loss-out and
 * overflow-in. A last pass takes the window class, caption and menu entries from DocumentKind, so
 * each code must be set first. all() caches the list; byWindow and byCode search it.
 */
#include "queries/QueryKind.h"

#include "data/DocumentKind.h"

namespace {
using In = QueryFilter::Input;

// Captions are read as UTF-8 because they hold Chinese text, column names as Latin-1; each filter
// made here tests a single column.
QueryFilter text(const char* caption, const char* column) {
    return {QString::fromUtf8(caption), In::Text, {QString::fromLatin1(column)}};
}
QueryFilter pick(const char* caption, In input, const char* column) {
    return {QString::fromUtf8(caption), input, {QString::fromLatin1(column)}};
}
// The spaces inside captions are kept as written, as part of the label text.
QueryFilter number() {
    return text("编        号", "theNum");
}
QueryFilter dates(const char* caption) {
    return pick(caption, In::Dates, "myDate");
}
QueryFilter handler() {
    return pick("经  办  人", In::AllPersons, "theBGPro");
}
QueryFilter maker() {
    return pick("制  单  人", In::Users, "theUser");
}
// Defaults to the unqualified Remark column; supplierKind writes its own remark filter with the
// header-qualified name because its FROM also joins UMerchant.
QueryFilter remark(const char* column = "Remark") {
    return text("备        注", column);
}

// The fourth SheetColumn field is always false from this helper; the bs/by loop writes the same
// struct out because its captions are already QString.
SheetColumn col(const char* header, double width, bool text = false) {
    return SheetColumn{QString::fromUtf8(header), width, text, false};
}

// The line columns and widths shared by the kinds with a price.
const ColumnWidths lineWidthsWithPrice = {{"编号", 86},      {"物品编码", 100}, {"物品分类", 100},
                                          {"物品名称", 200}, {"规格型号", 100}, {"单价", 60},
                                          {"数量", 60},      {"金额", 80},      {"备注", 100}};

// Purchase-in and return-out differ only in names.
QueryKind supplierKind(const char* code, const char* header, const char* dateCaption,
                       const char* dateTitle, const char* personCaption, const char* personColumn,
                       const char* personTitle, const char* storageCaption,
                       const char* storageTitle) {
    // h is the header table and b its line table, e.g. UIn_CG and UIn_CG_Bill.
    const QString h = QString::fromLatin1(header);
    const QString b = h + QStringLiteral("_Bill");
    QueryKind k;
    k.code = QString::fromLatin1(code);
    // %5 qualifies Remark with the header table; for purchase-in, "%2 as %3" becomes "theCGPro as
    // 采购人" and %4 becomes 入库仓库.
    k.headerSelect = QStringLiteral("Select theNum as 编号, myDate as %1, MName as 供应商, "
                                    "%2 as %3, theBGPro as 经办人, SName as %4, "
                                    "theUser as 制单人,%5.Remark as 备注 ")
                         .arg(QString::fromUtf8(dateTitle), QString::fromLatin1(personColumn),
                              QString::fromUtf8(personTitle), QString::fromUtf8(storageTitle), h);
    // An INNER JOIN, so a header whose MID matches no merchant row does not appear in the list.
    k.headerFrom = QStringLiteral("FROM %1 INNER JOIN UMerchant ON %1.MID = UMerchant.ID ").arg(h);
    k.headerWidths = {{"编号", 86}, {"供应商", 200}, {"备注", 150}};
    // The quantity appears twice, as 数量 for display and as a raw theCount hidden with AID, SID and
    // ID, beside a computed 金额.
    k.lineSql = QStringLiteral(
                    "select %1.theNum as 编号,UArticle.theNum as 物品编码,AType as 物品分类,"
                    "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,%1.APrice as 单价,"
                    "theCount as 数量,(%1.APrice*theCount) as 金额,%1.Remark as 备注,"
                    "AID,theCount,SID,%1.ID AS ID from %1 INNER JOIN UArticle ON %1.AID=UArticle.ID"
                    " Where %1.theNum=? AND (theDel=0)")
                    .arg(b);
    k.lineWidths = lineWidthsWithPrice;
    k.lineHidden = {"AID", "theCount", "SID", "ID"};
    k.periodTotals = true;
    // The supplier filter tests two columns, MName and thePY; the person filter uses the kind's
    // own person column.
    k.filters = {number(),
                 dates(dateCaption),
                 {QStringLiteral("供  应  商"), In::Text, {"MName", "thePY"}},
                 pick(personCaption, In::AllPersons, personColumn),
                 handler(),
                 pick(storageCaption, In::Storages, "SName"),
                 maker(),
                 {QStringLiteral("备        注"), In::Text, {h + QStringLiteral(".Remark")}}};
    // Supplier lines allow editing quantity, price and remark; only these two kinds set
    // priceCaption.
    k.editCount = k.editPrice = k.editRemark = true;
    // Eight export columns; only the number and the date are marked as text.
    k.exportColumns = {col("编号", 10, true), col(dateTitle, 10, true), col("供应商", 20),
                       col(personTitle, 10),  col("经办人", 10),        col(storageTitle, 10),
                       col("制单人", 10),     col("备注", 30)};
    k.landscape = true;
    return k;
}

// The line statement of the kinds whose lines join their warehouse.
QString storageLines(const QString& bill, const QString& extra) {
    // Inner joins to SStorage and UArticle, so a line whose warehouse or item row is missing is
    // not listed.
    return QStringLiteral(
               "select %1.theNum as 编号,UArticle.theNum as 物品编码,AType as 物品分类,"
               "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,thePrice as 单价,"
               "theCount as 数量,thePrice*theCount as 金额,%2%1.Remark as 备注,AID,SID,%1.ID AS ID "
               "from SStorage INNER JOIN (UArticle INNER JOIN %1 ON UArticle.ID = %1.AID) ON "
               "SStorage.ID = %1.SID Where %1.theNum=? AND (theDel=0)")
        .arg(bill, extra);
}

// Kinds are appended in the order all() returns them; fields not set keep QueryKind's defaults.
QList<QueryKind> build() {
    QList<QueryKind> all;

    QueryKind sq;
    sq.code = "sq";
    sq.headerSelect = "Select theNum as 编号,myDate as 申请日期,DName as 部门名称,"
                      "theSQPro as 申请人,theBGPro as 经办人,theUser as 制单人,Remark as 备注 ";
    sq.headerFrom = "from USQ ";
    // Request, return-in and transfer switch off the storage restriction; none of their header
    // selects has an SName column (transfer names two warehouses, DBName and RKName).
    sq.storageRestriction = false;
    sq.headerWidths = {{"编号", 86}, {"备注", 300}};
    // Besides price and amount, each request line shows how much was already bought, taken and
    // borrowed (theCG, theLY, theJY).
    sq.lineSql =
        "select USQ_Bill.theNum as 编号,UArticle.theNum as 物品编码,AType as 物品分类,"
        "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,USQ_Bill.APrice as 单价,"
        "theCount as 数量,(USQ_Bill.APrice*theCount) as 金额,theCG as 已购数量, "
        "theLY as 已领数量, theJY as 已借数量,USQ_Bill.Remark as 备注,AID,USQ_Bill.ID AS ID "
        "from USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID=UArticle.ID"
        " Where USQ_Bill.theNum=? AND (USQ_Bill.theDel=0)";
    // Twelve widths, the three progress columns at 60 each.
    sq.lineWidths = {{"编号", 86},      {"物品编码", 100}, {"物品分类", 100}, {"物品名称", 200},
                     {"规格型号", 100}, {"单价", 60},      {"数量", 60},      {"金额", 80},
                     {"已购数量", 60},  {"已领数量", 60},  {"已借数量", 60},  {"备注", 100}};
    sq.lineHidden = {"AID", "ID"};
    sq.filters = {number(),
                  dates("申请日期"),
                  pick("部门名称", In::Departments, "DName"),
                  pick("申  请  人", In::DeptPersons, "theSQPro"),
                  handler(),
                  maker(),
                  remark()};
    sq.editCount = sq.editRemark = true;
    // Only request sets printsEmpty.
    sq.printsEmpty = true;
    sq.numberNotice = "当前选中物品申请单编号为 ";
    sq.hasLinesMessage = "当前选中物品申请单 有明细信息，不能删除！";
    sq.remarkCaption = "申请明细备注";
    // Only request and transfer set refreshHeaderAfterLineDelete.
    sq.refreshHeaderAfterLineDelete = true;
    sq.exportTitle = "申请表";
    sq.exportColumns = {col("编号", 10, true), col("申请日期", 10, true), col("部门名称", 10),
                        col("申请人", 10),     col("经办人", 10),         col("制单人", 10),
                        col("备注", 10)};
    all << sq;

    QueryKind cg = supplierKind("cg", "UIn_CG", "采购日期", "采购日期", "采  购  人", "theCGPro",
                                "采购人", "入库仓库", "入库仓库");
    cg.numberNotice = "当前选中采购入库单编号为 ";
    cg.hasLinesMessage = "当前选中采购入库单 有明细信息，不能删除！";
    cg.priceCaption = "采购明细单价";
    cg.remarkCaption = "采购明细备注";
    cg.exportTitle = "采购表";
    all << cg;

    QueryKind th = supplierKind("th", "UOut_TH", "退货日期", "退货日期", "退  货  人", "theTHPro",
                                "退货人", "出库仓库", "出库仓库");
    // Return-out turns autoTick off; every other kind keeps the default.
    th.autoTick = false;
    th.numberNotice = "当前选中退货出库单编号为 ";
    th.hasLinesMessage = "当前选中退货出库单 有明细信息，不能删除！";
    th.priceCaption = "退货明细单价";
    th.remarkCaption = "退货明细备注";
    th.exportTitle = "退货表";
    all << th;

    QueryKind ly;
    ly.code = "ly";
    ly.headerSelect = "Select theNum as 编号,myDate as 领用日期,DName as 部门名称,"
                      "theLYPro as 领用人,theBGPro as 经办人,SName as 出库仓库, "
                      "theUser as 制单人,Remark as 备注 ";
    ly.headerFrom = " from UOut_LY ";
    ly.headerWidths = {{"编号", 86}, {"备注", 220}};
    // The extra text sits right before %1.Remark, so it must end with a comma, as "GHCount as
    // 归还数量," does; an empty extra, as for loss-out and overflow-in, leaves the list unchanged.
    ly.lineSql = storageLines("UOut_LY_Bill", "GHCount as 归还数量,");
    ly.lineWidths = lineWidthsWithPrice;
    // Ten widths now, the return count appended after 备注.
    ly.lineWidths << qMakePair(QStringLiteral("归还数量"), 60);
    ly.lineHidden = {"AID", "SID", "ID"};
    ly.filters = {number(),
                  dates("领用日期"),
                  pick("部门名称", In::Departments, "DName"),
                  pick("领  用 人", In::DeptPersons, "theLYPro"),
                  handler(),
                  pick("出库仓库", In::Storages, "SName"),
                  maker(),
                  remark()};
    ly.editCount = ly.editRemark = true;
    ly.numberNotice = "当前选中领用出库单编号为 ";
    ly.hasLinesMessage = "当前选中领用出库单 有明细信息，不能删除！";
    ly.remarkCaption = "领用明细备注";
    ly.exportTitle = "领用表";
    ly.exportColumns = {col("编号", 10, true), col("领用日期", 10, true), col("部门名称", 10),
                        col("领用人", 10),     col("经办人", 10),         col("制单人", 10),
                        col("备注", 10)};
    all << ly;

    QueryKind jy;
    jy.code = "jy";
    jy.headerSelect = "Select theNum as 编号, myDate as 借用日期, DName as 部门名称, "
                      "theLYPro as 借用人, thePZPro as 审批人, theBGPro as 经办人, "
                      "SName as 出库仓库, theUser as 制单人, Remark as 备注 ";
    jy.headerFrom = " from UOut_JC ";
    jy.headerWidths = {{"编号", 86}, {"备注", 100}};
    // Unlike storageLines, this also inner-joins the header UOut_JC, so lines whose header row is
    // missing drop out, and it adds theGH as 归还天数.
    jy.lineSql = "select UOut_JC_Bill.theNum as 编号,UArticle.theNum as 物品编码,"
                 "AType as 物品分类,AName as 物品名称,AStandard as 规格型号,AUnit as 单位,"
                 "thePrice as 单价,theCount as 数量,thePrice*theCount as 金额,"
                 "GHCount as 归还数量,UOut_JC_Bill.Remark as 备注,theGH as 归还天数,"
                 "AID,UOut_JC_Bill.SID AS SID,UOut_JC_Bill.ID AS ID from UOut_JC INNER JOIN "
                 "(UArticle INNER JOIN "
                 "(SStorage INNER JOIN UOut_JC_Bill ON SStorage.ID = UOut_JC_Bill.SID) ON "
                 "UArticle.ID = UOut_JC_Bill.AID) ON UOut_JC.theNum = UOut_JC_Bill.theNum"
                 " Where UOut_JC_Bill.theNum=? AND (UOut_JC_Bill.theDel=0)";
    // Eleven widths: the requisition's ten plus 归还天数.
    jy.lineWidths = ly.lineWidths;
    jy.lineWidths << qMakePair(QStringLiteral("归还天数"), 60);
    jy.lineHidden = {"AID", "SID", "ID"};
    jy.filters = {number(),
                  dates("借用日期"),
                  pick("部门名称", In::Departments, "DName"),
                  pick("借  用 人", In::DeptPersons, "theLYPro"),
                  pick("审  批  人", In::AllPersons, "thePZPro"),
                  handler(),
                  pick("出库仓库", In::Storages, "SName"),
                  maker(),
                  remark()};
    // Only borrowing sets addDays.
    jy.editCount = jy.editRemark = jy.addDays = true;
    jy.numberNotice = "当前选中借出出库单编号为 ";
    jy.hasLinesMessage = "当前选中借用出库单 有明细信息，不能删除！";
    jy.remarkCaption = "借用明细备注";
    jy.exportTitle = "借用表";
    jy.exportColumns = {
        col("编号", 10, true), col("借用日期", 10, true), col("部门名称", 10), col("借用人", 10),
        col("审批人", 10),     col("经办人", 10),         col("制单人", 10),   col("备注", 40)};
    jy.landscape = true;
    all << jy;

    QueryKind gh;
    gh.code = "gh";
    gh.headerSelect = "Select theNum as 编号,myDate as 归还日期,theGHPro as 归还人,"
                      "theBGPro as 经办人,theUser as 制单人,Remark as 备注 ";
    gh.headerFrom = "from UIn_GH ";
    gh.storageRestriction = false;
    gh.headerWidths = {{"编号", 86}, {"备注", 300}};
    gh.lineSql = "select UIn_GH_Bill.theNum as 编号,UArticle.theNum as 物品编码,"
                 "AType as 物品分类,AName as 物品名称,AStandard as 规格型号,"
                 "AUnit as 单位,theCount as 数量,UIn_GH_Bill.Remark as 备注,"
                 "AID,SID,UIn_GH_Bill.ID AS ID,JYID,JYT from SStorage INNER JOIN (UArticle INNER "
                 "JOIN UIn_GH_Bill ON UArticle.ID = UIn_GH_Bill.AID) ON "
                 "SStorage.ID = UIn_GH_Bill.SID Where UIn_GH_Bill.theNum=? "
                 "AND (UIn_GH_Bill.theDel=0)";
    gh.lineWidths = {{"编号", 86},      {"物品编码", 100}, {"物品分类", 100}, {"物品名称", 200},
                     {"规格型号", 100}, {"数量", 60},      {"备注", 220}};
    // JYID and JYT are selected for each return line but listed as hidden.
    gh.lineHidden = {"AID", "SID", "ID", "JYID", "JYT"};
    gh.filters = {number(),  dates("归还日期"), pick("归  还  人", In::AllPersons, "theGHPro"),
                  handler(), maker(),           remark()};
    gh.numberNotice = "当前选中归还单编号为 ";
    gh.hasLinesMessage = "当前选中归还单 有明细信息，不能删除！";
    gh.exportTitle = "归还表";
    gh.exportColumns = {col("编号", 10, true), col("归还日期", 10, true), col("归还人", 10),
                        col("经办人", 10),     col("制单人", 10),         col("备注", 20)};
    all << gh;

    QueryKind db;
    db.code = "db";
    db.headerSelect = "Select theNum as 编号,myDate as 调拨日期,DBName as 调拨仓库,"
                      "RKName as 入库仓库,theBGPro as 经办人,theUser as 制单人,Remark as 备注 ";
    db.headerFrom = "from UDB ";
    db.storageRestriction = false;
    db.headerWidths = {{"编号", 86}};
    // Transfer lines have no SStorage join; the two warehouse IDs, DBID and RKID, come along
    // hidden.
    db.lineSql = "select UDB_Bill.theNum as 编号,UArticle.theNum as 物品编码,AType as 物品分类,"
                 "AName as 物品名称,AStandard as 规格型号,AUnit as 单位,thePrice as 单价,"
                 "theCount as 数量,(thePrice*theCount) as 金额,UDB_Bill.Remark as 备注,"
                 "AID,UDB_Bill.ID AS ID,DBID,RKID from UDB_Bill INNER JOIN UArticle ON "
                 "UDB_Bill.AID=UArticle.ID Where UDB_Bill.theNum=? AND (UDB_Bill.theDel=0)";
    db.lineWidths = {{"物品名称", 180}, {"单价", 60}, {"数量", 60}, {"金额", 80}, {"备注", 90}};
    db.lineHidden = {"AID", "ID", "DBID", "RKID"};
    db.filters = {number(),
                  dates("调拨日期"),
                  pick("调拨仓库", In::Storages, "DBName"),
                  pick("入库仓库", In::Storages, "RKName"),
                  handler(),
                  maker(),
                  remark()};
    db.hasLinesMessage = "当前选中物品调拨单 有明细信息，不能删除！";
    db.refreshHeaderAfterLineDelete = true;
    db.exportTitle = "调拨表";
    db.exportColumns = {col("编号", 10, true), col("调拨日期", 10, true), col("调拨仓库", 10),
                        col("入库仓库", 10),   col("经办人", 10),         col("制单人", 10),
                        col("备注", 10)};
    all << db;

    // One pass per code: bs builds loss-out on UOut_BS with an out-warehouse, by builds
    // overflow-in on UIn_BY with an in-warehouse; everything else is shared.
    for (const char* code : {"bs", "by"}) {
        const bool loss = QLatin1String(code) == QLatin1String("bs");
        const QString h = loss ? QStringLiteral("UOut_BS") : QStringLiteral("UIn_BY");
        const QString date = loss ? QStringLiteral("报损日期") : QStringLiteral("报溢日期");
        const QString storage = loss ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库");
        QueryKind k;
        k.code = QString::fromLatin1(code);
        k.headerSelect = QStringLiteral("Select theNum as 编号, myDate as %1, SName as %2,"
                                        "thePZPro as 审批人, theBGPro as 经办人, "
                                        "theUser as 制单人, Remark as 备注 ")
                             .arg(date, storage);
        k.headerFrom = QStringLiteral(" from %1 ").arg(h);
        k.headerWidths = {{"编号", 86}, {"备注", 300}};
        k.lineSql = storageLines(h + QStringLiteral("_Bill"), QString());
        k.lineWidths = lineWidthsWithPrice;
        // lineWidths is this kind's own copy, so setting its last entry, 备注, to 90 touches only
        // overflow-in.
        if (!loss)
            k.lineWidths.last().second = 90;
        k.lineHidden = {"AID", "SID", "ID"};
        // The date and storage filters are written out because their captions are already QString,
        // not the const char* the helpers take.
        k.filters = {number(),
                     {date, In::Dates, {"myDate"}},
                     {storage, In::Storages, {"SName"}},
                     pick("审  批  人", In::AllPersons, "thePZPro"),
                     handler(),
                     maker(),
                     remark()};
        k.numberNotice = loss ? QStringLiteral("当前选中报损单编号为 ")
                              : QStringLiteral("当前选中报溢单编号为 ");
        k.hasLinesMessage = loss ? QStringLiteral("当前选中报损单 有明细信息，不能删除！")
                                 : QStringLiteral("当前选中报溢单 有明细信息，不能删除！");
        k.exportTitle = loss ? QStringLiteral("报损表") : QStringLiteral("报溢表");
        // The same seven export columns as the other kinds, with the number and date marked as
        // text.
        k.exportColumns = {{QStringLiteral("编号"), 10, true, false},
                           {date, 10, true, false},
                           {storage, 10, false, false},
                           col("审批人", 10),
                           col("经办人", 10),
                           col("制单人", 10),
                           col("备注", 10)};
        all << k;
    }

    // Names, captions and menu texts from the kind itself.
    for (QueryKind& k : all) {
        const DocumentKind& d = k.kind();
        k.windowClass = d.queryWindow;
        // Return-in is the one kind whose caption is fixed here instead of taken from
        // queryCaption.
        k.caption =
            k.code == QLatin1String("gh") ? QStringLiteral("归还入库单查询") : d.queryCaption;
        // The & before P and D marks the menu mnemonic in Qt text, e.g. 打印 + caption + " &P".
        k.printEntry = QStringLiteral("打印%1 &P").arg(d.caption);
        k.deleteEntry = QStringLiteral("删除%1 &D").arg(d.caption);
    }
    return all;
}
} // namespace

// Dereferences the DocumentKind lookup without a check, so code must be one it knows.
const DocumentKind& QueryKind::kind() const {
    return *DocumentKind::byCode(code);
}

const QList<QueryKind>& QueryKind::all() {
    // A function-local static: build() runs once on the first call, and the returned reference and
    // the pointers from byWindow and byCode stay valid afterwards.
    static const QList<QueryKind> kinds = build();
    return kinds;
}

// Linear scan; the first match wins, and nullptr comes back when no kind has that window class.
const QueryKind* QueryKind::byWindow(const QString& windowClass) {
    for (const QueryKind& k : all())
        if (k.windowClass == windowClass)
            return &k;
    return nullptr;
}

// The same scan keyed by code.
const QueryKind* QueryKind::byCode(const QString& code) {
    for (const QueryKind& k : all())
        if (k.code == code)
            return &k;
    return nullptr;
}
