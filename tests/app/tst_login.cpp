/*
 * Exercises login from the service layer up to the windows. LoginService::login runs against users
 * written straight into SUser with PasswordHash, and fills the LoginContext with user, work date,
 * rights and warehouses. Other tests cover rehashing an older libsodium hash and TfrmLogin driven
 * by keys, including the TfrmChangePass dialog that comes up at login. The last test creates a
 * user through TfrmUser and its rights dialogs, logs in as that user and checks what TfrmMain
 * shows. LoginContext::current() is process-wide, so tests reset it or read it right after the
 * login under test.
 */
#include "../documents/ModalHelper.h"
#include "ScriptedPrompt.h"
#include "Typing.h"
#include "TestDatabase.h"
#include "admin/TfrmChangePass.h"
#include "admin/TfrmLW.h"
#include "admin/TfrmLevel.h"
#include "admin/TfrmUser.h"
#include "admin/UserRights.h"
#include "admin/UserAccounts.h"
#include "app/LoginService.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "data/LoginContext.h"
#include "data/PasswordHash.h"
#include "data/TfrmDM.h"
#include "widgets/EditCycle.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QtTest>
#include <sodium.h>

class TestLogin : public QObject {
    Q_OBJECT

    void addUser(Database& db, const QString& name, const QString& password,
                 const QString& modify = QStringLiteral("是")) {
        // Stores the PasswordHash of the password, never the plain text; the delete right is fixed
        // to 否 and the export right to NULL, while the modify right comes from the caller.
        db.exec("INSERT INTO SUser(UName, UPass, theM, theD, theE) VALUES(?, ?, ?, '否', NULL)",
                {name, PasswordHash::hash(password), modify});
    }

private slots:
    void init() { ScriptedPrompt::install(); }

    void rules_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("result");
        // The 系统管理员 account that TestDatabase provides accepts an empty password.
        QTest::newRow("admin, empty password") << "系统管理员" << "" << int(LoginService::Result::Ok);
        QTest::newRow("admin, wrong password") << "系统管理员" << "x" << int(LoginService::Result::WrongPassword);
        QTest::newRow("no user chosen") << "" << "" << int(LoginService::Result::NoUserName);
        // An unknown name gives the same WrongPassword result as a wrong password.
        QTest::newRow("unknown user") << "无此人" << "" << int(LoginService::Result::WrongPassword);
        // Quotes in the name and the password must reach the query as bound values; the user is
        // added with exactly these.
        QTest::newRow("quote in name") << "O'Neil" << "p'w" << int(LoginService::Result::Ok);
        // 张三 exists twice with password 123, and that login is refused, while the single 张三 row
        // with 456 logs in.
        QTest::newRow("same name and password twice") << "张三" << "123" << int(LoginService::Result::WrongPassword);
        QTest::newRow("same name, other password") << "张三" << "456" << int(LoginService::Result::Ok);
    }
    void rules() {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(int, result);
        // TestDatabase is given the work date, and a successful login must copy it into
        // ctx.WorkDate.
        TestDatabase t("2024-04-19");
        addUser(t.db(), "O'Neil", "p'w");
        addUser(t.db(), "张三", "123");
        addUser(t.db(), "张三", "123");
        addUser(t.db(), "张三", "456");
        // Reset first, so that a refused login is seen to leave UserName empty rather than keep an
        // earlier user.
        LoginContext::current() = LoginContext();
        QCOMPARE(int(LoginService::login(name, password)), result);
        const LoginContext& ctx = LoginContext::current();
        if (result == int(LoginService::Result::Ok)) {
            QCOMPARE(ctx.UserName, name);
            // UserPass holds the password as typed, not its hash.
            QCOMPARE(ctx.UserPass, password);
            QCOMPARE(ctx.WorkDate, QStringLiteral("2024-04-19"));
            QVERIFY(!ctx.UserID.isEmpty());
        } else {
            QVERIFY(ctx.UserName.isEmpty());
        }
    }

    void contextRightsAndWarehouses_data() {
        QTest::addColumn<QStringList>("warehouses");
        QTest::newRow("never granted") << QStringList();
        QTest::newRow("one") << QStringList{"物品仓库"};
        QTest::newRow("two") << QStringList{"物品仓库", "O'库"};
    }
    void contextRightsAndWarehouses() {
        QFETCH(QStringList, warehouses);
        TestDatabase t;
        t.db().exec("INSERT INTO SStorage(SName) VALUES('O''库')");
        t.db().exec("INSERT INTO SStorage(SName) VALUES('三号库')");
        // The last argument leaves theM as an empty string; the canModify check below reads it.
        addUser(t.db(), "李四", "pw", QString()); // modify right left empty
        const qint64 id = t.db().lastInsertId();
        QList<qint64> ids;
        for (const QString& w : warehouses)
            ids << t.db().scalar("SELECT ID FROM SStorage WHERE SName=?", {w}).toLongLong();
        // With no warehouses nothing is saved, which the login reads as access to all of them.
        if (!ids.isEmpty())
            UserRights::saveStorageRights(t.db(), id, ids);
        QCOMPARE(LoginService::login("李四", "pw"), LoginService::Result::Ok);
        const LoginContext& ctx = LoginContext::current();
        QCOMPARE(ctx.AllStorages, warehouses.isEmpty());
        QCOMPARE(ctx.UserStorageIDs, ids);
        QVERIFY(ctx.canModify());   // empty grants
        QVERIFY(!ctx.canDelete());  // exactly 否 refuses
        QVERIFY(ctx.canExport());   // NULL grants

        Params params;
        // Gives an empty condition when all warehouses are allowed, and otherwise adds one bound
        // parameter per granted warehouse.
        const QString condition = ctx.storageCondition("SID", params);
        QCOMPARE(condition.isEmpty(), warehouses.isEmpty());
        QCOMPARE(params.size(), warehouses.size());
        // The warehouse lookup shows the user's warehouses, or all of them.
        const int shown = DM().DBComStorage()->rowCount();
        // Three means the one warehouse TestDatabase provides plus the two inserted above.
        QCOMPARE(shown, warehouses.isEmpty() ? 3 : int(warehouses.size()));
    }

    void grantedCodesInOrder() {
        TestDatabase t;
        // SLevel is emptied so only the two rows below count. They are inserted as 410 then 102,
        // and the result must come back in code order.
        t.db().exec("DELETE FROM SLevel");
        t.db().exec("INSERT INTO SLevel(UID, MNum) VALUES(1, '410')");
        t.db().exec("INSERT INTO SLevel(UID, MNum) VALUES(1, '102')");
        QCOMPARE(LoginService::login("系统管理员", ""), LoginService::Result::Ok);
        QCOMPARE(LoginService::grantedMenuCodes(), (QStringList{"102", "410"}));
    }

    // A hash of an earlier version (64 MiB) is made again with today's
    // parameters at the first login that knows the password.
    void olderHashMadeAgainAtLogin() {
        TestDatabase t;
        // libsodium has to be initialised before crypto_pwhash_str; a negative result means it
        // could not be.
        QVERIFY(sodium_init() >= 0);
        char old[crypto_pwhash_STRBYTES];
        // Hashes "secret" (6 bytes) with libsodium's interactive limits, giving a stored string
        // with the earlier parameters.
        QCOMPARE(crypto_pwhash_str(old, "secret", 6, crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                   crypto_pwhash_MEMLIMIT_INTERACTIVE),
                 0);
        t.db().exec("INSERT INTO SUser(UName, UPass, theM, theD, theE) VALUES('老王', ?, '是', '否', NULL)",
                    {QString::fromLatin1(old)});
        const auto stored = [&] {
            return t.db().scalar("select UPass from SUser where UName='老王'").toString();
        };
        // A wrong password must leave the stored hash as it was: the hash is remade only after the
        // password has verified.
        QCOMPARE(LoginService::login("老王", "wrong"), LoginService::Result::WrongPassword);
        QCOMPARE(stored(), QString::fromLatin1(old));
        QCOMPARE(LoginService::login("老王", "secret"), LoginService::Result::Ok);
        // The remade string carries the memory parameter m=19456 in its encoded form.
        QVERIFY2(stored().contains("m=19456"), qPrintable(stored()));
        // The remade hash still verifies the same password.
        QCOMPARE(LoginService::login("老王", "secret"), LoginService::Result::Ok);
    }

    // Building the window reads nothing; a failing read when it shows is
    // reported in the error box, and a failing login as well.
    void loginWindowReadsWhenShown() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        // With SUser renamed, every read of it fails, and the error text names the table.
        t.db().exec("ALTER TABLE SUser RENAME TO SUserGone");
        TfrmLogin w;
        // Constructing the window must not show any prompt.
        QVERIFY(prompt->shown.isEmpty());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY2(prompt->lastText().contains("SUser"), qPrintable(prompt->lastText()));
        // The failed read leaves the user box empty, so the admin name is added by hand to get as
        // far as a login attempt.
        QCOMPARE(w.userBox()->count(), 0);
        w.userBox()->addItem("系统管理员");
        w.userBox()->setCurrentIndex(0);
        // Cleared so the next lastText comes from the login, not from the error shown when the
        // window appeared.
        prompt->shown.clear();
        QTest::keyClick(w.passwordBox(), Qt::Key_Return);
        QVERIFY2(prompt->lastText().contains("SUser"), qPrintable(prompt->lastText()));
        // A failed login keeps the window open.
        QVERIFY(w.isVisible());
    }

    void loginWindowByKeyboard() {
        TestDatabase t;
        addUser(t.db(), "王五", "secret");
        auto* prompt = ScriptedPrompt::install();
        TfrmLogin w;
        QSignalSpy spy(&w, &TfrmLogin::loggedIn);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The 系统管理员 account plus the user added above.
        QCOMPARE(w.userBox()->count(), 2);
        QCOMPARE(w.passwordBox()->maxLength(), 12);

        // Enter with no user chosen.
        QTest::keyClick(w.passwordBox(), Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("用户名 不能为空！请选择 用户名！"));

        w.userBox()->setCurrentIndex(w.userBox()->findText("王五"));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted here to run the handler that moves focus to the password box.
        emit w.userBox()->activated(w.userBox()->currentIndex());
        QCOMPARE(QApplication::focusWidget(), w.passwordBox());
        QTest::keyClicks(w.passwordBox(), "wrong");
        QTest::keyClick(w.passwordBox(), Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("密码错误，请重新录入密码！"));
        QCOMPARE(spy.count(), 0);

        // Cleared first; otherwise the typed text would be "wrongsecret".
        w.passwordBox()->clear();
        QTest::keyClicks(w.passwordBox(), "secret");
        QTest::keyClick(w.passwordBox(), Qt::Key_Return);
        QCOMPARE(spy.count(), 1);
        QVERIFY(!w.isVisible());
        QCOMPARE(LoginContext::current().UserName, QStringLiteral("王五"));
    }

    // A user created by an administrator logs in with the initial password
    // and is asked for their own; leaving it for later still logs in, and
    // once changed only the new password works.
    void initialPasswordAskedAtLogin() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        // Creates the user through the account descriptor's edit cycle: myRef reads the rows,
        // append starts a new one, and save writes it with no password given.
        EditCycle users(UserAccounts::descriptor(), t.db());
        users.myRef();
        users.append();
        users.setValue("用户名", "赵六");
        QVERIFY(users.save());
        const qint64 id = t.db().scalar("select ID from SUser where UName='赵六'").toLongLong();

        // Each call builds a fresh TfrmLogin. The ModalAnswer is set up before Return, because the
        // password dialog opens modally inside the key handler and would otherwise block.
        auto login = [&](const std::function<bool(TfrmChangePass*)>& answer) {
            TfrmLogin w;
            QSignalSpy spy(&w, &TfrmLogin::loggedIn);
            w.show();
            w.userBox()->setCurrentIndex(w.userBox()->findText("赵六"));
            QTest::keyClicks(w.passwordBox(), "402913");
            ModalAnswer asked([&](QWidget* modal) {
                auto* d = qobject_cast<TfrmChangePass*>(modal);
                // Returns false for any other modal, and otherwise whatever the row's callback
                // reports.
                return d && answer(d);
            });
            QTest::keyClick(w.passwordBox(), Qt::Key_Return);
            QVERIFY(asked.ran());
            QCOMPARE(spy.count(), 1);
        };
        login([](TfrmChangePass* d) {
            // The old password is filled in with what was typed at login and cannot be edited.
            const bool prefilled = d->oldBox()->text() == "402913" && !d->oldBox()->isEnabled();
            // Exit leaves the password for later, and the login still completes (loggedIn is
            // emitted once).
            d->exitButton()->click();
            return prefilled;
        });
        QCOMPARE(LoginContext::current().UserID.toLongLong(), id);
        login([](TfrmChangePass* d) {
            d->newBox()->setText("mine");
            d->confirmBox()->setText("mine");
            d->okButton()->click();
            return true;
        });
        // The second call set "mine", and the context now holds it as the password.
        QCOMPARE(prompt->lastText(), QStringLiteral("密码修改 保存成功！请重新登录软件！"));
        QCOMPARE(LoginContext::current().UserPass, QStringLiteral("mine"));
        // After the change the password typed at the first login no longer works.
        QCOMPARE(LoginService::login("赵六", "402913"), LoginService::Result::WrongPassword);
        QCOMPARE(LoginService::login("赵六", "mine"), LoginService::Result::Ok);
    }

    // An administrator makes a user with one warehouse and three menu
    // entries; that user logs in, chooses a password, and sees just those.
    void limitedUserFromCreationToLogin() {
        TestDatabase t;
        Database& db = t.db();
        db.exec("insert into SStorage(SName) values('二号库')");
        auto* prompt = ScriptedPrompt::install();

        TfrmUser users;
        users.show();
        users.newButton()->click();
        // type() enters the name through the line edit, so the window's own handlers see it.
        type(users.findChild<QLineEdit*>("UNameBox"), "孙七");
        users.saveNewButton()->click();
        QCOMPARE(users.cycle()->rowValue("用户名"), QStringLiteral("孙七"));
        const qint64 id = users.cycle()->rowValue("ID").toLongLong();

        // The caller owns the returned dialog. The static_cast relies on the Menu rights giving a
        // TfrmLevel and, below, the Storage rights giving a TfrmLW.
        std::unique_ptr<QDialog> menus(users.rightsDialog(TfrmUser::Rights::Menu));
        auto* level = static_cast<TfrmLevel*>(menus.get());
        level->show();
        for (int i = 0; i < level->list()->count(); ++i) {
            QListWidgetItem* item = level->list()->item(i);
            // Each item's text starts with its 3-character menu code.
            const QString code = item->text().left(3);
            if (code == "001" || code == "102" || code == "200")
                item->setCheckState(Qt::Checked);
        }
        level->saveButton()->click();
        std::unique_ptr<QDialog> storages(users.rightsDialog(TfrmUser::Rights::Storage));
        auto* lw = static_cast<TfrmLW*>(storages.get());
        lw->show();
        // A new user has every warehouse; restricted here to the second.
        lw->list()->item(0)->setCheckState(Qt::Unchecked);
        QCOMPARE(lw->list()->item(1)->checkState(), Qt::Checked);
        lw->saveButton()->click();
        // Each save reports its own message, in the order the two dialogs were saved.
        QCOMPARE(prompt->texts(), (QStringList{"孙七 的操作权限 保存成功！重新登录软件后生效。",
                                               "孙七 的仓库权限 保存成功！重新登录软件后生效。"}));

        TfrmLogin login;
        login.show();
        login.userBox()->setCurrentIndex(login.userBox()->findText("孙七"));
        QTest::keyClicks(login.passwordBox(), "402913");
        // Sets the new password s7 on the dialog that this first login brings up.
        ModalAnswer choose([](QWidget* modal) {
            auto* d = qobject_cast<TfrmChangePass*>(modal);
            if (!d)
                return false;
            d->newBox()->setText("s7");
            d->confirmBox()->setText("s7");
            d->okButton()->click();
            return true;
        });
        QTest::keyClick(login.passwordBox(), Qt::Key_Return);
        QVERIFY(choose.ran());
        QCOMPARE(LoginContext::current().UserID.toLongLong(), id);

        TfrmMain main;
        main.applyGrantedCodes(LoginService::grantedMenuCodes());
        QStringList visible;
        for (QMenu* m : main.topMenus())
            if (m->menuAction()->isVisible())
                for (QAction* a : m->actions())
                    if (a->isVisible() && !a->isSeparator())
                        visible << a->text();
        // The three granted codes add 修改密码, 采购入库单 and 库存物品一览表 to the exit and help entries that
        // the no-rights case also shows.
        QCOMPARE(visible, (QStringList{"修改密码 &S", "退出 &X", "采购入库单 &2",
                                       "库存物品一览表 &A", "帮助 &H", "岚穗网站 &W", "关于 &A"}));
        QCOMPARE(LoginContext::current().UserStorageIDs,
                 QList<qint64>{lw->list()->item(1)->data(Qt::UserRole).toLongLong()});
        QStandardItemModel* warehouses = DM().DBComStorage();
        // The warehouse lookup now holds only 二号库.
        QCOMPARE(warehouses->rowCount(), 1);
        QCOMPARE(warehouses->item(0)->text(), QStringLiteral("二号库"));
        QVERIFY(!LoginContext::current().canModify());
        // The entry nobody may be locked out of is the one the menu calls 用户管理.
        QCOMPARE(main.actionFor("TfrmUser")->property("rightCode").toString(),
                 UserRights::userAdminCode);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
