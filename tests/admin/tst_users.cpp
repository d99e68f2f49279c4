/*
 * Tests user administration: the EditCycle over UserAccounts::descriptor() for adding, editing and
 * deleting users, TfrmLevel for menu rights and the modify, delete and export flags, TfrmLW for
 * warehouse rights, TfrmUser for opening both rights dialogs, and TfrmChangePass. Each test builds
 * a TestDatabase that already holds 系统管理员 with ID 1, adds users through the helpers, and scripts
 * Yes/No answers and records messages through ScriptedPrompt. Results are checked both in the
 * windows and in the SUser, SLevel and SLW tables. t.loginAs reloads LoginContext, so saved rights
 * are checked the way the next login sees them.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "admin/MasterTables.h"
#include "admin/TfrmChangePass.h"
#include "admin/TfrmLW.h"
#include "admin/TfrmLevel.h"
#include "admin/TfrmUser.h"
#include "admin/UserAccounts.h"
#include "admin/UserRights.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/PasswordHash.h"
#include "widgets/EditCycle.h"
#include "widgets/RowSetModel.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

namespace {
// Reads the first column of the query's result as an int, for count(*) checks.
int count(Database& db, const QString& sql, const Params& params = {}) {
    return db.scalar(sql, params).toInt();
}

// A user with a password and menu codes; returns the ID.
qint64 addUser(Database& db, const QString& name, const QString& password,
               const QStringList& codes = {}) {
    // Stores only the password's hash and sets all three flags to 是; the new ID is read back as
    // max(ID), then one SLevel row is added per menu code, none for the default empty list.
    db.exec("INSERT INTO SUser(UName, UPass, theM, theD, theE) VALUES(?, ?, '是', '是', '是')",
            {name, PasswordHash::hash(password)});
    const qint64 id = db.scalar("select max(ID) from SUser").toLongLong();
    for (const QString& c : codes)
        db.exec("INSERT INTO SLevel(UID, MNum) VALUES(?, ?)", {id, c});
    return id;
}

bool passwordIs(Database& db, qint64 id, const QString& password) {
    // Checks through PasswordHash::verify against the stored hash, because UPass never holds the
    // plain password.
    return PasswordHash::verify(db.scalar("select UPass from SUser where ID=?", {id}).toString(),
                                password);
}

// Texts of the checked items in list order; the texts include the code prefix, e.g. "100&物品申请单 ".
QStringList ticked(QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->checkState() == Qt::Checked)
            out << list->item(i)->text();
    return out;
}

// Matches the whole item text, including the code, the & and any trailing space, and sets every
// item with that text.
void setTicked(QListWidget* list, const QString& text, bool on) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == text)
            list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}
} // namespace

class TestUsers : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    // The row set has no UPass column, so the password hash never reaches the grid.
    void newAndEditedUsersGetTheInitialPassword() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        EditCycle c(UserAccounts::descriptor(), db);
        c.myRef();
        QVERIFY(!c.model()->rowSet().columns().contains("UPass", Qt::CaseInsensitive));

        c.append();
        // The first save fails for the empty name and the second for the duplicate of 系统管理员, which
        // gives the two messages in that order.
        QVERIFY(!c.save());
        c.setValue("用户名", "系统管理员");
        QVERIFY(!c.save());
        QCOMPARE(prompt->texts(),
                 (QStringList{"用户名 不能为空！请重新录入！", "用户名 添加重复！"}));
        c.setValue("用户名", "O'Neil 张");
        c.setValue("备注", "仓管");
        QVERIFY(c.save());
        const qint64 id =
            db.scalar("select ID from SUser where UName=?", {"O'Neil 张"}).toLongLong();
        QVERIFY(passwordIs(db, id, "402913"));
        // A new user starts with all three flags 否, and thePY is built from the name: O'Neil gives
        // ONEIL, 张 gives Z, and the quote and space are dropped.
        QCOMPARE(db.scalar("select theM || theD || theE || thePY from SUser where ID=?", {id})
                     .toString(),
                 QStringLiteral("否否否ONEILZ"));

        // Editing the remark hands out the initial password again.
        db.exec("update SUser set UPass=? where ID=?", {PasswordHash::hash("mine"), id});
        // After the save the cycle's current row is still the new user.
        QVERIFY(c.rowValue("ID").toLongLong() == id);
        QVERIFY(c.modify());
        c.setValue("备注", "库管");
        QVERIFY(c.save());
        QVERIFY(passwordIs(db, id, "402913"));
        QCOMPARE(c.rowValue("备注"), QStringLiteral("库管"));
    }

    void deleteRules_data() {
        // Each entry is a name, a colon, and comma-separated menu codes for SLevel.
        QTest::addColumn<QStringList>("others"); // further users, "name:codes"
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QString>("message");
        const QString ask = "确认要删除吗？该删除将不可恢复！";
        // The four cases: only one user left; the administrator is the only holder of code 000
        // while 张三 has only 100; an ordinary clerk; and a second 000 holder, 李四, who lets the
        // logged-in administrator be deleted.
        QTest::newRow("last user") << QStringList{} << "系统管理员"
                                   << "用户只有一个了，不能删除！";
        QTest::newRow("last one who may grant rights")
            << QStringList{"张三:100"} << "系统管理员" << UserRights::lockOutMessage();
        QTest::newRow("a clerk") << QStringList{"张三:100"} << "张三" << ask;
        QTest::newRow("logged-in user, another administrator left")
            << QStringList{"李四:000"} << "系统管理员" << ask;
    }
    void deleteRules() {
        QFETCH(QStringList, others);
        QFETCH(QString, victim);
        QFETCH(QString, message);
        TestDatabase t;
        Database& db = t.db();
        for (const QString& o : others)
            addUser(db, o.section(':', 0, 0), "x", o.section(':', 1).split(','));
        auto* prompt = ScriptedPrompt::install();
        // The single scripted Yes answers the delete confirmation.
        prompt->answers = {true};
        EditCycle c(UserAccounts::descriptor(), db);
        c.myRef();
        for (int r = 0; r < c.rowCount(); ++r)
            if (c.model()->text(r, "用户名") == victim)
                c.setCurrentRow(r);
        const int before = count(db, "select count(*) from SUser");
        // The row count drops by one only when remove() returns true, and the victim's row must
        // then be gone.
        const bool deleted = c.remove();
        QCOMPARE(prompt->texts(), QStringList{message});
        QCOMPARE(count(db, "select count(*) from SUser"), before - (deleted ? 1 : 0));
        QCOMPARE(count(db, "select count(*) from SUser where UName=?", {victim}), deleted ? 0 : 1);
    }

    void menuRightsDialog() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        const qint64 id = addUser(db, "张三", "x", {"002", "100"});
        // An empty theM shows unticked like 否; theD 是 shows ticked.
        db.exec("update SUser set theM='', theD='是', theE='否' where ID=?", {id});

        TfrmLevel w(id, "张三");
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("张三 的操作权限"));
        // The list has one item per SMenu row, each shown as code&caption.
        QCOMPARE(w.list()->count(), count(db, "select count(*) from SMenu"));
        QCOMPARE(w.list()->item(0)->text(), QStringLiteral("000&用户管理 "));
        // A separator's code is a right like any other; an empty right shows unticked.
        QCOMPARE(ticked(w.list()), (QStringList{"002&-", "100&物品申请单 "}));
        QCOMPARE(w.modifyBox()->isChecked(), false);
        QCOMPARE(w.deleteBox()->isChecked(), true);
        QCOMPARE(w.exportBox()->isChecked(), false);

        // 全选 and back: everything follows its state.
        w.allBox()->click();
        // 全选 ticks every item and all three flag boxes; a second click clears them all.
        QCOMPARE(ticked(w.list()).size(), w.list()->count());
        QVERIFY(w.modifyBox()->isChecked() && w.exportBox()->isChecked());
        w.allBox()->click();
        QVERIFY(ticked(w.list()).isEmpty() && !w.deleteBox()->isChecked());

        setTicked(w.list(), "200&库存物品一览表 ", true);
        setTicked(w.list(), "401&部门设置 ", true);
        w.modifyBox()->setChecked(true);
        // After clearing everything, only 200 and 401 plus the modify flag are ticked, so 002 and
        // 100 are dropped from SLevel and the flags become 是否否.
        w.saveButton()->click();
        QCOMPARE(prompt->texts(), QStringList{"张三 的操作权限 保存成功！重新登录软件后生效。"});
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(db.scalar("select theM || theD || theE from SUser where ID=?", {id}).toString(),
                 QStringLiteral("是否否"));

        // At the next login.
        t.loginAs(id);
        QVERIFY(LoginContext::current().canModify() && !LoginContext::current().canDelete());
        // The saved codes come back as exactly 200 and 401.
        const RowSet codes = db.query("select MNum from SLevel where UID=? order by MNum", {id});
        QCOMPARE(codes.count(), 2);
        QCOMPARE(codes.text(0, "MNum") + codes.text(1, "MNum"), QStringLiteral("200401"));
    }

    void rightsSaveIsAllOrNothing() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        const qint64 id = addUser(db, "张三", "x", {"100", "102"});
        // The trigger aborts any insert of code 200, so the save fails partway through its
        // inserts.
        db.exec("create trigger refuse_code before insert on SLevel when new.MNum = '200' "
                "begin select raise(abort, 'disk full'); end");
        TfrmLevel w(id, "张三");
        w.show();
        setTicked(w.list(), "105&领用出库单 ", true);
        setTicked(w.list(), "200&库存物品一览表 ", true);
        w.saveButton()->click();
        QCOMPARE(prompt->shown.size(), 1);
        QVERIFY(prompt->lastText().contains("disk full"));
        // After the failure the two original rows (100, 102) remain and 105 was not kept, so no
        // part of the save stays; the single message carries the database error and the dialog
        // stays open.
        QCOMPARE(count(db, "select count(*) from SLevel where UID=?", {id}), 2);
        QCOMPARE(count(db, "select count(*) from SLevel where UID=? and MNum='105'", {id}), 0);
        QVERIFY(w.isVisible());
    }

    void lockOutRefused() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        addUser(db, "张三", "x", {"100"});
        const int levels = count(db, "select count(*) from SLevel");
        // ID 1 is the administrator; unticking 000 would leave nobody with 用户管理, since 张三 holds
        // only 100.
        TfrmLevel w(1, "系统管理员");
        w.show();
        setTicked(w.list(), "000&用户管理 ", false);
        w.saveButton()->click();
        QCOMPARE(prompt->texts(), QStringList{UserRights::lockOutMessage()});
        QCOMPARE(count(db, "select count(*) from SLevel"), levels);
        QCOMPARE(count(db, "select count(*) from SLevel where UID=1 and MNum='000'"), 1);
        QVERIFY(w.isVisible());

        // Once another user may open 用户管理, the administrator may give it up.
        QCOMPARE(UserRights::saveMenuRights(db, 2, {"000", "100"}, false, false, false), QString());
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(),
                 QStringLiteral("系统管理员 的操作权限 保存成功！重新登录软件后生效。"));
        QCOMPARE(count(db, "select count(*) from SLevel where UID=1 and MNum='000'"), 0);
    }

    void storageRightsFollowRenames() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        db.exec("insert into SStorage(SName) values('二号库'), ('三号库')");
        const qint64 id = addUser(db, "张三", "x");
        {
            TfrmLW w(id, "张三");
            w.show();
            QCOMPARE(w.windowTitle(), QStringLiteral("张三 的仓库权限"));
            // The two added warehouses plus the one already in TestDatabase, 物品仓库.
            QCOMPARE(w.list()->count(), 3);
            // Never restricted: every warehouse is the user's.
            QCOMPARE(ticked(w.list()).size(), 3);
            setTicked(w.list(), "物品仓库", false);
            setTicked(w.list(), "三号库", false);
            // Leaves only 二号库 ticked, so one SLW row is saved for the user.
            w.saveButton()->click();
            QCOMPARE(prompt->texts(),
                     QStringList{"张三 的仓库权限 保存成功！重新登录软件后生效。"});
        }
        t.loginAs(id);
        const qint64 second = db.scalar("select ID from SStorage where SName='二号库'").toLongLong();
        // With a grant row saved, the login no longer has every warehouse, only 二号库's ID.
        QVERIFY(!LoginContext::current().AllStorages);
        QCOMPARE(LoginContext::current().UserStorageIDs, QList<qint64>{second});

        // The warehouse editor renames it: the grant follows.
        t.loginAs(1);
        EditCycle c(MasterTables::storage(), db);
        c.myRef();
        // Row 1 of the warehouse editor is 二号库.
        c.setCurrentRow(1);
        QVERIFY(c.modify());
        c.setValue("仓库名称", "O'Neil 库");
        QVERIFY(c.save());
        TfrmLW again(id, "张三");
        again.show();
        // The grant is kept by warehouse ID, so after the rename the dialog ticks the new name and
        // the login still gets the same ID.
        QCOMPARE(ticked(again.list()), QStringList{"O'Neil 库"});

        t.loginAs(id);
        QCOMPARE(LoginContext::current().UserStorageIDs, QList<qint64>{second});

        // Nothing ticked asks what it means; No keeps the grants as they are.
        setTicked(again.list(), "O'Neil 库", false);
        // Clears earlier messages so that only the question is compared.
        prompt->shown.clear();
        prompt->answers = {false};
        again.saveButton()->click();
        QCOMPARE(prompt->texts(), QStringList{TfrmLW::noStorageQuestion()});
        // Answering No leaves the one SLW row and keeps the dialog open.
        QCOMPARE(count(db, "select count(*) from SLW where UID=?", {id}), 1);
        QVERIFY(again.isVisible());
        // Yes: no rows, every warehouse at the next login.
        prompt->answers = {true};
        again.saveButton()->click();
        // Answering Yes deletes every SLW row for the user, which the next login reads as access
        // to all warehouses.
        QCOMPARE(count(db, "select count(*) from SLW where UID=?", {id}), 0);
        t.loginAs(id);
        QVERIFY(LoginContext::current().AllStorages);
    }

    void userWindowOpensRightsOfCurrentRow() {
        TestDatabase t;
        addUser(t.db(), "张三", "x");
        TfrmUser w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("用户管理"));
        // The administrator and 张三.
        QCOMPARE(w.cycle()->rowCount(), 2);
        w.cycle()->setCurrentRow(1);
        const QString name = w.cycle()->rowValue("用户名");
        // rightsDialog hands back a new dialog that the caller owns, titled with the current row's
        // user name.
        std::unique_ptr<QDialog> menu(w.rightsDialog(TfrmUser::Rights::Menu));
        std::unique_ptr<QDialog> storage(w.rightsDialog(TfrmUser::Rights::Storage));
        QCOMPARE(menu->windowTitle(), name + " 的操作权限");
        QCOMPARE(storage->windowTitle(), name + " 的仓库权限");
        w.newButton()->click();
        // While a new, unsaved row is being entered there is no user to open rights for, and
        // rightsDialog returns null.
        QVERIFY(!w.rightsDialog(TfrmUser::Rights::Menu));
    }

    void passwordChange_data() {
        QTest::addColumn<QString>("oldPassword");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("message");
        // The objectName of the box that should have focus after a refusal; empty means the change
        // succeeds.
        QTest::addColumn<QString>("focus");
        QTest::newRow("wrong old") << "x"
                                   << "new"
                                   << "new"
                                   << "原密码 错误，请重新录入！"
                                   << "oldBox";
        QTest::newRow("new equals old") << "old1"
                                        << "old1"
                                        << "old1"
                                        << "新密码 与 原密码 一样，请重新录入！"
                                        << "newBox";
        QTest::newRow("mismatch") << "old1"
                                  << "new"
                                  << "neu"
                                  << "新密码 与 确认密码 不一致，请重新录入！"
                                  << "confirmBox";
        QTest::newRow("changed") << "old1"
                                 << "new"
                                 << "new"
                                 << "密码修改 保存成功！请重新登录软件！" << QString();
        QTest::newRow("to an empty one") << "old1"
                                         << ""
                                         << ""
                                         << "密码修改 保存成功！请重新登录软件！" << QString();
    }
    void passwordChange() {
        QFETCH(QString, oldPassword);
        QFETCH(QString, newPassword);
        QFETCH(QString, confirmation);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase t;
        Database& db = t.db();
        // Two users share the name: only the logged-in one changes.
        const qint64 id = addUser(db, "张三", "old1");
        const qint64 namesake = addUser(db, "张三", "other");
        t.loginAs(id);
        auto* prompt = ScriptedPrompt::install();
        TfrmChangePass w;
        w.show();
        w.activateWindow();
        // The window must be active for focusWidget() below to name its box.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.oldBox()->setText(oldPassword);
        w.newBox()->setText(newPassword);
        w.confirmBox()->setText(confirmation);
        QTest::keyClick(w.confirmBox(), Qt::Key_Return); // 确认 is the default button
        QCOMPARE(prompt->texts(), QStringList{message});
        const bool changed = focus.isEmpty();
        // A successful change closes the window; a refusal keeps it open and moves focus to the
        // box at fault.
        QCOMPARE(w.isVisible(), !changed);
        if (!changed)
            QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QCOMPARE(passwordIs(db, id, "old1"), !changed);
        // Skipped when the new password equals old1, since the old-password check already covers
        // that case.
        if (newPassword != "old1")
            QCOMPARE(passwordIs(db, id, newPassword), changed);
        QVERIFY(passwordIs(db, namesake, "other"));
        // After a change LoginContext holds the new plain password; after a refusal it stays
        // empty.
        QCOMPARE(LoginContext::current().UserPass, changed ? newPassword : QString());
    }
};

QTEST_MAIN(TestUsers)
#include "tst_users.moc"
