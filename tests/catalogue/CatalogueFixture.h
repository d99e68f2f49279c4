#pragma once

// Small helpers shared by the catalogue tests: sample items, and typing
// and finding widgets as a user would.

#include "Typing.h"
#include "data/Database.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QWidget>
#include <QtTest>

namespace fixture {

template <typename T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

inline void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

inline QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// An item as an earlier day created it; returns its ID.
inline qint64 addItem(Database& db, const QString& code, const QString& name,
                      const QString& date = QStringLiteral("2024-04-01")) {
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
            "Remark, YJMin, YJMax, theYJ, thePY, theDate) "
            "values(?, '文具', ?, 'A4', '箱', 12.5, 0, '', 9, 99, '否', 'X', ?)",
            {code, name, date});
    return db.lastInsertId();
}

// Item, stock and ledger-free columns of one item as one text.
inline QString item(Database& db, qint64 id) {
    const RowSet rs = db.query("select theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
                               "Remark, YJMin, YJMax, theYJ, thePY, theDate "
                               "from UArticle where ID = ?",
                               {id});
    if (rs.isEmpty())
        return QString();
    QStringList out;
    for (const QString& c : rs.columns())
        out << rs.text(0, c);
    return out.join(QLatin1Char('|'));
}

} // namespace fixture
