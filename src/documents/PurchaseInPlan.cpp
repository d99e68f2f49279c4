/*
 * Checks and writes a purchase-in. The supplier and the items are resolved inside the save, each
 * by name or code, before anything is created. writeFirst settles the supplier ID in supplierId_,
 * and writeHeader stores that ID, so it depends on writeFirst having run for the same save.
 * writeLine runs once per line and does five things: it raises stock, writes a UIn_CG_Bill row,
 * overwrites the item's catalogue price, posts a ledger-in row and, for a line taken from a
 * request, raises that request line's theCG.
 */
#include "documents/PurchaseInPlan.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/GetPY.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"

PurchaseInPlan::PurchaseInPlan() : kind_(EntryKind::of(QStringLiteral("cg"))) {}

// The boxes are checked in a fixed order and only the first empty one is reported, with the field
// name the window should focus. A supplier passes with either a picked ID or a typed name.
Refusal PurchaseInPlan::checkHeader() {
    if (supplier.id.isEmpty() && supplier.name.trimmed().isEmpty())
        return Refusal{QStringLiteral("商家名称 不能为空！请录入 商家名称！"),
                       QStringLiteral("MName")};
    if (purchaser.trimmed().isEmpty())
        return Refusal{QStringLiteral("采购人 不能为空！请选择 采购人！"),
                       QStringLiteral("purchaser")};
    if (handler.trimmed().isEmpty())
        return Refusal{QStringLiteral("经办人 不能为空！请选择 经办人！"),
                       QStringLiteral("handler")};
    if (warehouseId.isEmpty())
        return Refusal{QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"),
                       QStringLiteral("warehouse")};
    return {};
}

// A line counts by its code alone, so a code with no item ID still gets saved and gets its item
// from itemFor.
bool PurchaseInPlan::isDocumentLine(const EntryLines& lines, int row) const {
    return !lines.cell(row, EntryLines::Code).isEmpty();
}

// row is an out-parameter: it holds the failing line on refusal and -1 once every line passes. The
// emptiness checks come first, so "0" reaches the count check while a blank cell does not.
Refusal PurchaseInPlan::checkLineCells(const QList<SaveLine>& lines, int& row) {
    // Line by line, the three checks of each line in turn.
    for (const SaveLine& l : lines) {
        row = l.row;
        if (l.cell(EntryLines::Price).trimmed().isEmpty())
            return Refusal{l.code() + QStringLiteral(" 单价 不能为空！"), QString()};
        if (l.cell(EntryLines::Count).trimmed().isEmpty())
            return Refusal{l.code() + QStringLiteral(" 数量 不能为空！"), QString()};
        if (l.count <= 0)
            return Refusal{l.code() + QLatin1Char(' ') + l.name() +
                               QStringLiteral(" 数量不能小于或等于0！"),
                           QString()};
    }
    row = -1;
    return {};
}

// A picked supplier's ID is used as is. Otherwise the lowest-ID supplier with exactly the typed
// name is taken. A new supplier is inserted, with its pinyin code, only when none matches.
void PurchaseInPlan::writeFirst(Database& db) {
    supplierId_ = supplier.id;
    if (!supplierId_.isEmpty())
        return;
    const RowSet found =
        db.query(QStringLiteral("Select ID from UMerchant Where MName=? order by ID") +
                     Dialect::firstRowOnly(),
                 {supplier.name});
    if (!found.isEmpty()) {
        supplierId_ = found.text(0, QStringLiteral("ID"));
        return;
    }
    // The key returned by the insert is kept as text; writeHeader converts it back with
    // toLongLong.
    supplierId_ = QString::number(Dialect::insertReturningId(
        db,
        QStringLiteral("Insert into UMerchant(MName,MPhone,MProson,MAddress,Remark,thePY) "
                       "values(?,?,?,?,?,?)"),
        {supplier.name, supplier.phone, supplier.contact, supplier.address, supplier.remark,
         GetPY(supplier.name, PinyinOption::MarkUnknown, 255)}));
}

void PurchaseInPlan::writeHeader(Database& db, const QString& number) {
    // The header keeps the login's user name and work date as well as the picked document date.
    // SName stores the warehouse name beside its numeric SID.
    db.exec(QStringLiteral("insert into UIn_CG(theNum,theUser,myDate,theCGPro,theBGPro,"
                           "MID,SID,Remark,theDate,theDel,SName) Values(?,?,?,?,?,?,?,?,?,0,?)"),
            {number, LoginContext::current().UserName, documentDate, purchaser, handler,
             supplierId_.toLongLong(), warehouseId.toLongLong(), remark,
             LoginContext::current().WorkDate, warehouseName});
}

// Looks the item up by code, and among duplicates the lowest ID wins. A new item takes the line's
// price as its initial price and starts with FJCount 0.
qint64 PurchaseInPlan::itemFor(Database& db, const SaveLine& line) {
    const RowSet found =
        db.query(QStringLiteral("select ID from UArticle Where theNum=? order by ID") +
                     Dialect::firstRowOnly(),
                 {line.code()});
    if (!found.isEmpty())
        return found.text(0, QStringLiteral("ID")).toLongLong();
    return Dialect::insertReturningId(
        db,
        QStringLiteral("insert into UArticle(AName,AStandard,AUnit,APrice,thePY,"
                       "theNum,theDate,FJCount) values(?,?,?,?,?,?,?,0)"),
        {line.name(), line.cell(EntryLines::Spec), line.cell(EntryLines::Unit), line.price,
         GetPY(line.name(), PinyinOption::MarkUnknown, 255), line.code(),
         LoginContext::current().WorkDate});
}

void PurchaseInPlan::writeLine(Database& db, const QString& number, int n, const SaveLine& line) {
    const QString itemCell = line.cell(kind_.itemColumn);
    // An item ID already in the line, picked or loaded from a request, is used directly; only an
    // empty cell goes through itemFor.
    const qint64 aid = itemCell.isEmpty() ? itemFor(db, line) : itemCell.toLongLong();
    const qint64 sid = warehouseId.toLongLong();
    // The count is passed as positive, so the stock in the header's warehouse rises by it.
    DM().SaveWare(aid, line.count, sid);
    db.exec(QStringLiteral("insert into UIn_CG_Bill(theNum,AID,APrice,theCount,SID,Remark,myID,"
                           "theDel) Values(?,?,?,?,?,?,?,0)"),
            {number, aid, line.price, line.count, sid, line.cell(EntryLines::Remark), n});
    // Every saved line overwrites the catalogue price. When one item appears on several lines, the
    // last of them decides the price.
    db.exec(QStringLiteral("Update UArticle Set APrice=? Where ID=?"), {line.price, aid});
    DM().mySaveUWList(kind_.document->ledgerIn, number, sid, aid, line.count, 0);
    // A line loaded from a request carries its USQ_Bill.ID here. Raising theCG by the count lowers
    // what RequestLoad::read reports as still outstanding for purchase.
    const QString requestLine = line.cell(kind_.requestColumn);
    if (!requestLine.isEmpty())
        db.exec(QStringLiteral("UPDATE USQ_Bill SET theCG = theCG + ? WHERE (ID = ?)"),
                {line.count, requestLine.toLongLong()});
}
