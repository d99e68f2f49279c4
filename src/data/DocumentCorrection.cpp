#include "data/DocumentCorrection.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/DocumentKind.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"
#include "data/TfrmDM.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <cmath>
#include <optional>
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

bool hasLineColumn(const DocumentKind& kind, const char* column) {
    for (const QString& c : kind.lineColumns)
        if (c.section(QLatin1Char(' '), 0, 0) == QLatin1String(column))
            return true;
    return false;
}

// The borrow and requisition line tables, the only ones a return refers to.
bool isReturnable(const QString& table) {
    for (const char* code : {"ly", "jy"})
        if (table == DocumentKind::byCode(QLatin1String(code))->lines())
            return true;
    return false;
}

// A line as stored, read (and on the server locked) inside the correction's
// transaction.
struct Stored {
    qint64 id = 0, aid = 0, sid = 0, dbid = 0, rkid = 0, jyid = 0;
    double count = 0, returned = 0;
    QString number, jyt;
};

QString storedColumns(const DocumentKind& kind) {
    QString columns = QStringLiteral("ID, AID, theCount, theNum");
    for (const QString& w : kind.lineWarehouseIds)
        columns += QStringLiteral(", ") + w;
    if (hasLineColumn(kind, "GHCount"))
        columns += QStringLiteral(", GHCount");
    if (hasLineColumn(kind, "JYT"))
        columns += QStringLiteral(", JYID, JYT");
    return columns;
}

Stored fromRow(const DocumentKind& kind, const RowSet& rs, int r) {
    Stored s;
    const auto has = [&](const char* c) { return rs.columnIndex(QLatin1String(c)) >= 0; };
    s.id = rs.integer(r, "ID");
    s.aid = rs.integer(r, "AID");
    s.count = rs.number(r, "theCount");
    s.number = rs.text(r, "theNum");
    if (kind.stock == StockEffect::Transfer) {
        s.dbid = rs.integer(r, "DBID");
        s.rkid = rs.integer(r, "RKID");
    } else if (has("SID")) {
        s.sid = rs.integer(r, "SID");
    }
    if (has("GHCount"))
        s.returned = rs.number(r, "GHCount");
    if (has("JYT")) {
        s.jyid = rs.integer(r, "JYID");
        s.jyt = rs.text(r, "JYT");
    }
    return s;
}

std::optional<Stored> readLive(Database& db, const DocumentKind& kind, qint64 id) {
    const RowSet rs = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE ID=? AND theDel=0")
                                       .arg(storedColumns(kind), kind.lines()) +
                                   Dialect::lockRows(),
                               {id});
    if (rs.isEmpty())
        return std::nullopt;
    return fromRow(kind, rs, 0);
}

// The stock changes of one correction, each with its ledger row.  Before
// the correction commits, every item and warehouse it lowered is checked:
// none may be left below zero unless negative stock is allowed.
class Moves {
public:
    explicit Moves(Database& db) : db_(db) {}

    void add(const QString& ledger, const QString& number, qint64 sid, qint64 aid, double delta) {
        DM().SaveWare(aid, delta, sid);
        DM().mySaveUWList(ledger, number, sid, aid, delta > 0 ? delta : 0, delta < 0 ? -delta : 0);
        net_[{aid, sid}] += delta;
    }

    // What a line of a kind did to stock in its warehouse: undone (sign -1)
    // or booked (sign +1).
    void line(const DocumentKind& kind, const QString& ledger, const Stored& l, double q,
              int sign) {
        switch (kind.stock) {
        case StockEffect::None:
            break;
        case StockEffect::In:
            add(ledger, l.number, l.sid, l.aid, q * sign);
            break;
        case StockEffect::Out:
            add(ledger, l.number, l.sid, l.aid, -q * sign);
            break;
        case StockEffect::Transfer:
            // The receiving warehouse first: undoing takes from it, and it
            // is the one that may not have the items any more.
            add(ledger, l.number, l.rkid, l.aid, q * sign);
            add(ledger, l.number, l.dbid, l.aid, -q * sign);
            break;
        }
    }

    void refuseNegative() {
        if (RunDefaults::current().theFKC)
            return;
        for (auto it = net_.cbegin(); it != net_.cend(); ++it) {
            if (NumberText::round4(it.value()) >= 0)
                continue;
            const qint64 aid = it.key().first;
            const qint64 sid = it.key().second;
            const double left = NumberText::round4(DM().stockOnHand(sid, aid));
            if (left >= 0)
                continue;
            const RowSet item = db_.query(
                QStringLiteral("SELECT theNum, AName FROM UArticle WHERE ID=?"), {aid});
            const QString storage =
                db_.scalar(QStringLiteral("SELECT SName FROM SStorage WHERE ID=?"), {sid})
                    .toString();
            refuse(QStringLiteral("%1 %2 在仓库“%3”的库存将为 %4，不允许负库存，没有修改！")
                       .arg(item.text(0, "theNum"), item.text(0, "AName"), storage,
                            NumberText::plain(left)));
        }
    }

private:
    Database& db_;
    QMap<QPair<qint64, qint64>, double> net_;
};

// What came back of a borrow or requisition line is in stock again through
// its return; giving the whole line back as well would count it twice.
void refuseReturned(const Stored& l) {
    if (l.returned > 0)
        refuse(QStringLiteral("该明细已归还 %1，请先删除相应的归还明细！")
                   .arg(NumberText::plain(l.returned)));
}

// A return-in line moves the returned quantity of the line it returned.
// The table name comes from the row: only the two returnable line tables
// may stand in the statement.
void moveReturned(Database& db, const Stored& l, double delta) {
    if (l.jyt.isEmpty() || delta == 0)
        return;
    if (!isReturnable(l.jyt))
        refuse(QStringLiteral("归还明细指向的单据表 %1 不存在，没有修改。").arg(l.jyt));
    const RowSet returned =
        db.query(QStringLiteral("SELECT theCount, GHCount FROM %1 WHERE ID=?").arg(l.jyt) +
                     Dialect::lockRows(),
                 {l.jyid});
    if (!returned.isEmpty() && delta > 0 &&
        NumberText::round4(returned.number(0, "GHCount") + delta) >
            NumberText::round4(returned.number(0, "theCount")))
        refuse(QStringLiteral("归还数量不能大于借出（领用）的数量 %1！")
                   .arg(NumberText::plain(returned.number(0, "theCount"))));
    db.exec(QStringLiteral("Update %1 Set GHCount=GHCount+? where ID=?").arg(l.jyt),
            {delta, l.jyid});
}

// Reverses a live line and marks it deleted, inside the caller's transaction.
void removeLine(Database& db, const DocumentKind& kind, const Stored& l, Moves& moves) {
    refuseReturned(l);
    db.exec(QStringLiteral("update %1 Set theDel=1 Where ID=?").arg(kind.lines()), {l.id});
    moves.line(kind, deletionText(kind), l, l.count, -1);
    moveReturned(db, l, -l.count);
}

QString itemText(Database& db, qint64 aid) {
    const RowSet item =
        db.query(QStringLiteral("SELECT theNum, AName FROM UArticle WHERE ID=?"), {aid});
    return item.text(0, "theNum") + QLatin1Char(' ') + item.text(0, "AName");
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

int deleteDocument(const DocumentKind& kind, const QString& number) {
    Database& db = DM().db();
    Transaction t(db);
    const RowSet rows = db.query(QStringLiteral("SELECT %1 FROM %2 WHERE theNum=? AND theDel=0 "
                                                "ORDER BY ID")
                                         .arg(storedColumns(kind), kind.lines()) +
                                     Dialect::lockRows(),
                                 {number});
    Moves moves(db);
    for (int r = 0; r < rows.count(); ++r)
        removeLine(db, kind, fromRow(kind, rows, r), moves);
    moves.refuseNegative();
    db.exec(QStringLiteral("update %1 Set theDel=1 Where theNum=?").arg(kind.header), {number});
    t.commit();
    return rows.count();
}

void deleteLine(const DocumentKind& kind, const Line& line) {
    Database& db = DM().db();
    Transaction t(db);
    // A line deleted already (by another window) is left alone, so its
    // stock is not given back twice.
    const std::optional<Stored> stored = readLive(db, kind, line.id);
    if (!stored) {
        t.commit();
        return;
    }
    Moves moves(db);
    removeLine(db, kind, *stored, moves);
    moves.refuseNegative();
    t.commit();
}

void changeCount(const DocumentKind& kind, const Line& line, double newCount) {
    if (!std::isfinite(newCount))
        refuse(QStringLiteral("请输入正确的数量！"));
    Database& db = DM().db();
    Transaction t(db);
    // The quantity as stored, not as the window last showed it.
    const std::optional<Stored> stored = readLive(db, kind, line.id);
    if (!stored)
        refuse(QStringLiteral("该明细已被删除。"));
    // As in the entry windows: a line is removed by deleting it, not by 0.
    if (newCount <= 0)
        refuse(itemText(db, stored->aid) + QStringLiteral(" 数量不能小于或等于0！"));
    // A borrow or requisition line never holds less than has come back of it.
    if (newCount < stored->returned)
        refuse(QStringLiteral("已归还 %1，数量不能小于已归还的数量！")
                   .arg(NumberText::plain(stored->returned)));
    const double old = stored->count;
    if (old == newCount) {
        t.commit();
        return;
    }
    Moves moves(db);
    const QString ledger = adjustmentText(kind);
    moves.line(kind, ledger, *stored, old, -1);
    moves.line(kind, ledger, *stored, newCount, +1);
    moveReturned(db, *stored, newCount - old);
    db.exec(QStringLiteral("update %1 Set theCount=? Where ID=?").arg(kind.lines()),
            {newCount, line.id});
    moves.refuseNegative();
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
