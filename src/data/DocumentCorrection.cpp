#include "data/DocumentCorrection.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/DocumentKind.h"
#include "data/NumberText.h"
#include "data/TfrmDM.h"

#include <QHash>
#include <cmath>
#include <stdexcept>

namespace DocumentCorrection {

namespace {
// The first word of every correction ledger text, per kind.
QString stem(const DocumentKind& kind) {
    static const QHash<QString, QString> stems = {{"sq", "申请"}, {"cg", "采购"}, {"th", "退货"},
                                                  {"ly", "领用"}, {"jy", "借用"}, {"gh", "归还"},
                                                  {"db", "调拨"}, {"bs", "报损"}, {"by", "报溢"}};
    return stems.value(kind.code);
}

[[noreturn]] void refuse(const QString& text) {
    throw std::invalid_argument(text.toStdString());
}

// The stock change that undoes (sign -1) or books (sign +1) quantity q of a
// line in warehouse s, with its ledger row.
void book(const DocumentKind& kind, const QString& ledger, const QString& number, qint64 sid,
          qint64 aid, double q, int sign) {
    // In-kinds add what they book; out-kinds take it away.
    const double delta = (kind.stock == StockEffect::In ? q : -q) * sign;
    DM().SaveWare(aid, delta, sid);
    DM().mySaveUWList(ledger, number, sid, aid, delta > 0 ? delta : 0, delta < 0 ? -delta : 0);
}

// The borrow and requisition line tables, the only ones a return refers to.
bool isReturnable(const QString& table) {
    for (const char* code : {"ly", "jy"})
        if (table == DocumentKind::byCode(QLatin1String(code))->lines())
            return true;
    return false;
}
} // namespace

QString deletionText(const DocumentKind& kind) {
    return stem(kind) + QStringLiteral("删除");
}
QString adjustmentText(const DocumentKind& kind) {
    return stem(kind) + QStringLiteral("调整");
}

int lineCount(const DocumentKind& kind, const QString& number) {
    return DM()
        .db()
        .scalar(
            QStringLiteral("SELECT count(*) FROM %1 WHERE theNum=? AND theDel=0").arg(kind.lines()),
            {number})
        .toInt();
}

void deleteHeader(const DocumentKind& kind, const QString& number) {
    Database& db = DM().db();
    Transaction t(db);
    if (lineCount(kind, number) > 0)
        refuse(QStringLiteral("当前单据有明细信息，不能删除！"));
    db.exec(QStringLiteral("update %1 Set theDel=1 Where theNum=?").arg(kind.header), {number});
    t.commit();
}

void deleteLine(const DocumentKind& kind, const Line& line) {
    Database& db = DM().db();
    Transaction t(db);
    // What came back of a borrow or requisition line is in stock again
    // through its return; giving the whole line back as well would count
    // it twice.  Its returns are deleted first.
    if (isReturnable(kind.lines())) {
        const double returned =
            db.scalar(QStringLiteral("select GHCount from %1 where ID=? AND theDel=0")
                              .arg(kind.lines()) +
                          Dialect::lockRows(),
                      {line.id})
                .toDouble();
        if (returned > 0)
            refuse(QStringLiteral("该明细已归还 %1，请先删除相应的归还明细！")
                       .arg(NumberText::plain(returned)));
    }
    // A line deleted already (by another window) is left alone, so its
    // stock is not given back twice.
    const int marked =
        db.exec(QStringLiteral("update %1 Set theDel=1 Where ID=? AND theDel=0").arg(kind.lines()),
                {line.id});
    if (marked == 0) {
        t.commit();
        return;
    }
    const QString ledger = deletionText(kind);
    const double q = line.count;
    switch (kind.stock) {
    case StockEffect::None:
        break;
    case StockEffect::In:
    case StockEffect::Out:
        book(kind, ledger, line.number, line.sid, line.aid, q, -1);
        break;
    case StockEffect::Transfer:
        DM().SaveWare(line.aid, -q, line.rkid);
        DM().mySaveUWList(ledger, line.number, line.rkid, line.aid, 0, q);
        DM().SaveWare(line.aid, q, line.dbid);
        DM().mySaveUWList(ledger, line.number, line.dbid, line.aid, q, 0);
        break;
    }
    if (!line.jyt.isEmpty()) {
        // The table name comes from the row; only the two returnable line
        // tables may stand in the statement.
        if (!isReturnable(line.jyt))
            refuse(QStringLiteral("归还明细指向的单据表 %1 不存在，没有删除。").arg(line.jyt));
        db.exec(QStringLiteral("Update %1 Set GHCount=GHCount-? where ID=?").arg(line.jyt),
                {q, line.jyid});
    }
    t.commit();
}

void changeCount(const DocumentKind& kind, const Line& line, double newCount) {
    if (!std::isfinite(newCount))
        refuse(QStringLiteral("请输入正确的数量！"));
    if (kind.stock == StockEffect::Transfer)
        refuse(QStringLiteral("调拨明细不能修改数量。"));
    Database& db = DM().db();
    Transaction t(db);
    // The quantity as stored, not as the window last showed it.
    const QVariant stored = db.scalar(
        QStringLiteral("SELECT theCount FROM %1 WHERE ID=? AND theDel=0").arg(kind.lines()),
        {line.id});
    if (!stored.isValid())
        refuse(QStringLiteral("该明细已被删除。"));
    const double old = stored.toDouble();
    // A borrow or requisition line never holds less than has come back of it.
    if (kind.lineColumns.join(QLatin1Char(' ')).contains(QLatin1String("GHCount "))) {
        const double returned =
            db.scalar(QStringLiteral("SELECT GHCount FROM %1 WHERE ID=?").arg(kind.lines()) +
                          Dialect::lockRows(),
                      {line.id})
                .toDouble();
        if (newCount < returned)
            refuse(QStringLiteral("已归还 %1，数量不能小于已归还的数量！")
                       .arg(QString::number(returned, 'g', 15)));
    }
    if (old == newCount) {
        t.commit();
        return;
    }
    if (kind.stock != StockEffect::None) {
        const QString ledger = adjustmentText(kind);
        book(kind, ledger, line.number, line.sid, line.aid, old, -1);
        book(kind, ledger, line.number, line.sid, line.aid, newCount, +1);
    }
    db.exec(QStringLiteral("update %1 Set theCount=? Where ID=?").arg(kind.lines()),
            {newCount, line.id});
    t.commit();
}

void setStock(qint64 wareId, qint64 aid, qint64 sid, double newCount) {
    if (!std::isfinite(newCount))
        refuse(QStringLiteral("请输入正确的数量！"));
    Database& db = DM().db();
    Transaction t(db);
    // The row is held until the correction commits, so that the ledger's
    // difference is taken from the stock actually replaced.
    db.query(QStringLiteral("select ID from UWare where ID=?") + Dialect::lockRows(), {wareId});
    const double before = DM().stockOnHand(sid, aid);
    db.exec(QStringLiteral("update UWare Set WCount=? Where ID=?"), {newCount, wareId});
    const double d = newCount - before;
    if (d > 0)
        DM().mySaveUWList(QStringLiteral("库存调整"), QString(), sid, aid, d, 0);
    else if (d < 0)
        DM().mySaveUWList(QStringLiteral("库存调整"), QString(), sid, aid, 0, -d);
    t.commit();
}

void changePrice(const DocumentKind& kind, qint64 lineId, double price) {
    if (!std::isfinite(price))
        refuse(QStringLiteral("请输入正确的单价！"));
    DM().db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE (ID = ?) ")
                       .arg(kind.lines(),
                            kind.linePrice.isEmpty() ? QStringLiteral("APrice") : kind.linePrice),
                   {price, lineId});
}

void changeRemark(const DocumentKind& kind, qint64 lineId, const QString& remark) {
    DM().db().exec(QStringLiteral("UPDATE %1 SET Remark = ? WHERE (ID = ?) ").arg(kind.lines()),
                   {remark, lineId});
}

void addBorrowDays(qint64 lineId, int days) {
    DM().db().exec(QStringLiteral("UPDATE %1 SET theGH = theGH + ? WHERE (ID = ?)")
                       .arg(DocumentKind::byCode(QStringLiteral("jy"))->lines()),
                   {days, lineId});
}

double parseQuantity(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        refuse(QStringLiteral("数量 不能为空！"));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        refuse(QStringLiteral("请输入正确的数量！"));
    return v;
}

} // namespace DocumentCorrection
