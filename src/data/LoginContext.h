#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Who is working, on which date, with which rights and warehouses: set once
// at login and read everywhere for the rest of the run.
struct LoginContext {
    QString AppPath; // the data folder, with a trailing "/"
    QString Edition;
    QString VersionText;
    QString UserName;
    QString UserPass; // in memory only
    QString UserID;
    QString WorkDate; // "yyyy-mm-dd", fixed at login
    QString RightModify;
    QString RightDelete;
    QString RightExport;

    // A right is refused only by exactly "否".
    static bool granted(const QString& right) { return right != QStringLiteral("否"); }
    bool canModify() const { return granted(RightModify); }
    bool canDelete() const { return granted(RightDelete); }
    bool canExport() const { return granted(RightExport); }

    // The warehouses the user works with, by ID: a rename changes nothing.
    // A user who was never granted warehouses works with every one of them
    // (AllStorages); one whose grants are all gone works with none.
    bool AllStorages = true;
    QList<qint64> UserStorageIDs;
    void grantStorages(const QList<qint64>& ids) {
        AllStorages = false;
        UserStorageIDs = ids;
    }
    void allowAllStorages() {
        AllStorages = true;
        UserStorageIDs.clear();
    }

    // The warehouse restriction "AND (column IN (?, ...)) " on a warehouse ID
    // column, with its values: empty for a user with every warehouse, a
    // condition no row meets for a user with none.
    QString storageCondition(const QString& column, QVariantList& params) const;

    // Sets the user's name, ID, rights and warehouses from the database and
    // the working date ("yyyy-mm-dd").  The password is not touched.
    void loadUser(qint64 userId, const QString& workDate);

    static LoginContext& current();
};

// The defaults (SMRX row 1) and the organisation's name, read once after
// login and kept for the run.
struct RunDefaults {
    QString theCK;
    QString theJBR;
    QString theCGR;
    QString theGH;
    QString thePZR;
    bool theFKC = false;
    bool theTX = false;
    bool YJMin = false;
    bool YJMax = false;
    QString UnitName;

    static RunDefaults& current();
};
