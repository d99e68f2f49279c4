/*
 * Inline helpers that insert sample catalogue items, warehouses and stock rows with bound values,
 * and read stock and row counts back. The two add helpers return the new row's ID through
 * lastInsertId right after their insert.
 */
#pragma once

// Sample items, warehouses and stock for the document tests.

#include "data/Database.h"

#include <QString>

namespace docfixture {

// An item of the catalogue; returns its ID.
inline qint64 addItem(Database& db, const QString& code, const QString& name, const QString& py,
                      double price = 2.5, const QString& remark = QString()) {
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
            "Remark, YJMin, YJMax, theYJ, thePY, theDate) "
            "values(?, '文具', ?, 'A4', '个', ?, 0, ?, 0, 0, '否', ?, '2024-04-01')",
            {code, name, price, remark, py});
    return db.lastInsertId();
}

inline qint64 addWarehouse(Database& db, const QString& name) {
    db.exec("insert into SStorage(SName, Remark, thePY) values(?, '', '')", {name});
    return db.lastInsertId();
}

inline void setStock(Database& db, qint64 aid, qint64 sid, double count) {
    db.exec("insert into UWare(AID, SID, WCount) values(?, ?, ?)", {aid, sid, count});
}

inline double stock(Database& db, qint64 aid, qint64 sid) {
    return db.scalar("select WCount from UWare where AID=? and SID=?", {aid, sid}).toDouble();
}

// The table name is pasted into the SQL text rather than bound, so pass only a known table name.
inline qint64 count(Database& db, const QString& table) {
    return db.scalar(QStringLiteral("select count(*) from %1").arg(table)).toLongLong();
}

} // namespace docfixture
