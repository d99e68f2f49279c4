#pragma once

// Saved documents of every kind written as the save writes them (header,
// line, stock, ledger).

#include "data/Database.h"
#include "data/DocumentCorrection.h"
#include "data/DocumentKind.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"

#include <QStringList>

namespace corrfixture {

struct Stores {
    qint64 item = 0;
    qint64 main = 0;  // 总库
    qint64 other = 0; // 分库
    qint64 merchant = 0;
};

inline Stores stores(Database& db, double opening = 100) {
    Stores s;
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, thePY, theDate) "
            "values('0001', '文具', '签字笔', '0.5mm', '支', 2, 'QZB', '2024-04-01')");
    s.item = db.lastInsertId();
    db.exec("insert into SStorage(SName, Remark, thePY) values('总库', '', 'ZK')");
    s.main = db.lastInsertId();
    db.exec("insert into SStorage(SName, Remark, thePY) values('分库', '', 'FK')");
    s.other = db.lastInsertId();
    db.exec("insert into UMerchant(MName, Remark, thePY) values('晨光文具', '', 'CGWJ')");
    s.merchant = db.lastInsertId();
    for (qint64 sid : {s.main, s.other}) {
        DM().SaveWare(s.item, opening, sid);
        DM().mySaveUWList("库存调整", QString(), sid, s.item, opening, 0);
    }
    return s;
}

// One more line of count items on a document of the kind, booked as saved;
// returns the line as its query window lists it.
inline DocumentCorrection::Line line(Database& db, const DocumentKind& k, const Stores& s,
                                     const QString& number, double count) {
    Transaction t(db);
    DocumentCorrection::Line line;
    line.aid = s.item;
    line.count = count;
    line.number = number;
    if (k.stock == StockEffect::Transfer) {
        db.exec(QStringLiteral("insert into %1(theNum, AID, theCount, Remark, myID, theDel, "
                               "thePrice, DBID, RKID) values(?, ?, ?, '', 1, 0, 2, ?, ?)")
                    .arg(k.lines()),
                {number, s.item, count, s.main, s.other});
        line.id = db.lastInsertId();
        line.dbid = s.main;
        line.rkid = s.other;
        DM().SaveWare(s.item, -count, s.main);
        DM().mySaveUWList(k.ledgerOut, number, s.main, s.item, 0, count);
        DM().SaveWare(s.item, count, s.other);
        DM().mySaveUWList(k.ledgerIn, number, s.other, s.item, count, 0);
    } else {
        const bool hasSid = !k.lineWarehouseIds.isEmpty();
        const QString price = k.linePrice.isEmpty() ? QString() : ", " + k.linePrice;
        db.exec(QStringLiteral("insert into %1(theNum, AID, theCount, Remark, myID, theDel%2%3) "
                               "values(?, ?, ?, '', 1, 0%4%5)")
                    .arg(k.lines(), hasSid ? ", SID" : "", price, hasSid ? ", ?" : "",
                         price.isEmpty() ? "" : ", 2"),
                hasSid ? QVariantList{number, s.item, count, s.main}
                       : QVariantList{number, s.item, count});
        line.id = db.lastInsertId();
        line.sid = hasSid ? s.main : 0;
        if (k.stock == StockEffect::In) {
            DM().SaveWare(s.item, count, s.main);
            DM().mySaveUWList(k.ledgerIn, number, s.main, s.item, count, 0);
        } else if (k.stock == StockEffect::Out) {
            DM().SaveWare(s.item, -count, s.main);
            DM().mySaveUWList(k.ledgerOut, number, s.main, s.item, 0, count);
        }
    }
    t.commit();
    return line;
}

// A document of the kind with one line of count items, booked as saved;
// returns the line as its query window lists it.
inline DocumentCorrection::Line document(Database& db, const DocumentKind& k, const Stores& s,
                                         const QString& number, double count,
                                         const QString& myDate = "2024-04-18",
                                         const QString& remark = QString()) {
    QString extraCols, extraVals;
    if (k.headerWarehouseNames.size() == 1) {
        extraCols = ", SName, SID";
        extraVals = QStringLiteral(", '总库', %1").arg(s.main);
    } else if (k.headerWarehouseNames.size() == 2) {
        extraCols = ", DBName, RKName";
        extraVals = ", '总库', '分库'";
    }
    if (k.headerColumns.join(' ').contains("MID ")) {
        extraCols += ", MID";
        extraVals += QStringLiteral(", %1").arg(s.merchant);
    }
    db.exec(QStringLiteral("insert into %1(theNum, myDate, theDate, theUser, Remark, theDel%2) "
                           "values(?, ?, '2024-04-18', 'admin', ?, 0%3)")
                .arg(k.header, extraCols, extraVals),
            {number, myDate, remark});
    return line(db, k, s, number, count);
}

inline double stock(Database& db, qint64 item, qint64 sid) {
    return db.scalar("select WCount from UWare where AID=? and SID=?", {item, sid}).toDouble();
}

inline qint64 ledgerRows(Database& db) {
    return db.scalar("select count(*) from UWList").toLongLong();
}

} // namespace corrfixture
