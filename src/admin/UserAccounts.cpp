#include "admin/UserAccounts.h"

#include "admin/UserRights.h"
#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/PasswordHash.h"

namespace UserAccounts {

namespace {
EditField text(const QString& column, const QString& alias, const QString& caption, int maxLength,
               int row) {
    EditField f;
    f.column = column;
    f.alias = alias;
    f.caption = caption;
    f.maxLength = maxLength;
    f.row = row;
    return f;
}

QVariant initialHash(const EditRecord&) {
    return PasswordHash::hash(AppSettings::initialPassword());
}

bool matches(const QString& stored, const QString& password) {
    return stored.isEmpty() ? password.isEmpty() : PasswordHash::verify(stored, password);
}
} // namespace

EditDescriptor descriptor() {
    EditDescriptor d;
    d.table = QStringLiteral("SUser");
    // The password hash stays out of the list: nothing there shows it.
    d.listSql = QStringLiteral("select UName as 用户名,"
                               "Remark as 备注,"
                               "theM as 修改,theD as 删除,theE as 导出,"
                               "thePY,ID"
                               " from SUser"
                               " order by UName");
    d.hiddenColumns = {QStringLiteral("thePY")};
    d.group = QStringLiteral("用户信息");
    d.fields = {text(QStringLiteral("UName"), QStringLiteral("用户名"),
                     QStringLiteral("用  户  名："), 50, 0),
                text(QStringLiteral("Remark"), QStringLiteral("备注"),
                     QStringLiteral("备        注："), 100, 1)};
    d.nameAlias = QStringLiteral("用户名");
    d.pinyinColumn = QStringLiteral("thePY");
    d.checks = {EditCheck::notEmpty(QStringLiteral("用户名"),
                                    QStringLiteral("用户名 不能为空！请重新录入！")),
                EditCheck::unique(QStringLiteral("用户名"), QStringLiteral("用户名 添加重复！"))};
    // The name is what a user logs in with: a rename may not take another's.
    d.checks.last().onModify = true;
    auto no = [](const EditRecord&) { return QVariant(QStringLiteral("否")); };
    d.onInsert = {{QStringLiteral("UPass"), initialHash},
                  {QStringLiteral("theM"), no},
                  {QStringLiteral("theD"), no},
                  {QStringLiteral("theE"), no}};
    // Editing a user hands out the initial password again.
    d.onUpdate = {{QStringLiteral("UPass"), initialHash}};
    d.reloadAfterModify = true;
    d.deleteGuard = [](Database& db, const EditRecord& r) {
        if (db.query(QStringLiteral("select ID from SUser")).count() == 1)
            return QStringLiteral("用户只有一个了，不能删除！");
        const bool isAdmin =
            !db.query(QStringLiteral("select UID from SLevel where UID=? and MNum=?"),
                      {r.key, UserRights::userAdminCode})
                 .isEmpty();
        if (isAdmin && UserRights::otherUserAdmins(db, r.key) == 0)
            return UserRights::lockOutMessage();
        return QString();
    };
    return d;
}

QString message(PasswordResult result) {
    switch (result) {
    case PasswordResult::WrongOld:
        return QStringLiteral("原密码 错误，请重新录入！");
    case PasswordResult::SameAsOld:
        return QStringLiteral("新密码 与 原密码 一样，请重新录入！");
    case PasswordResult::Mismatch:
        return QStringLiteral("新密码 与 确认密码 不一致，请重新录入！");
    case PasswordResult::Changed:
        break;
    }
    return QStringLiteral("密码修改 保存成功！请重新登录软件！");
}

PasswordResult changePassword(Database& db, qint64 userId, const QString& oldPassword,
                              const QString& newPassword, const QString& confirmation) {
    const RowSet rs = db.query(QStringLiteral("select UPass from SUser where ID=?"), {userId});
    if (rs.count() != 1 || !matches(rs.text(0, "UPass"), oldPassword))
        return PasswordResult::WrongOld;
    if (newPassword == oldPassword)
        return PasswordResult::SameAsOld;
    if (newPassword != confirmation)
        return PasswordResult::Mismatch;
    db.exec(QStringLiteral("Update SUser set UPass=? Where ID=?"),
            {PasswordHash::hash(confirmation), userId});
    return PasswordResult::Changed;
}

bool isInitialPassword(const QString& password) {
    return password == AppSettings::initialPassword();
}

} // namespace UserAccounts
