#pragma once

#include <QString>
#include <QStringList>

// The login rules, apart from the login window.
class LoginService {
public:
    enum class Result { Ok, NoUserName, WrongPassword };

    // Logs in when exactly one user has this name and password; fills the
    // login context (name, password, working date, ID, rights, warehouses).
    static Result login(const QString& name, const QString& password);

    // The granted menu codes of the logged-in user, in code order.
    static QStringList grantedMenuCodes();
};
