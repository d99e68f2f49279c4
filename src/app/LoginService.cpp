#include "app/LoginService.h"

#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/PasswordHash.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"

LoginService::Result LoginService::login(const QString& name, const QString& password) {
    if (name.isEmpty())
        return Result::NoUserName;
    const RowSet rs =
        DM().db().query(QStringLiteral("select * from SUser where UName=?"), {name});
    int matches = 0;
    int row = -1;
    for (int i = 0; i < rs.count(); ++i) {
        const QString stored = rs.text(i, QStringLiteral("UPass"));
        const bool ok = stored.isEmpty() ? password.isEmpty() : PasswordHash::verify(stored, password);
        if (ok) {
            ++matches;
            row = i;
        }
    }
    if (matches != 1)
        return Result::WrongPassword;

    // A hash of an earlier version costs more at every login than a new one:
    // made again now that the password is known.  Not being able to write it
    // does not stop the login.
    const QString stored = rs.text(row, QStringLiteral("UPass"));
    if (!stored.isEmpty() && PasswordHash::needsRehash(stored)) {
        try {
            DM().db().exec(QStringLiteral("UPDATE SUser SET UPass=? WHERE ID=?"),
                           {PasswordHash::hash(password), rs.integer(row, QStringLiteral("ID"))});
        } catch (const DatabaseError&) {
        }
    }

    LoginContext& ctx = LoginContext::current();
    ctx.loadUser(rs.integer(row, QStringLiteral("ID")),
                 Clock::today().toString(QStringLiteral("yyyy-MM-dd")));
    ctx.UserPass = password;
    return Result::Ok;
}

QStringList LoginService::grantedMenuCodes() {
    const RowSet rs = DM().db().query(QStringLiteral("select MNum from SLevel Where UID=? order by MNum"),
                                      {LoginContext::current().UserID.toLongLong()});
    QStringList codes;
    for (int i = 0; i < rs.count(); ++i)
        codes << rs.text(i, QStringLiteral("MNum"));
    return codes;
}
