#pragma once

#include <QChar>
#include <QList>
#include <QString>

// The main window's menus as data: captions, accelerators and the window
// each entry opens.  The menu-right codes come from positions in here.
struct MenuEntryDef {
    QString caption; // "-" for a separator
    QChar accel;
    QString window; // window class, or one of the actions below
    bool testsOwnEntry = false; // has a tool button, or is 物品申请查询

    bool isSeparator() const { return caption == QLatin1String("-"); }
};

struct TopMenuDef {
    QString caption; // with its accelerator, e.g. "文件【&F】"
    bool grantable;  // the first five menus; Help is never restricted
    QList<MenuEntryDef> entries;
};

namespace MenuLayout {
inline const QString quitAction = QStringLiteral("quit");
inline const QString helpAction = QStringLiteral("help");
inline const QString webAction = QStringLiteral("website");

const QList<TopMenuDef>& menus();
// "pqq": top-level index, then the position inside the menu counting
// separators, as two digits.
QString code(int menu, int position);
// The caption as shown: caption, a blank, "&" and the accelerator.
QString actionText(const MenuEntryDef& e);
// Every grantable entry as (code, caption + " " or "-"), in menu order.
QList<QPair<QString, QString>> rightCodes();
} // namespace MenuLayout
