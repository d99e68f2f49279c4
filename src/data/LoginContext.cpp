#include "data/LoginContext.h"

#include "data/Dialect.h"
#include "data/TfrmDM.h"

LoginContext& LoginContext::current() {
    static LoginContext c;
    return c;
}

RunDefaults& RunDefaults::current() {
    static RunDefaults d;
    return d;
}

QString LoginContext::storageCondition(const QString& column, EmptyStorages whenEmpty,
                                       QVariantList& params) const {
    if (UserStorages.isEmpty()) {
        if (whenEmpty == EmptyStorages::Skip)
            return QString();
        // The empty list still restricts: nothing matches.
        return QStringLiteral("AND (1=0) ");
    }
    return QStringLiteral("AND (%1 IN %2) ").arg(column, Dialect::inList(UserStorages, params));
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
    UserStorages.clear();
    const RowSet s = db.query(QStringLiteral("SELECT SName FROM SLW WHERE (UID = ?)"), {userId});
    for (int i = 0; i < s.count(); ++i)
        UserStorages << s.text(i, "SName");
}
