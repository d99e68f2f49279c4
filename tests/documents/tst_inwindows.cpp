/*
 * Drives the entry windows for returns, requests, transfers and overflow as a user would, through
 * their fields, combos, grid and save button. RunDefaults fills the header fields each window
 * opens with, and ScriptedPrompt records the last message shown, which the tests read to see
 * whether a save was refused or done. Each test then checks focus, what the window cleared or
 * kept, and the stock and document rows written to the database.
 */
#include "DocumentFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "WindowTestHelpers.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "documents/EntryGrid.h"
#include "documents/PickerQueries.h"
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIn_BY.h"
#include "documents/TfrmIn_GH.h"
#include "documents/TfrmSQ_In.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace docfixture;

namespace {

// Set before a window opens, so the warehouse "1", the handler and the approver that the windows
// show come from here.
void defaults() {
    RunDefaults& d = RunDefaults::current();
    d.theCK = "1";
    d.theJBR = "赵六";
    d.thePZR = "王五";
}

} // namespace

class TestInWindows : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test; the prompt and an empty printer are set for every window shown.
    void init() {
        ScriptedPrompt::install();
        EntryWindow::setPrinter({});
    }

    // Opened from the borrow line list with the line: saved, the opener told,
    // the window closed.  Another returner empties the lines.
    void returnFromLineList() {
        TestDatabase t;
        defaults();
        // Installed again to keep a pointer whose lastText each check reads.
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        db.exec("insert into UOut_JC(theNum, theLYPro, myDate, theDate, theDel, SName) "
                "values('2404020001', '张三', '2024-04-02', '2024-04-02', 0, '物品仓库')");
        // GHCount 1 of 5 is already returned, so 4 are still out; opening with this line puts 4 in
        // the count cell and moves the cursor to row 2.
        db.exec("insert into UOut_JC_Bill(theNum, AID, SID, theCount, myID, thePrice, theDel, "
                "GHCount, theGH) values('2404020001', ?, 1, 5, 1, 2, 0, 1, 7)",
                {pen});
        const RowSet open =
            PickerQueries::openLines(db, PickerQueries::borrowLines, "张三", "0001", {});
        QCOMPARE(open.count(), 1);

        TfrmIn_GH w;
        QSignalSpy saved(&w, &EntryWindow::documentSaved);
        w.openWithLine("张三", PickerQueries::openLineCells(open, 0, PickerQueries::borrowLines),
                       "YLB_JC");
        showActive(&w);
        QCOMPARE(w.returner()->text(), QStringLiteral("张三"));
        QCOMPARE(w.handler()->text(), QStringLiteral("赵六"));
        QCOMPARE(w.lines().cell(1, 6), QStringLiteral("4"));
        QCOMPARE(w.lines().row(), 2);
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("归还入库单 保存成功！"));
        QCOMPARE(saved.count(), 1);
        QVERIFY(!w.isVisible());
        // The window closes as accepted after the opener has been told through documentSaved.
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 5.0);
        // No stock was set for warehouse 1, so the 4 returned are all it holds.
        QCOMPARE(stock(db, pen, 1), 4.0);

        TfrmIn_GH menu;
        showActive(&menu);
        // A window opened from the menu starts on the returner field.
        QCOMPARE(focusName(), QStringLiteral("frmIN_GH.Edit2.Text"));
        menu.lines().fill(1, {{1, "0001"}, {9, QString::number(pen)}});
        menu.returner()->setText("李");
        // Typing another returner empties the lines taken for the previous one.
        QCOMPARE(menu.lines().cell(1, 1), QString());
        // Enter looks up: without a returner, refused.
        menu.returner()->clear();
        menu.grid()->setFocus();
        QTest::keyClick(menu.grid(), Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("归还人 不能为空！请选择 归还人！"));
    }

    // A requester typed without the picker has no department.
    void requestNeedsPickedRequester() {
        TestDatabase t;
        defaults();
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        TfrmSQ_In w;
        showActive(&w);
        // The requester first, never the date, where digits change the date.
        QCOMPARE(w.focusWidget(), w.requester());
        w.requester()->setText("张三");
        w.lines().fill(1, {{1, "0001"}, {6, "2"}, {9, QString::number(pen)}});
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("请按回车选择 申请人！"));
        QCOMPARE(focusName(), QStringLiteral("frmSQ_In.Edit2.Text"));
        QCOMPARE(count(db, "USQ"), 0);
    }

    // Another source empties the lines; after a save both choices are gone.
    void transferWindow() {
        TestDatabase t;
        defaults();
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        addWarehouse(db, "二号库");
        TestDatabase::grantStorages({"物品仓库", "二号库"});
        setStock(db, pen, 1, 3);
        db.exec("insert into UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, "
                "KCCount) values('报溢入库', '2404010001', 1, ?, 3, 0, '2024-04-01', 'x', 3)",
                {pen});
        TfrmDB_In w;
        showActive(&w);
        // No source is chosen at first and the source combo has focus.
        QCOMPARE(w.source()->currentIndex(), -1);
        QCOMPARE(w.focusWidget(), w.source());
        w.lines().fill(1, {{1, "0001"}, {9, QString::number(pen)}});
        // Down chooses the first granted warehouse; changing the source clears the line taken for
        // no source.
        QTest::keyClick(w.source(), Qt::Key_Down);
        QCOMPARE(w.source()->currentText(), QStringLiteral("物品仓库"));
        QCOMPARE(w.lines().cell(1, 1), QString());

        // The second entry, the other warehouse; moving all 3 empties the source: 3 − 3 = 0.
        w.destination()->setCurrentIndex(1);
        w.lines().fill(1, {{1, "0001"}, {2, "钢笔"}, {6, "3"}, {9, QString::number(pen)}});
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("物品调拨单 保存成功！"));
        QCOMPARE(stock(db, pen, 1), 0.0);
        QCOMPARE(stock(db, pen, 2), 3.0);
        // After a save both warehouses are reset while the handler keeps its default, and focus
        // returns to the source for the next document.
        QCOMPARE(w.source()->currentIndex(), -1);
        QCOMPARE(w.destination()->currentIndex(), -1);
        QCOMPARE(w.handler()->text(), QStringLiteral("赵六"));
        QCOMPARE(w.focusWidget(), w.source());
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void overflowWindow() {
        TestDatabase t;
        defaults();
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        TfrmIn_BY w;
        showActive(&w);
        // Both come from the defaults set above.
        QCOMPARE(w.approver()->text(), QStringLiteral("王五"));
        QCOMPARE(w.warehouse()->currentText(), QStringLiteral("物品仓库"));
        w.approver()->clear();
        w.lines().fill(1,
                       {{1, "0001"}, {2, "钢笔"}, {5, "1.5"}, {6, "2"}, {9, QString::number(pen)}});
        w.saveButton()->click();
        // A cleared approver is refused before anything is written.
        QCOMPARE(prompt->lastText(), QStringLiteral("审批人 不能为空！请选择 审批人！"));
        w.approver()->setText("王五");
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("报溢单 保存成功！"));
        // No stock existed, so 0 + 2.
        QCOMPARE(stock(db, pen, 1), 2.0);
        QCOMPARE(db.scalar("select theType from UWList").toString(), QStringLiteral("报溢入库"));
        QCOMPARE(db.scalar("select SName from UIn_BY").toString(), QStringLiteral("物品仓库"));
        QCOMPARE(db.scalar("select thePrice from UIn_BY_Bill").toDouble(), 1.5);
        // Approver, handler and warehouse are back from the defaults: the grid.
        QCOMPARE(w.focusWidget(), w.grid());
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }
};

// A full application, since the windows are shown and take key presses.
QTEST_MAIN(TestInWindows)
#include "tst_inwindows.moc"
