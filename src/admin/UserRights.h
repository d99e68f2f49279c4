#pragma once

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

class Database;

// What a user may do: menu entries (SLevel codes), the three general rights
// (SUser.theM, theD, theE) and warehouses (SLW, by the warehouse's ID).  Read at login; every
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

struct Storage {
    qint64 id = 0;
    QString name;
};
// Every warehouse, in the order they were made.
QList<Storage> storages(Database& db);
// The warehouses the user works with: every one while the user has never
// been restricted to grants (all), else the granted IDs.
struct StorageGrants {
    bool all = true;
    QSet<qint64> ids;
};
StorageGrants grantedStorages(Database& db, qint64 userId);
// Restricts the user to these warehouses (none: to no warehouse at all).
void saveStorageRights(Database& db, qint64 userId, const QList<qint64>& ids);
// Lifts the restriction: every warehouse, also those made later.
void allowAllStorages(Database& db, qint64 userId);

// Users other than this one who may open 用户管理.
int otherUserAdmins(Database& db, qint64 userId);
} // namespace UserRights
