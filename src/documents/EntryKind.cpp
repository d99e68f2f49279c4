/*
 * Builds, once for the whole run, the table of the nine entry kinds that entry windows and their
 * line grids read. Each kind starts from base(), which ties it to the DocumentKind of the same
 * code and gives the shared key row. It then overrides only the columns, key filters, lookup,
 * defaults and messages where it differs from the EntryKind field defaults. EntryKind::of and
 * byPickerMode search that one table in order, so the references and pointers they hand out stay
 * valid until the program ends.
 */
#include "documents/EntryKind.h"

#include <stdexcept>

namespace {

using K = CellKeys;

// Columns 0 .. 8: 序号, code, name, specification, unit, price, count, amount, remark.
QList<CellKeys> keyRow(CellKeys code, CellKeys texts, CellKeys price) {
    return {K::None, code, texts, texts, texts, price, K::Number, K::Control, K::Any};
}

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Every kind starts with a picker mode equal to its document code, the stock lookup, and a code
// cell that locks once the line has an item; each kind below replaces only what differs.
EntryKind base(const char* code) {
    EntryKind k;
    k.document = DocumentKind::byCode(QLatin1String(code));
    k.pickerMode = QLatin1String(code);
    k.keys = keyRow(K::Code, K::None, K::None);
    return k;
}

using Defaults = QList<QPair<QString, QString>>;
// Each pair maps a header field to the setting name that applyDefaults looks up for it.
const QPair<QString, QString> warehouseDefault{QStringLiteral("warehouse"),
                                               QStringLiteral("theCK")};
const QPair<QString, QString> handlerDefault{QStringLiteral("handler"), QStringLiteral("theJBR")};
const QPair<QString, QString> approverDefault{QStringLiteral("approver"), QStringLiteral("thePZR")};

// Refusal texts shared by several kinds, so each appears once in the table.
const QString outWarehouse = s("出库仓库 不能为空！请选择 出库仓库！");
const QString inWarehouse = s("入库仓库 不能为空！请选择 入库仓库！");

} // namespace

const QList<EntryKind>& EntryKind::all() {
    // A function-local static, so the table is built on first use and only once.
    static const QList<EntryKind> kinds = [] {
        EntryKind sq = base("sq");
        sq.lookup = LookupKind::Catalogue;
        sq.columnCount = 10;
        sq.keys = keyRow(K::Any, K::None, K::None);
        sq.quickCreateFrom = s("SQ");
        sq.emptyLinesMessage = s("申请物品明细 不能为空！");
        sq.successMessage = s("物品申请单 保存成功！");
        sq.defaults = {handlerDefault};

        EntryKind cg = base("cg");
        cg.lookup = LookupKind::Catalogue;
        cg.columnCount = 11;
        cg.requestColumn = 10;
        cg.keys = keyRow(K::Any, K::Any, K::Number);
        cg.priceEditable = true;
        cg.quickCreateFrom = s("CG");
        cg.warehouseMessage = inWarehouse;
        cg.emptyLinesMessage = s("采购入库明细 不能为空！");
        cg.successMessage = s("采购入库单 保存成功！");
        cg.defaults = {warehouseDefault,
                       handlerDefault,
                       {QStringLiteral("purchaser"), QStringLiteral("theCGR")}};

        EntryKind th = base("th");
        th.showStock = true;
        th.stockColumn = 10;
        th.keys = keyRow(K::Code, K::None, K::Number);
        th.priceEditable = true;
        th.copyItemRemark = false;
        th.stockCheckFirst = false;
        th.warehouseMessage = outWarehouse;
        th.emptyLinesMessage = s("退货出库明细 不能为空！");
        th.shortStockText = s(" 的库存不足，不能领用！");
        th.successMessage = s("退货出库单 保存成功！");
        th.defaults = {warehouseDefault,
                       handlerDefault,
                       {QStringLiteral("returner"), QStringLiteral("theCGR")}};

        EntryKind ly = base("ly");
        ly.columnCount = 12;
        ly.showStock = true;
        ly.stockColumn = 10;
        ly.requestColumn = 11;
        ly.warehouseMessage = outWarehouse;
        ly.emptyLinesMessage = s("领用出库明细 不能为空！");
        ly.shortStockText = s(" 的库存不足，不能领用！");
        ly.successMessage = s("领用出库单 保存成功！");
        ly.defaults = {handlerDefault, warehouseDefault};

        // jy shows ten columns. Column 9 holds the borrow days and is filtered by the Digits entry
        // appended to the key row, so the item ID and the other hidden columns move up by one.
        EntryKind jy = base("jy");
        jy.columnCount = 13;
        jy.visibleColumns = 10;
        jy.daysColumn = 9;
        jy.itemColumn = 10;
        jy.showStock = true;
        jy.stockColumn = 11;
        jy.requestColumn = 12;
        jy.keys << K::Digits;
        jy.warehouseMessage = outWarehouse;
        jy.emptyLinesMessage = s("借出出库明细 不能为空！");
        jy.shortStockText = s(" 的库存不足，不能借用！");
        jy.successMessage = s("借用出库单 保存成功！");
        jy.defaults = {approverDefault, handlerDefault, warehouseDefault};
        jy.remarkWidth = 90;

        // gh keeps a stock column without showStock, so that column stays hidden and reset()
        // writes no title into it.
        EntryKind gh = base("gh");
        gh.lookup = LookupKind::OpenLines;
        gh.columnCount = 14;
        gh.stockColumn = 10; // the count still out on the returned line
        // With lookupBeforeFilter, Enter triggers a lookup before the column's key filter is
        // consulted, even where that filter swallows Enter.
        gh.lookupBeforeFilter = true;
        gh.emptyLinesMessage = s("归还明细 不能为空！");
        gh.successMessage = s("归还入库单 保存成功！");
        gh.defaults = {handlerDefault};

        EntryKind db = base("db");
        db.showStock = true;
        db.stockColumn = 10;
        db.lookupBeforeFilter = true;
        db.stockCheckFirst = false;
        db.zeroCountNamesItem = false;
        db.warehouseMessage = s("调拨仓库 不能为空！请选择 调拨仓库！");
        db.emptyLinesMessage = s("调拨物品明细 不能为空！");
        db.shortStockText = s(" 的库存不足，不能调拨！");
        db.successMessage = s("物品调拨单 保存成功！");
        db.defaults = {handlerDefault};

        EntryKind bs = base("bs");
        bs.showStock = true;
        bs.stockColumn = 10;
        bs.warehouseMessage = outWarehouse;
        bs.emptyLinesMessage = s("报损明细 不能为空！");
        bs.shortStockText = s(" 的库存不足，不能报损！");
        bs.successMessage = s("报损单 保存成功！");
        bs.defaults = {approverDefault, handlerDefault, warehouseDefault};

        // by keeps a hidden stock column but does not fill it on a direct hit, and it has no
        // shortStockText, so no stock check runs for it.
        EntryKind by = base("by");
        by.stockColumn = 10;
        by.stockOnDirectFill = false;
        by.warehouseMessage = inWarehouse;
        by.emptyLinesMessage = s("报溢明细 不能为空！");
        by.successMessage = s("报溢单 保存成功！");
        by.defaults = {approverDefault, handlerDefault, warehouseDefault};

        return QList<EntryKind>{sq, cg, th, ly, jy, gh, db, bs, by};
    }();
    return kinds;
}

// Throws std::invalid_argument for an unknown code; a found kind is returned as a reference into
// the static table.
const EntryKind& EntryKind::of(const QString& code) {
    for (const EntryKind& k : all())
        if (k.document->code == code)
            return k;
    throw std::invalid_argument("no entry kind " + code.toStdString());
}

// Returns null when no kind has this mode; a found pointer stays valid for the rest of the run.
const EntryKind* EntryKind::byPickerMode(const QString& mode) {
    for (const EntryKind& k : all())
        if (k.pickerMode == mode)
            return &k;
    return nullptr;
}
