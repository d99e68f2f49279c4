/*
 * Tests TfrmMain's menus, tool buttons, window opening, start-up alerts and closing.
 * CommandRegistry is refilled before every test by registerStandIns, so runCommand opens only the
 * windows registered in this file. The child factories append "name|option" to created and return
 * StandIn widgets whose close refuseClose can refuse. The modal factories return a QDialog that
 * accepts itself on the next event-loop turn and adds to modalRuns if it was really the active
 * modal widget. init resets these three globals, the prompt and the desktop opener, so every test
 * starts from an empty record.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/CommandRegistry.h"
#include "app/LoginService.h"
#include "app/MenuLayout.h"
#include "app/StartupAlerts.h"
#include "app/TfrmMain.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "documents/TfrmOut_LY.h"
#include "platform/Desktop.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {
// Windows standing in for the real ones: a child that records its option,
// and a modal dialog that closes itself at once.
QStringList created;
// Counts only dialogs that were the active modal widget when their timer fired.
int modalRuns = 0;
bool refuseClose = false; // stand-ins keep an unsaved edit

class StandIn : public QWidget {
protected:
    // Ignoring the event keeps the window open; when refuseClose is false the event stays accepted
    // and the window closes.
    void closeEvent(QCloseEvent* e) override {
        if (refuseClose)
            e->ignore();
    }
};

void registerStandIns() {
    auto& reg = CommandRegistry::instance();
    // clear drops everything registered before, so only the six names below have factories and
    // other entries stay greyed.
    reg.clear();
    for (const char* child : {"TfrmWare_Q", "TfrmYLB_JC", "TfrmUser", "TfrmBB_D"})
        reg.add(child, CommandRegistry::Kind::Child, [child](QWidget*, const QString& option) {
            created << QString::fromLatin1(child) + QLatin1Char('|') + option;
            auto* w = new StandIn;
            w->setObjectName(child);
            return w;
        });
    for (const char* modal : {"TfrmChangePass", "TfrmIN_CG"})
        reg.add(modal, CommandRegistry::Kind::Modal, [modal](QWidget* parent, const QString&) {
            created << QString::fromLatin1(modal);
            auto* d = new QDialog(parent);
            // The zero-delay timer fires once exec's event loop runs. If the dialog is never shown
            // modally it still accepts, but modalRuns does not move.
            QTimer::singleShot(0, d, [d] {
                if (QApplication::activeModalWidget() == d)
                    ++modalRuns; // it really ran as a modal dialog
                d->accept();
            });
            return d;
        });
}

// Collects, in menu order, the text of each visible non-separator entry in each visible top menu.
QStringList visibleEntries(TfrmMain& w) {
    QStringList out;
    for (QMenu* m : w.topMenus()) {
        if (!m->menuAction()->isVisible())
            continue;
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator())
                out << a->text();
    }
    return out;
}
} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ScriptedPrompt::install();
        created.clear();
        modalRuns = 0;
        refuseClose = false;
        registerStandIns();
        // The opener reports success without handing any URL to the real desktop.
        Desktop::setOpener([](const QUrl&) { return true; });
    }

    void codesEqualMenuCatalogue() {
        TestDatabase t;
        // The codes computed from the menus are the rows of SMenu, in order.
        const RowSet rs = t.db().query("select MNum, MName from SMenu order by MNum");
        QList<QPair<QString, QString>> stored;
        for (int i = 0; i < rs.count(); ++i)
            stored.append({rs.text(i, "MNum"), rs.text(i, "MName")});
        QCOMPARE(MenuLayout::rightCodes(), stored);
        // The SMenu catalogue has 73 rows, and rightCodes yields the same code and name pairs in
        // the same order.
        QCOMPARE(stored.size(), 73);

        TfrmMain w;
        const auto& menus = w.topMenus();
        QCOMPARE(menus.size(), 6);
        // Entry 10 of the fifth top menu is 物品管理, carrying right code 410.
        QCOMPARE(menus[4]->actions().at(10)->text(), QStringLiteral("物品管理 &A"));
        QCOMPARE(menus[4]->actions().at(10)->property("rightCode").toString(), QStringLiteral("410"));
    }

    // A letter opens one thing: the accelerators of the menu bar, and of the
    // entries within each menu, are all different.
    void acceleratorsUniqueWithinEachMenu() {
        TestDatabase t;
        TfrmMain w;
        const auto letter = [](const QString& text) {
            // Gives the Alt+letter sequence of the & mnemonic in the text, or an empty string when
            // there is none.
            return QKeySequence::mnemonic(text).toString();
        };
        QStringList bar;
        for (QMenu* m : w.topMenus()) {
            bar << letter(m->menuAction()->text());
            QStringList seen;
            for (QAction* a : m->actions()) {
                if (a->isSeparator())
                    continue;
                const QString key = letter(a->text());
                QVERIFY2(!key.isEmpty(), qPrintable(a->text() + " has no accelerator"));
                QVERIFY2(!seen.contains(key),
                         qPrintable(m->title() + ": " + a->text() + " shares " + key));
                seen << key;
            }
        }
        // A set no smaller than the list means no two top menus share a letter.
        QCOMPARE(QSet<QString>(bar.begin(), bar.end()).size(), bar.size());
        // The two letters that moved, as the manual tells the users.
        QCOMPARE(w.actionFor("TfrmTJ_BY")->text(), QStringLiteral("报溢入库统计 &B"));
        QCOMPARE(w.actionFor("TfrmIn_A")->text(), QStringLiteral("物品导入 &I"));
    }

    void visibilityFollowsGrants_data() {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("visible");
        const QStringList help = {"帮助 &H", "岚穗网站 &W", "关于 &A"};
        // With no rights only exit and the three help entries remain.
        QTest::newRow("no rights") << QStringList() << QStringList{"退出 &X"} + help;
        QTest::newRow("one entry") << QStringList{"200"}
                                   << QStringList{"退出 &X", "库存物品一览表 &A"} + help;
        // Codes not in the catalogue are ignored without any error.
        QTest::newRow("unknown codes skipped") << QStringList{"999", "0", "4x1", "150"}
                                               << QStringList{"退出 &X"} + help;
    }
    void visibilityFollowsGrants() {
        QFETCH(QStringList, codes);
        QFETCH(QStringList, visible);
        TestDatabase t;
        TfrmMain w;
        w.applyGrantedCodes(codes);
        QCOMPARE(visibleEntries(w), visible);
        // 物品 … 基础设置 appear only with a granted entry.
        QCOMPARE(w.topMenus()[2]->menuAction()->isVisible(), codes.contains("200"));
        // The second top menu stays hidden in all three rows, and the last (help) menu stays
        // visible.
        QVERIFY(!w.topMenus()[1]->menuAction()->isVisible());
        QVERIFY(w.topMenus()[5]->menuAction()->isVisible());
    }

    void unregisteredEntriesAreGreyed() {
        TestDatabase t;
        TfrmMain w;
        w.applyGrantedCodes(LoginService::grantedMenuCodes());
        // TfrmWare_Q has a registered factory, so its entry is enabled.
        QVERIFY(w.actionFor("TfrmWare_Q")->isEnabled());
        // TfrmTJ_CG has no registered factory, so it is greyed; quit needs no window and stays
        // enabled.
        QVERIFY(!w.actionFor("TfrmTJ_CG")->isEnabled());
        QVERIFY(w.actionFor("quit")->isEnabled());
    }

    void toolButtonOfHiddenEntryDoesNothing() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        TfrmMain w;
        w.applyGrantedCodes({"200"});
        // Button 1 belongs to the purchase entry; the same button object is reused after the
        // grants change below.
        QToolButton* purchase = w.toolButtons().at(1);
        QCOMPARE(purchase->text(), QStringLiteral("采购单"));
        QCOMPARE(purchase->size(), QSize(60, 60));
        QVERIFY(!purchase->isEnabled()); // looks as its hidden entry
        // Neither click() nor a mouse click acts on a disabled button, so nothing is created and
        // no prompt appears.
        purchase->click();
        QTest::mouseClick(purchase, Qt::LeftButton);
        QVERIFY(created.isEmpty());
        QVERIFY(prompt->shown.isEmpty());
        // Granting 102 shows the purchase entry, and since TfrmIN_CG is registered the button
        // becomes enabled.
        w.applyGrantedCodes({"102"});
        QVERIFY(purchase->isEnabled());
        purchase->click();
        QCOMPARE(created, QStringList{"TfrmIN_CG"});
        // 1 shows the dialog ran modally once, not just that it was created.
        QCOMPARE(modalRuns, 1);
    }

    void toolButtonsLookAsTheirEntries() {
        TestDatabase t;
        TfrmMain w;
        w.applyGrantedCodes({"100", "200"});
        QStringList enabled;
        for (QToolButton* b : w.toolButtons())
            if (b->isEnabled())
                enabled << b->text();
        // 申请单 is granted, but its window is not there (greyed entry).
        QVERIFY(!w.actionFor("TfrmSQ_In")->isEnabled());
        // 库存物品 comes from 200; help and exit are enabled here without any granted code.
        QCOMPARE(enabled, (QStringList{"库存物品", "帮助", "退出"}));
        w.actionFor("TfrmWare_Q")->setEnabled(false);
        // Button 8 follows its entry's enabled state as it changes, not only when grants are
        // applied.
        QVERIFY(!w.toolButtons().at(8)->isEnabled());
    }

    void childWithUnsavedEditStays() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        TfrmMain w;
        w.applyGrantedCodes(LoginService::grantedMenuCodes());
        w.show();
        // Opens the user window, which refuses to close once refuseClose is set on the next line.
        w.runCommand("TfrmUser");
        refuseClose = true;
        // The next menu command does not open a second child beside it.
        w.runCommand("TfrmWare_Q");
        // TfrmWare_Q was never created, because the open child would not close.
        QCOMPARE(created, QStringList{"TfrmUser|"});
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
        // Nor does the program end under it.
        prompt->answers = {true};
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(w.mdiArea()->subWindowList().size(), 1);
        // Once the child lets itself close, the same confirmation ends the program.
        refuseClose = false;
        prompt->answers = {true};
        w.close();
        QVERIFY(!w.isVisible());
    }

    void oneMenuChildAtATime() {
        TestDatabase t;
        TfrmMain w;
        w.applyGrantedCodes(LoginService::grantedMenuCodes());
        w.show();
        // Opened with a third argument of false, this window is not closed by later menu commands.
        w.openWindow("TfrmYLB_JC", "超出归还天数", false); // an alert window
        w.runCommand("TfrmWare_Q");
        QVERIFY(w.isMarked("TfrmWare_Q"));
        QCOMPARE(w.mdiArea()->subWindowList().size(), 2);
        // A child opened from the menu comes up maximized in the MDI area.
        QVERIFY(w.mdiArea()->subWindowList().last()->isMaximized());

        w.runCommand("TfrmUser"); // closes the stock list first
        // The earlier child closes on later event turns, so QTRY keeps checking until the count
        // settles.
        QTRY_COMPARE(w.mdiArea()->subWindowList().size(), 2);
        QTRY_VERIFY(!w.isMarked("TfrmWare_Q"));
        QVERIFY(w.isMarked("TfrmUser"));

        w.runCommand("TfrmChangePass"); // a modal dialog closes the child too
        QTRY_COMPARE(w.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(w.mdiArea()->subWindowList().first()->widget()->objectName(),
                 QStringLiteral("TfrmYLB_JC")); // the alert window stays
        QCOMPARE(created.last(), QStringLiteral("TfrmChangePass"));
        QCOMPARE(modalRuns, 1);
    }

    void alertCounts() {
        TestDatabase t("2024-04-19");
        Database& db = t.db();
        db.exec("INSERT INTO SStorage(SName) VALUES('二号库')"); // ID 2
        db.exec("INSERT INTO UArticle(theNum, AName, YJMin, YJMax, theYJ) VALUES('0001','笔',9,99,'是')");
        db.exec("INSERT INTO UArticle(theNum, AName, YJMin, YJMax, theYJ) VALUES('0002','纸',9,99,'否')");
        db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(1, 1, 5)");   // low, warehouse 1
        db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(1, 2, 120)"); // high, warehouse 2
        db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(2, 1, 1)");   // alerts off
        // Borrowed 2024-04-01 for 7 days: overdue; one line fully returned.
        db.exec("INSERT INTO UOut_JC(theNum, myDate, SName, SID, theDel) VALUES('1', '2024-04-01', '二号库', 2, 0)");
        // Line of 3 with 1 back, borrowed for 7 days on 2024-04-01: due on 2024-04-08, before the
        // work date of 2024-04-19, so overdue.
        db.exec("INSERT INTO UOut_JC_Bill(theNum, AID, theCount, GHCount, theGH, theDel) VALUES('1', 1, 3, 1, 7, 0)");
        // 2 of 2 back: closed, not counted even though it is as late.
        db.exec("INSERT INTO UOut_JC_Bill(theNum, AID, theCount, GHCount, theGH, theDel) VALUES('1', 1, 2, 2, 7, 0)");
        // Borrowed yesterday: not yet due.
        db.exec("INSERT INTO UOut_JC(theNum, myDate, SName, SID, theDel) VALUES('2', '2024-04-18', '物品仓库', 1, 0)");
        // 2024-04-18 plus 7 days is 2024-04-25, after the work date, so not yet due.
        db.exec("INSERT INTO UOut_JC_Bill(theNum, AID, theCount, GHCount, theGH, theDel) VALUES('2', 1, 3, 0, 7, 0)");
        // A deleted overdue document.
        db.exec("INSERT INTO UOut_JC(theNum, myDate, SName, SID, theDel) VALUES('3', '2024-01-01', '物品仓库', 1, 1)");
        db.exec("INSERT INTO UOut_JC_Bill(theNum, AID, theCount, GHCount, theGH, theDel) VALUES('3', 1, 3, 0, 7, 0)");

        LoginContext& ctx = LoginContext::current();
        ctx.allowAllStorages();
        // Only document 1's open line in 二号库 is overdue; document 2 is not due and document 3 has
        // theDel set to 1.
        QCOMPARE(StartupAlerts::overdueBorrowCount(), 1);
        // 5 is below 笔's minimum of 9; 纸 has alerts set to 否, so its count of 1 is skipped.
        QCOMPARE(StartupAlerts::belowMinimumCount(), 1);
        // 120 in 二号库 is above the maximum of 99.
        QCOMPARE(StartupAlerts::aboveMaximumCount(), 1);
        // Restricted to 物品仓库: the overdue line and the high stock, both in 二号库, drop out.
        TestDatabase::grantStorages({"物品仓库"});
        QCOMPARE(StartupAlerts::overdueBorrowCount(), 0);
        QCOMPARE(StartupAlerts::belowMinimumCount(), 1);
        QCOMPARE(StartupAlerts::aboveMaximumCount(), 0);
        TestDatabase::grantStorages({"二号库"});
        QCOMPARE(StartupAlerts::overdueBorrowCount(), 1);
        QCOMPARE(StartupAlerts::belowMinimumCount(), 0);
        QCOMPARE(StartupAlerts::aboveMaximumCount(), 1);
        // The start-up asks only whether there is any, and gets the same answers.
        for (const QStringList& storages : {QStringList{}, QStringList{"物品仓库"}, QStringList{"二号库"}}) {
            if (storages.isEmpty())
                ctx.allowAllStorages();
            else
                TestDatabase::grantStorages(storages);
            // The any* checks must agree with the counts for each warehouse setting.
            QCOMPARE(StartupAlerts::anyOverdueBorrow(), StartupAlerts::overdueBorrowCount() > 0);
            QCOMPARE(StartupAlerts::anyBelowMinimum(), StartupAlerts::belowMinimumCount() > 0);
            QCOMPARE(StartupAlerts::anyAboveMaximum(), StartupAlerts::aboveMaximumCount() > 0);
        }
    }

    void alertsOpenAtLogin() {
        TestDatabase t("2024-04-19");
        Database& db = t.db();
        // With these three SMRX values set to 1, afterLogin opens the three alert windows below.
        db.exec("UPDATE SMRX SET theTX=1, YJMin=1, YJMax=1");
        db.exec("INSERT INTO UArticle(theNum, AName, YJMin, YJMax, theYJ) VALUES('0001','笔',9,99,'是')");
        db.exec("INSERT INTO UArticle(theNum, AName, YJMin, YJMax, theYJ) VALUES('0002','墨',9,99,'是')");
        db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(1, 1, 5)");
        db.exec("INSERT INTO UWare(AID, SID, WCount) VALUES(2, 1, 500)");
        db.exec("INSERT INTO UOut_JC(theNum, myDate, SName, SID, theDel) VALUES('1', '2024-04-01', '物品仓库', 1, 0)");
        db.exec("INSERT INTO UOut_JC_Bill(theNum, AID, theCount, GHCount, theGH, theDel) VALUES('1', 1, 3, 0, 7, 0)");
        TfrmMain w;
        w.applyGrantedCodes(LoginService::grantedMenuCodes());
        w.show();
        w.afterLogin();
        // The alerts open in the order overdue, low, high, each with the option its list selects.
        QCOMPARE(created, (QStringList{"TfrmYLB_JC|超出归还天数", "TfrmWare_Q|低于最低库存",
                                       "TfrmWare_Q|高于最高库存"}));
        QCOMPARE(w.mdiArea()->subWindowList().size(), 3);
        QCOMPARE(w.statusTexts(), (QStringList{"岚穗物品管理软件", "当前登录用户：", "系统管理员",
                                               "当前系统日期：", "2024-04-19"}));
        const RunDefaults& d = RunDefaults::current();
        // afterLogin also loads the run defaults read from SMRX.
        QCOMPARE(d.theGH, QStringLiteral("7"));
        QCOMPARE(d.theCK, QStringLiteral("1"));
        QCOMPARE(d.UnitName, QStringLiteral("岚穗软件"));

        // A later menu command leaves the alert windows open.
        w.runCommand("TfrmUser");
        // The alert windows stay, so the user window makes a fourth.
        QCOMPARE(w.mdiArea()->subWindowList().size(), 4);
    }

    void missingDefaultsRowRaisesNoAlert() {
        TestDatabase t("2024-04-19");
        // Without the SMRX row no alert opens even though stock is below minimum, and the defaults
        // stay empty or zero.
        t.db().exec("DELETE FROM SMRX");
        t.db().exec("INSERT INTO UArticle(theNum, AName, YJMin, YJMax, theYJ) VALUES('0001','笔',9,99,'是')");
        t.db().exec("INSERT INTO UWare(AID, SID, WCount) VALUES(1, 1, 5)");
        TfrmMain w;
        w.afterLogin();
        QVERIFY(created.isEmpty());
        QVERIFY(RunDefaults::current().theCK.isEmpty());
        QVERIFY(!RunDefaults::current().YJMin);
    }

    void closingAsks() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        TfrmMain w;
        w.show();
        // Answering no to the exit confirmation keeps the window open.
        prompt->answers = {false};
        w.close();
        QVERIFY(w.isVisible());
        QCOMPARE(prompt->shown.last().text, QStringLiteral("确认要退出 岚穗物品管理软件 吗？ ^_^ "));
        QCOMPARE(prompt->shown.last().caption, QStringLiteral("确认退出"));
        prompt->answers = {true};
        // The quit command goes through the same confirmation as closing the window.
        w.runCommand("quit");
        QVERIFY(!w.isVisible());
    }

    // An entry window holding a typed document is asked about when the
    // program ends under it.
    void closingAsksAboutATypedDocument() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        TfrmMain w;
        w.show();
        auto* entry = new TfrmOut_LY(&w);
        entry->show();
        entry->lines().setCell(1, EntryLines::Code, "0001");
        // First close: yes to exit, then Stay keeps both windows. Second close: yes again, then
        // Discard lets both close.
        prompt->answers = {true, true};
        prompt->unsavedAnswers = {prompt::Unsaved::Stay, prompt::Unsaved::Discard};
        w.close();
        QVERIFY(w.isVisible());
        QVERIFY(entry->isVisible());
        QCOMPARE(prompt->lastText(), QStringLiteral("当前单据尚未保存，是否保存？"));
        w.close();
        QVERIFY(!entry->isVisible());
        QVERIFY(!w.isVisible());
        // Both unsaved answers were used, one per close.
        QVERIFY(prompt->unsavedAnswers.isEmpty());
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
