/*
 * Holds one fixed description per outgoing window, plus a helper that refreshes stock figures.
 * all() builds the four kinds once, from shared checks and a shared remark row. of() finds a kind
 * by the document code of its entry kind. Each kind's persons, groups and checks name boxes that
 * OutgoingWindow registers and reads by those same names, so a name used here must match one the
 * window creates. rereadStock works on EntryLines directly: it reads the stock of every line's
 * item in one query and writes it into the kind's stock column.
 */
#include "documents/OutgoingKind.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "documents/EntryLines.h"

#include <QHash>
#include <stdexcept>

namespace {

// A short wrapper so that the many UTF-8 literals below read as QString values.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The two warehouse rules that helpLine appends to the help text; emptyOnWarehouseChange decides
// which one is used.
const QString keepRule = s("更换出库仓库时，已录入物品的库存按新仓库重新读取，"
                           "新仓库中没有库存的物品会提示。");
const QString emptyRule = s("更换出库仓库将清空已录入的物品。");

// Checks shared by several kinds; each names its value source, its refusal message and the box to
// focus on refusal.
const OutgoingKind::Check warehouseCheck{"warehouse", s("出库仓库 不能为空！请选择 出库仓库！"),
                                         "warehouse"};
const OutgoingKind::Check approverCheck{"approver", s("审批人 不能为空！请选择 审批人！"),
                                        "approver"};
const OutgoingKind::Check handlerCheck{"handler", s("经办人 不能为空！请选择 经办人！"), "handler"};
// The remark row that closes the groups of every kind.
const OutgoingKind::Row remarkRow{{s("备        注："), "remark"}};

} // namespace

// Only the loss kind sets emptyOnWarehouseChange, so its help ends with the clearing rule, while
// the other three end with the rule that stock is read again.
QString OutgoingKind::helpLine() const {
    return help + QLatin1Char('\n') + (emptyOnWarehouseChange ? emptyRule : keepRule);
}

const QList<OutgoingKind>& OutgoingKind::all() {
    // Built once, on the first call, by the lambda; the returned reference stays valid for the
    // program's life, and all() lists the kinds in the order given here.
    static const QList<OutgoingKind> kinds = [] {
        OutgoingKind ly;
        ly.entry = &EntryKind::of("ly");
        // The true flag marks the person whose department the picker fills; loadRequest puts the
        // request's requester and department into that person.
        ly.persons = {{"requisitioner", "frmOut_LY.Edit2.Text", true},
                      {"handler", "frmOut_LY.Edit3.Text"}};
        ly.groups = {{s("领用信息"),
                      {{{s("领  用  人："), "requisitioner"}, {s("领用日期："), "date"}},
                       {{s("经  办  人："), "handler"}, {s("出库仓库："), "warehouse"}}}},
                     {s("其他信息"), {remarkRow}}};
        ly.help = s("温馨提示：领用人，经办人 按回车或鼠标双击即可选择，如领用人为 张三 ，录入 ZS "
                    "按回车");
        // Checks are copied into the save plan's required list in this order. The department check
        // fails when the requisitioner was typed without being picked, because only the person
        // picker fills that holder.
        ly.checks = {warehouseCheck,
                     {"requisitioner", s("领用人 不能为空！请选择 领用人！"), "requisitioner"},
                     {"department", s("请按回车选择 领用人！"), "requisitioner"},
                     handlerCheck};
        // Pairs of header column and source; plan() turns them into header values, numbers for the
        // warehouse and supplier sources and text for the rest.
        ly.headerColumns = {{"theLYPro", "requisitioner"},
                            {"theBGPro", "handler"},
                            {"DName", "department"},
                            {"SName", "warehouseName"}};
        // Only this kind and the borrow kind set requestLink, so only they load a request when the
        // window opens with theSQNum set.
        ly.requestLink = "theLY";

        OutgoingKind jc;
        // of() matches the entry kind's document code, not the variable name used here.
        jc.entry = &EntryKind::of("jy");
        jc.persons = {{"borrower", "frmOut_JC.Edit2.Text", true},
                      {"approver", "frmOut_JC.Edit3.Text"},
                      {"handler", "frmOut_JC.Edit4.Text"}};
        jc.groups = {{s("借用信息"),
                      {{{s("借  用  人："), "borrower"}, {s("借用日期："), "date"}},
                       {{s("审  批  人："), "approver"}, {s("经  办  人："), "handler"}},
                       {{s("出库仓库："), "warehouse"}}}},
                     {s("其他信息"), {remarkRow}}};
        jc.help = s("温馨提示：借用人，审批人，经办人 按回车即可选择，如审批人为 张三 ，录入 ZS "
                    "按回车");
        jc.checks = {warehouseCheck,
                     {"borrower", s("借用人 不能为空！请选择 借出人！"), "borrower"},
                     {"department", s("请按回车选择 借用人！"), "borrower"},
                     approverCheck,
                     handlerCheck};
        jc.headerColumns = {{"theLYPro", "borrower"},
                            {"thePZPro", "approver"},
                            {"theBGPro", "handler"},
                            {"DName", "department"},
                            {"SName", "warehouseName"}};
        jc.requestLink = "theJY";

        OutgoingKind th;
        th.entry = &EntryKind::of("th");
        th.persons = {{"returner", "frmOut_TH.Edit7.Text"}, {"handler", "frmOut_TH.Edit8.Text"}};
        // A non-empty supplier mode makes the window add the supplier boxes and the hint that the
        // groups below place.
        th.supplierMode = "TH";
        th.groups = {{s("供应商信息"),
                      {{{s("商家名称："), "MName"}, {QString(), "supplierHint"}},
                       {{s("电话号码："), "MPhone"}, {s("联  系  人："), "MProson"}},
                       {{s("地        址："), "MAddress"}},
                       {{s("备        注："), "MRemark"}}}},
                     {s("退货信息"),
                      {{{s("退货日期："), "date"}, {s("退  货  人："), "returner"}},
                       {{s("经  办  人："), "handler"}, {s("出库仓库："), "warehouse"}},
                       remarkRow}}};
        th.help = s("温馨提示：退货人，经办人 按回车或鼠标双击即可选择，如采购人为 张三 ，录入 ZS "
                    "按回车");
        // Here the supplier name is checked first and the warehouse last, unlike in the other
        // kinds.
        th.checks = {{"supplier", s("商家名称 不能为空！请选择 商家名称！"), "MName"},
                     {"returner", s("退货人 不能为空！请选择 采购人！"), "returner"},
                     handlerCheck,
                     {"warehouse", s("出库仓库 不能为空！请选择 入库仓库！"), "warehouse"}};
        // MID takes the supplier source, which stays empty unless a supplier was picked for the
        // name shown; MID and SID are written as numbers.
        th.headerColumns = {{"theTHPro", "returner"},
                            {"theBGPro", "handler"},
                            {"MID", "supplier"},
                            {"SID", "warehouse"},
                            {"SName", "warehouseName"}};

        OutgoingKind bs;
        bs.entry = &EntryKind::of("bs");
        bs.persons = {{"approver", "frmOut_BS.Edit2.Text"}, {"handler", "frmOut_BS.Edit3.Text"}};
        bs.groups = {{s("报损信息"),
                      {{{s("审  批  人："), "approver"}, {s("报损日期："), "date"}},
                       {{s("经  办  人："), "handler"}, {s("出库仓库："), "warehouse"}}}},
                     {s("其他信息"), {remarkRow}}};
        bs.help = s("温馨提示：审批人，经办人 按回车或鼠标双击即可选择，如审批人为 张三 ，录入 ZS "
                    "按回车");
        bs.checks = {warehouseCheck, approverCheck, handlerCheck};
        bs.headerColumns = {
            {"thePZPro", "approver"}, {"theBGPro", "handler"}, {"SName", "warehouseName"}};
        // Changing the warehouse clears this kind's lines instead of reading their stock again.
        bs.emptyOnWarehouseChange = true;

        return QList<OutgoingKind>{ly, jc, th, bs};
    }();
    return kinds;
}

// A linear search over the four kinds; an unknown code throws std::invalid_argument rather than
// returning a default.
const OutgoingKind& OutgoingKind::of(const QString& code) {
    for (const OutgoingKind& k : all())
        if (k.code() == code)
            return k;
    throw std::invalid_argument("no outgoing kind " + code.toStdString());
}

namespace OutgoingLines {

QList<int> rereadStock(Database& db, EntryLines& lines, const QString& warehouseId) {
    const EntryKind& kind = lines.kind();
    QList<int> missing;
    // A kind without a stock column, or lines without items, returns an empty list and writes no
    // cell.
    if (kind.stockColumn < 0)
        return missing;
    const QStringList items = lines.itemIds();
    if (items.isEmpty())
        return missing;
    // Maps each item ID to its formatted WCount in the chosen warehouse. It stays empty when no
    // warehouse is chosen, so every line with an item then gets 0 and is reported.
    QHash<QString, QString> onHand;
    if (!warehouseId.isEmpty()) {
        // The warehouse ID binds first, then one placeholder per item: items 12 and 15 give AID IN
        // (?,?) with the parameters SID, 12, 15.
        Params params = {warehouseId.toLongLong()};
        for (const QString& aid : items)
            params << aid.toLongLong();
        const RowSet rows = db.query(
            QStringLiteral("select AID, WCount from UWare where SID = ? AND AID IN (%1)")
                .arg(QStringList(items.size(), QStringLiteral("?")).join(QLatin1Char(','))),
            params);
        for (int i = 0; i < rows.count(); ++i)
            onHand.insert(rows.text(i, QStringLiteral("AID")),
                          NumberText::plain(rows.number(i, QStringLiteral("WCount"))));
    }
    // Walks every grid line rather than the item list, so each line holding an item is updated,
    // repeated items included.
    for (int row = 1; row <= EntryLines::lastLine; ++row) {
        if (!lines.hasItem(row))
            continue;
        const auto it = onHand.constFind(lines.itemId(row));
        // An item with no UWare row in this warehouse shows 0, and its line number is returned for
        // the caller's warning.
        if (it == onHand.constEnd()) {
            lines.setCell(row, kind.stockColumn, QStringLiteral("0"));
            missing << row;
        } else {
            lines.setCell(row, kind.stockColumn, *it);
        }
    }
    return missing;
}

} // namespace OutgoingLines
