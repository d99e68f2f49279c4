/*
 * Describes, for each of the nine document kinds, how its printed form is laid out and what it
 * reads: the header and undeleted-line statements, the page header and footer fields, and the
 * ruled columns, with positions in mm. Small helpers build fields and columns so every form spans
 * the same 0–190 mm width, and supplierForm and stockCountForm cover the two pairs of kinds that
 * differ only in wording. all() builds the list once on first use; find() and kind() look through
 * it and through DocumentKind.
 */
#include "queries/PrintFormKind.h"

#include "data/DocumentKind.h"

namespace {

// Appended to a signer's title, so the printed text reads the title followed by this label and the
// blank to sign on.
const QString signLine = QStringLiteral("签字：_____________________");

PrintField at(double row, double left, double width, const QString& text,
              HAlign align = HAlign::Left) {
    return PrintField{row, left, width, text, align};
}

// The document number sits right-aligned from 155 to 190 mm, the same right edge every column
// table ends at (170 + 20 on priced forms, 155 + 35 on return-in).
PrintField numberAt(double row) {
    return at(row, 155, 35, QStringLiteral("编号：[header.theNum]"), HAlign::Right);
}

PrintField signature(double row, double left, double width, const QString& who) {
    return at(row, left, width, who + signLine);
}

// Remark from 0 to 135 mm and print time from 135 to 190 mm on one row; the bracketed names are
// value expressions the form builder fills from the header row.
QList<PrintField> remarkAndTime(double row) {
    return {at(row, 0, 135, QStringLiteral("备注：[header.Remark]")),
            at(row, 135, 55, QStringLiteral("打印时间：[PrintTime]"))};
}

PrintColumn column(const QString& title, double left, double width, const QString& field,
                   HAlign align, NumberFormat format = NumberFormat::General, bool total = false) {
    return {title, left, width, field, align, format, total};
}

// The first five columns, the same on every form.
QList<PrintColumn> itemColumns() {
    // Together these take 0 to 115 mm; each form's own columns start at 115.
    return {column(QStringLiteral("序号"), 0, 10, QStringLiteral("myID"), HAlign::Centre),
            column(QStringLiteral("物品编码"), 10, 25, QStringLiteral("ANum"), HAlign::Centre),
            column(QStringLiteral("物品名称"), 35, 50, QStringLiteral("AName"), HAlign::Left),
            column(QStringLiteral("规格型号"), 85, 20, QStringLiteral("AStandard"), HAlign::Left),
            column(QStringLiteral("单位"), 105, 10, QStringLiteral("AUnit"), HAlign::Centre)};
}

// The line table of every kind but the return-in: price is the line
// source's price column.
QList<PrintColumn> pricedColumns(const QString& price) {
    // Price 115–135, quantity 135–150, amount 150–170, remark 170–190; quantity and amount are
    // added up in the total row, and price and amount use the money format.
    return itemColumns() +
           QList<PrintColumn>{
               column(QStringLiteral("单价"), 115, 20, price, HAlign::Right, NumberFormat::Money),
               column(QStringLiteral("数量"), 135, 15, QStringLiteral("theCount"), HAlign::Right,
                      NumberFormat::General, true),
               column(QStringLiteral("金额"), 150, 20, QStringLiteral("theSum"), HAlign::Right,
                      NumberFormat::Money, true),
               column(QStringLiteral("备注"), 170, 20, QStringLiteral("Remark"), HAlign::Left)};
}

// Returned items carry no price; each line names the warehouse it goes back to.
QList<PrintColumn> returnInColumns() {
    // Quantity 115–130, warehouse 130–155, remark 155–190; only the quantity is totalled.
    return itemColumns() +
           QList<PrintColumn>{
               column(QStringLiteral("数量"), 115, 15, QStringLiteral("theCount"), HAlign::Right,
                      NumberFormat::General, true),
               column(QStringLiteral("入库仓库"), 130, 25, QStringLiteral("SName"), HAlign::Left),
               column(QStringLiteral("备注"), 155, 35, QStringLiteral("Remark"), HAlign::Left)};
}

// Row 0 is a placeholder: remarkTimeSign sets the real row on each signature it receives.
PrintField sign(double left, double width, const QString& who) {
    return signature(0, left, width, who);
}

// The footer most kinds share: the header remark and the print time, then
// the signature lines at signRow.
QList<PrintField> remarkTimeSign(double signRow, QList<PrintField> signatures) {
    // The remark and time go on row 5, so with the usual signRow of 13 the signatures sit 8 mm
    // lower.
    QList<PrintField> out = remarkAndTime(5);
    // signatures is taken by value, so setting row here changes only this copy before each field
    // is appended.
    for (PrintField& f : signatures) {
        f.row = signRow;
        out << f;
    }
    return out;
}

// The ? is the document number; the header table is inserted as text.
QString selectHeader(const QString& table) {
    return QStringLiteral("SELECT * FROM %1 WHERE theNum = ?").arg(table);
}

// Items, suppliers and warehouses may be deleted while documents still name
// them, so the line statements join them loosely: every line and the total
// stay on the form.

// Request and transfer lines: the item and the line's price column.
QString itemLines(const QString& table, const QString& price) {
    // %2 is the price column (APrice or thePrice), printed under 单价; no amount is selected, which
    // is why request and transfer set amountPrice. A deleted item leaves AName and ANum null
    // instead of dropping the line.
    return QStringLiteral("SELECT UArticle.AType, UArticle.AName, UArticle.AStandard, "
                          "UArticle.AUnit, %1_Bill.%2, %1_Bill.theCount, %1_Bill.Remark, "
                          "%1_Bill.myID, UArticle.theNum AS ANum FROM %1_Bill "
                          "LEFT JOIN UArticle ON %1_Bill.AID = UArticle.ID "
                          "WHERE %1_Bill.theNum = ? AND %1_Bill.theDel = 0 ORDER BY %1_Bill.myID")
        .arg(table, price);
}

// Purchase-in and return-out: the supplier and the warehouse from the header.
QString supplierHeader(const QString& table, const QString& person) {
    // COALESCE prints the warehouse's current name and falls back to the name stored on the header
    // when SID matches no warehouse; %2 is the kind's own person column.
    return QStringLiteral("SELECT %1.ID, %1.theNum, %1.%2, %1.theBGPro, UMerchant.MName, "
                          "COALESCE(SStorage.SName, %1.SName) AS SName, %1.theUser, %1.myDate, "
                          "%1.Remark, %1.theDel, %1.theDate FROM %1 "
                          "LEFT JOIN UMerchant ON UMerchant.ID = %1.MID "
                          "LEFT JOIN SStorage ON SStorage.ID = %1.SID WHERE %1.theNum = ?")
        .arg(table, person);
}

QString supplierLines(const QString& table) {
    // The amount is computed here as APrice * theCount into theSum, so supplierForm leaves
    // amountPrice empty.
    return QStringLiteral("SELECT %1_Bill.ID, %1_Bill.theNum, UArticle.AName, "
                          "UArticle.AStandard, UArticle.AUnit, %1_Bill.APrice, "
                          "%1_Bill.theCount, %1_Bill.theDel, %1_Bill.AID, %1_Bill.SID, "
                          "%1_Bill.Remark, %1_Bill.APrice * %1_Bill.theCount AS theSum, "
                          "%1_Bill.myID, UArticle.theNum AS ANum FROM %1_Bill "
                          "LEFT JOIN UArticle ON %1_Bill.AID = UArticle.ID "
                          "WHERE %1_Bill.theNum = ? AND %1_Bill.theDel = 0 ORDER BY %1_Bill.myID")
        .arg(table);
}

// Lines that name their warehouse and price with thePrice.  Requisitions and
// borrowings print no lines once their header is deleted.
enum class Header { Any, Valid };
QString warehouseLines(const QString& table, Header header) {
    // With Header::Valid, %2 inner-joins the header by number and %3 adds the header's theDel = 0,
    // so lines of a deleted or missing header are left out; with Header::Any both are empty and
    // the text reads FROM X_Bill LEFT JOIN. The inner strings take their own .arg(table) because
    // the multi-argument arg substitutes in one pass and does not expand %1 inside a replacement.
    const bool valid = header == Header::Valid;
    return QStringLiteral("SELECT %1_Bill.*, UArticle.AName, UArticle.AStandard, UArticle.AUnit, "
                          "SStorage.SName, %1_Bill.thePrice AS APrice, "
                          "%1_Bill.thePrice * %1_Bill.theCount AS theSum, "
                          "UArticle.theNum AS ANum FROM %1_Bill %2"
                          "LEFT JOIN UArticle ON UArticle.ID = %1_Bill.AID "
                          "LEFT JOIN SStorage ON SStorage.ID = %1_Bill.SID "
                          "WHERE %1_Bill.theNum = ? %3AND %1_Bill.theDel = 0 "
                          "ORDER BY %1_Bill.myID")
        .arg(table,
             valid ? QStringLiteral("INNER JOIN %1 ON %1.theNum = %1_Bill.theNum ").arg(table)
                   : QString(),
             valid ? QStringLiteral("AND %1.theDel = 0 ").arg(table) : QString());
}

// No price or amount is selected, matching returnInColumns; the warehouse name comes only from
// SStorage.
QString returnInLines() {
    return QStringLiteral(
        "SELECT UIn_GH_Bill.*, UArticle.AName, UArticle.AStandard, UArticle.AUnit, "
        "SStorage.SName, UArticle.theNum AS ANum FROM UIn_GH_Bill "
        "LEFT JOIN UArticle ON UArticle.ID = UIn_GH_Bill.AID "
        "LEFT JOIN SStorage ON SStorage.ID = UIn_GH_Bill.SID "
        "WHERE UIn_GH_Bill.theNum = ? AND UIn_GH_Bill.theDel = 0 ORDER BY UIn_GH_Bill.myID");
}

// Purchase-in and return-out share one layout with their own words.
PrintFormKind supplierForm(const QString& table, const QString& person, const QString& dateLabel,
                           const QString& personLabel, const QString& storeLabel) {
    // Four fields share row 5 across 0–45, 45–90, 90–135 and 135–190 mm; remark and time follow at
    // row 10 and the two signatures at 18, which is why this footer is 23 mm high instead of 18.
    QList<PrintField> footer = {
        at(5, 0, 45, dateLabel + QStringLiteral("[header.myDate]")),
        at(5, 45, 45, personLabel + QStringLiteral("：[header.%1]").arg(person)),
        at(5, 90, 45, QStringLiteral("经办人：[header.theBGPro]")),
        at(5, 135, 55, storeLabel + QStringLiteral("[header.SName]")),
    };
    footer += remarkAndTime(10);
    footer += {signature(18, 0, 60, personLabel), signature(18, 64, 60, QStringLiteral("经办人"))};
    // The supplier name spans 0–150 mm beside the number at 155–190, both on row 10, below a title
    // at 2 and above the column titles at 15.
    return {table,
            supplierHeader(table, person),
            supplierLines(table),
            QString(),
            2,
            15,
            23,
            {at(10, 0, 150, QStringLiteral("商家名称：[header.MName]")), numberAt(10)},
            footer,
            pricedColumns(QStringLiteral("APrice"))};
}

// Loss-out and overflow-in: one warehouse and an approver.
PrintFormKind stockCountForm(const QString& table, const QString& dateLabel,
                             const QString& storeLabel) {
    // Lines use Header::Any, so a document's lines print whatever its header's theDel; the header
    // statement is a plain SELECT * by number.
    return {table,
            selectHeader(table),
            warehouseLines(table, Header::Any),
            QString(),
            2,
            20,
            18,
            {at(10, 0, 55, dateLabel + QStringLiteral("[header.myDate]")),
             at(15, 0, 55, storeLabel + QStringLiteral("[header.SName]")),
             at(15, 55, 50, QStringLiteral("审批人：[header.thePZPro]")),
             at(15, 105, 50, QStringLiteral("经办人：[header.theBGPro]")), numberAt(15)},
            remarkTimeSign(13, {sign(0, 62, QStringLiteral("审批人")),
                                sign(64, 62, QStringLiteral("经办人"))}),
            pricedColumns(QStringLiteral("thePrice"))};
}

// The header table of a kind, from the one table of kinds.
QString tableOf(const char* code) { return DocumentKind::byCode(QLatin1String(code))->header; }

} // namespace

// Fields: {table, header statement, line statement, price column for a
// computed amount, title top, column titles row, footer height, page header
// fields, footer fields, columns}.
const QList<PrintFormKind>& PrintFormKind::all() {
    // Built on the first call and kept for the program's life, so pointers handed out by find stay
    // valid; the order here is the menu order. Request and transfer read lines through itemLines,
    // which has no amount, so they name their price column as amountPrice; purchase-in,
    // return-out, requisition, borrowing, loss-out and overflow-in get theSum from their
    // statements, and return-in prints no amount. Borrowing and transfer start the title at 3 mm,
    // and borrowing alone has a 17 mm footer with signatures on row 12.
    static const QList<PrintFormKind> kinds = {
        {tableOf("sq"),
         selectHeader(tableOf("sq")),
         itemLines(tableOf("sq"), QStringLiteral("APrice")),
         QStringLiteral("APrice"),
         2,
         15,
         18,
         {at(10, 0, 46, QStringLiteral("申请日期：[header.myDate]")),
          at(10, 48, 50, QStringLiteral("申请人：[header.theSQPro]")),
          at(10, 101, 50, QStringLiteral("经办人：[header.theBGPro]")), numberAt(10)},
         remarkTimeSign(13, {sign(0, 62, QStringLiteral("申请人")),
                             sign(64, 62, QStringLiteral("审批人")),
                             sign(128, 62, QStringLiteral("经办人"))}),
         pricedColumns(QStringLiteral("APrice"))},
        supplierForm(tableOf("cg"), QStringLiteral("theCGPro"),
                     QStringLiteral("采购日期："), QStringLiteral("采购人"),
                     QStringLiteral("入库仓库：")),
        supplierForm(tableOf("th"), QStringLiteral("theTHPro"),
                     QStringLiteral("退货日期："), QStringLiteral("退货人"),
                     QStringLiteral("出库仓库：")),
        {tableOf("ly"),
         selectHeader(tableOf("ly")),
         warehouseLines(tableOf("ly"), Header::Valid),
         QString(),
         2,
         20,
         18,
         {at(10, 0, 55, QStringLiteral("领用日期：[header.myDate]")),
          at(15, 0, 55, QStringLiteral("出库仓库：[header.SName]")),
          at(15, 55, 50, QStringLiteral("领用人：[header.theLYPro]")),
          at(15, 105, 50, QStringLiteral("经办人：[header.theBGPro]")), numberAt(15)},
         remarkTimeSign(13, {sign(0, 62, QStringLiteral("领用人")),
                             sign(65, 62, QStringLiteral("经办人")),
                             sign(131, 62, QStringLiteral("审批人"))}),
         pricedColumns(QStringLiteral("thePrice"))},
        {tableOf("jy"),
         selectHeader(tableOf("jy")),
         warehouseLines(tableOf("jy"), Header::Valid),
         QString(),
         3,
         20,
         17,
         {at(10, 0, 50, QStringLiteral("借用日期：[header.myDate]")),
          at(10, 52, 102, QStringLiteral("出库仓库：[header.SName]")),
          at(15, 0, 50, QStringLiteral("借用人：[header.theLYPro]")),
          at(15, 52, 50, QStringLiteral("审批人：[header.thePZPro]")),
          at(15, 104, 50, QStringLiteral("经办人：[header.theBGPro]")), numberAt(15)},
         remarkTimeSign(12, {sign(0, 62, QStringLiteral("借用人")),
                             sign(64, 62, QStringLiteral("审批人")),
                             sign(128, 62, QStringLiteral("经办人"))}),
         pricedColumns(QStringLiteral("thePrice"))},
        {tableOf("gh"),
         selectHeader(tableOf("gh")),
         returnInLines(),
         QString(),
         2,
         15,
         18,
         {at(10, 0, 45, QStringLiteral("归还日期：[header.myDate]")),
          at(10, 48, 50, QStringLiteral("归还人：[header.theGHPro]")),
          at(10, 100, 50, QStringLiteral("经办人：[header.theBGPro]")), numberAt(10)},
         remarkTimeSign(
             13, {sign(0, 62, QStringLiteral("归还人")), sign(64, 62, QStringLiteral("经办人"))}),
         returnInColumns()},
        {tableOf("db"),
         selectHeader(tableOf("db")),
         itemLines(tableOf("db"), QStringLiteral("thePrice")),
         QStringLiteral("thePrice"),
         3,
         20,
         18,
         {at(10, 0, 50, QStringLiteral("调拨日期：[header.myDate]")),
          at(15, 0, 50, QStringLiteral("调拨仓库：[header.DBName]")),
          at(15, 52, 50, QStringLiteral("入库仓库：[header.RKName]")),
          at(15, 104, 50, QStringLiteral("经办人：[header.theBGPro]")), numberAt(15)},
         remarkTimeSign(13, {sign(0, 62, QStringLiteral("经办人"))}),
         pricedColumns(QStringLiteral("thePrice"))},
        stockCountForm(tableOf("bs"), QStringLiteral("报损日期："),
                       QStringLiteral("出库仓库：")),
        stockCountForm(tableOf("by"), QStringLiteral("报溢日期："),
                       QStringLiteral("入库仓库：")),
    };
    return kinds;
}

// Dereferences the lookup by header table without a check, so table must be a header DocumentKind
// knows.
const DocumentKind& PrintFormKind::kind() const { return *DocumentKind::byHeader(table); }

// A linear scan of the nine forms; the first match is returned as a pointer into the static list,
// and an unknown table gives nullptr.
const PrintFormKind* PrintFormKind::find(const QString& table) {
    for (const PrintFormKind& k : all())
        if (k.table == table)
            return &k;
    return nullptr;
}
