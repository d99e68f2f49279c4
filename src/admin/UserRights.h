#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

// What a user may do: menu entries (SLevel codes), the three general rights
// (SUser.theM, theD, theE) and warehouses (SLW names).  Read at login; every
// save here replaces a user's rights in one transaction.
namespace UserRights {
// The code of 用户管理: somebody must always keep it, or nobody could grant
// rights again.
inline const QString userAdminCode = QStringLiteral("000");
QString lockOutMessage();

struct MenuRights {
    QSet<QString> codes;
    // Ticked only when stored exactly as "是" (an empty value is granted at
    // login, but shows unticked).
    bool modify = false;
    bool remove = false;
    bool exportData = false;
};

// SMenu in code order: (code, caption).
QList<QPair<QString, QString>> menuCatalogue(Database& db);
MenuRights readMenuRights(Database& db, qint64 userId);
// Replaces the user's menu codes and general rights.  Refused, with nothing
// written, when afterwards no user could open 用户管理: returns the refusal
// text then, empty on success.
QString saveMenuRights(Database& db, qint64 userId, const QStringList& codes, bool modify,
                       bool remove, bool exportData);

// Every warehouse name, and the ones granted to the user.
QStringList storageNames(Database& db);
QSet<QString> grantedStorages(Database& db, qint64 userId);
// Replaces the user's warehouses.
void saveStorageRights(Database& db, qint64 userId, const QStringList& names);

// Users other than this one who may open 用户管理.
int otherUserAdmins(Database& db, qint64 userId);
} // namespace UserRights
