#include "admin/UserRights.h"

#include "data/Database.h"

namespace UserRights {

QString lockOutMessage() {
    return QStringLiteral("至少要有一个用户拥有 用户管理 权限，否则将无人能再设置权限！");
}

QList<QPair<QString, QString>> menuCatalogue(Database& db) {
    const RowSet rs = db.query(QStringLiteral("select MNum, MName from SMenu Order by MNum"));
    QList<QPair<QString, QString>> out;
    for (int i = 0; i < rs.count(); ++i)
        out.append({rs.text(i, "MNum"), rs.text(i, "MName")});
    return out;
}

MenuRights readMenuRights(Database& db, qint64 userId) {
    MenuRights r;
    const RowSet codes = db.query(QStringLiteral("select MNum from SLevel where UID=?"), {userId});
    for (int i = 0; i < codes.count(); ++i)
        r.codes.insert(codes.text(i, "MNum"));
    const RowSet user =
        db.query(QStringLiteral("SELECT theM, theD, theE FROM SUser WHERE (ID = ?)"), {userId});
    if (user.count() > 0) {
        const QString yes = QStringLiteral("是");
        r.modify = user.text(0, "theM") == yes;
        r.remove = user.text(0, "theD") == yes;
        r.exportData = user.text(0, "theE") == yes;
    }
    return r;
}

int otherUserAdmins(Database& db, qint64 userId) {
    return db
        .scalar(QStringLiteral("select count(distinct SUser.ID) from SLevel INNER JOIN SUser ON "
                               "SLevel.UID = SUser.ID where SLevel.MNum = ? and SUser.ID <> ?"),
                {userAdminCode, userId})
        .toInt();
}

QString saveMenuRights(Database& db, qint64 userId, const QStringList& codes, bool modify,
                       bool remove, bool exportData) {
    if (!codes.contains(userAdminCode) && otherUserAdmins(db, userId) == 0)
        return lockOutMessage();
    auto yesNo = [](bool b) { return b ? QStringLiteral("是") : QStringLiteral("否"); };
    Transaction tx(db);
    db.exec(QStringLiteral("Delete from SLevel where UID=?"), {userId});
    for (const QString& code : codes)
        db.exec(QStringLiteral("insert into SLevel(UID,MNum) Values(?,?)"), {userId, code});
    db.exec(QStringLiteral("UPDATE SUser SET theM = ?, theD = ?, theE = ? WHERE (ID = ?)"),
            {yesNo(modify), yesNo(remove), yesNo(exportData), userId});
    tx.commit();
    return QString();
}

QList<Storage> storages(Database& db) {
    const RowSet rs = db.query(QStringLiteral("SELECT ID, SName FROM SStorage ORDER BY ID"));
    QList<Storage> out;
    for (int i = 0; i < rs.count(); ++i)
        out.append({rs.integer(i, "ID"), rs.text(i, "SName")});
    return out;
}

StorageGrants grantedStorages(Database& db, qint64 userId) {
    StorageGrants g;
    g.all = db.scalar(QStringLiteral("SELECT StorageGrants FROM SUser WHERE ID = ?"), {userId})
                .toLongLong() == 0;
    const RowSet rs = db.query(
        QStringLiteral("SELECT SID FROM SLW WHERE (UID = ?) AND (SID IS NOT NULL)"), {userId});
    for (int i = 0; i < rs.count(); ++i)
        g.ids.insert(rs.integer(i, "SID"));
    return g;
}

void saveStorageRights(Database& db, qint64 userId, const QList<qint64>& ids) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SLW WHERE (UID = ?)"), {userId});
    // The name is copied for display only.
    for (const qint64 id : ids)
        db.exec(QStringLiteral("INSERT INTO SLW (UID, SID, SName) "
                               "SELECT ?, ID, SName FROM SStorage WHERE ID = ?"),
                {userId, id});
    db.exec(QStringLiteral("UPDATE SUser SET StorageGrants = 1 WHERE ID = ?"), {userId});
    tx.commit();
}

void allowAllStorages(Database& db, qint64 userId) {
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM SLW WHERE (UID = ?)"), {userId});
    db.exec(QStringLiteral("UPDATE SUser SET StorageGrants = 0 WHERE ID = ?"), {userId});
    tx.commit();
}

} // namespace UserRights
