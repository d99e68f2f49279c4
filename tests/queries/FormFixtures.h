#pragma once

#include "data/Database.h"

#include <QStringList>
#include <QVariantMap>

// Documents written straight into the test database, as an entry window
// would have saved them.
namespace forms {

inline const QString number = QStringLiteral("2404190001");

inline QStringList columnsOf(Database& db, const QString& table) {
    const RowSet r = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    QStringList out;
    for (int i = 0; i < r.count(); ++i)
        out << r.text(i, QStringLiteral("name"));
    return out;
}

inline qint64 insertRow(Database& db, const QString& table, const QVariantMap& values) {
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                .arg(table, values.keys().join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
            values.values());
    return db.lastInsertId();
}

inline qint64 addItem(Database& db, const QString& code, const QString& name,
                      const QString& standard = QString(), const QString& unit = QString(),
                      double price = 0, const QString& type = QStringLiteral("办公用品")) {
    return insertRow(db, QStringLiteral("UArticle"),
                     {{"theNum", code},
                      {"AName", name},
                      {"AStandard", standard},
                      {"AUnit", unit},
                      {"APrice", price},
                      {"AType", type}});
}

// A header with the common columns filled and the kind's own in extra.
inline void addHeader(Database& db, const QString& table, const QString& num,
                      QVariantMap extra = {}) {
    extra.insert("theNum", num);
    extra.insert("myDate", "2024-04-18");
    extra.insert("theDate", "2024-04-19");
    extra.insert("theUser", "系统管理员");
    if (!extra.contains("Remark"))
        extra.insert("Remark", "月度补货");
    if (!extra.contains("theDel"))
        extra.insert("theDel", 0);
    insertRow(db, table, extra);
}

struct Line {
    qint64 aid;
    double price;
    double count;
    QString remark;
    int del = 0;
    qint64 sid = 1; // the line's warehouse
};

// Lines numbered 1, 2, 3 ... in order; the price and warehouse go into
// whichever columns the kind's line table has.
inline void addLines(Database& db, const QString& table, const QString& num,
                     const QList<Line>& lines) {
    const QString bill = table + QStringLiteral("_Bill");
    const QStringList cols = columnsOf(db, bill);
    int myID = 0;
    for (const Line& l : lines) {
        QVariantMap v{{"theNum", num},      {"AID", l.aid},   {"theCount", l.count},
                      {"Remark", l.remark}, {"myID", ++myID}, {"theDel", l.del}};
        for (const char* price : {"APrice", "thePrice"})
            if (cols.contains(QLatin1String(price)))
                v.insert(price, l.price);
        for (const char* store : {"SID", "DBID", "RKID"})
            if (cols.contains(QLatin1String(store)))
                v.insert(store, l.sid);
        insertRow(db, bill, v);
    }
}

} // namespace forms
