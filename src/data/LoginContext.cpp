#include "data/LoginContext.h"

#include "data/TfrmDM.h"

LoginContext& LoginContext::current() {
    static LoginContext c;
    return c;
}

RunDefaults& RunDefaults::current() {
    static RunDefaults d;
    return d;
}

QString LoginContext::storageCondition(const QString& column, QVariantList& params) const {
    if (AllStorages)
        return QString();
    if (UserStorageIDs.isEmpty())
        return QStringLiteral("AND (1=0) ");
    QStringList marks;
    for (const qint64 id : UserStorageIDs) {
        params << id;
        marks << QStringLiteral("?");
    }
    return QStringLiteral("AND (%1 IN (%2)) ").arg(column, marks.join(QLatin1Char(',')));
}

void LoginContext::loadUser(qint64 userId, const QString& workDate) {
    Database& db = DM().db();
    const RowSet user = db.query(QStringLiteral("select * from SUser where ID=?"), {userId});
    const bool found = user.count() > 0;
    UserID = QString::number(userId);
    UserName = found ? user.text(0, "UName") : QString();
    RightModify = found ? user.text(0, "theM") : QString();
    RightDelete = found ? user.text(0, "theD") : QString();
    RightExport = found ? user.text(0, "theE") : QString();
    WorkDate = workDate;
    // Grants count by the warehouse's key; they decide only for a user who
    // has been given grants (see SUser.StorageGrants).
    if (found && user.integer(0, "StorageGrants") != 0) {
        QList<qint64> ids;
        const RowSet s = db.query(
            QStringLiteral("SELECT SID FROM SLW WHERE (UID = ?) AND (SID IS NOT NULL)"), {userId});
        for (int i = 0; i < s.count(); ++i)
            ids << s.integer(i, "SID");
        grantStorages(ids);
    } else {
        allowAllStorages();
    }
}
