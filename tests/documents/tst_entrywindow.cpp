/*
 * Drives whole entry windows through real key presses against a test database. It covers a
 * loss-out document from person lookup to save and reset, lookup messages, a save the database
 * refuses, a request window with quick item creation, and the supplier picker. Each test creates a
 * TestDatabase, seeds it (mostly through sample), shows the window active, and types into its
 * boxes and grid. Modal pickers and the item dialog are answered by ModalAnswer callbacks set up
 * before the key that opens them, and ScriptedPrompt records messages instead of showing them.
 * Results are read back from the lines model, the focus, the last prompt text and database
 * queries.
 */
#include "DocumentFixture.h"
#include "LossOutWindow.h"
#include "ModalHelper.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "catalogue/ArticleBoxes.h"
#include "catalogue/TfrmA_In.h"
#include "documents/EntryGrid.h"
#include "widgets/SortableGrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace docfixture;

namespace {

// Key clicks go to the focused widget, so each test waits until the window is really active before
// typing.
void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

// Returns an empty name when nothing has focus, so comparisons fail instead of dereferencing null.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Keys into the grid of the modal picker named name; returns its caption.
ModalAnswer inPicker(const char* name, QList<Qt::Key> keys, QString* caption = nullptr) {
    // The lambda captures the picker name, the keys and the caption pointer by value, so it stays
    // valid after inPicker returns.
    return ModalAnswer([name, keys, caption](QWidget* w) {
        // A wrong or missing dialog is reported and answered with false. A picker is also
        // rejected, so its modal loop ends and the test fails instead of hanging.
        if (!w || w->objectName() != QLatin1String(name)) {
            qWarning("expected the picker %s", name);
            if (w && w->inherits("PickerDialog"))
                static_cast<QDialog*>(w)->reject();
            return false;
        }
        if (caption)
            *caption = w->windowTitle();
        // Keys go to the picker's SortableGrid, where Down moves the highlight and Enter takes the
        // highlighted row.
        QWidget* grid = w->findChild<SortableGrid*>();
        for (Qt::Key k : keys)
            QTest::keyClick(grid, k);
        return true;
    });
}

// Reads columns 1 to 10 of one line, leaving out the line number.
QStringList line(LossOutWindow& w, int row) {
    QStringList out;
    for (int c = 1; c <= 10; ++c)
        out << w.lines().cell(row, c);
    return out;
}

// Ids of the two seeded items, as addItem returns them.
struct Sample {
    qint64 pencil;
    qint64 pencilCase;
};

// Seeds two people with departments and pinyin initials, and two items whose pinyin both start
// with "QB". It sets stock of 10 and 5 in warehouse 1 and fills the run defaults the window reads
// when it opens.
Sample sample(Database& db) {
    db.exec("insert into SPerson(theNum, DName, PName, theJob, thePY) values"
            "('007', '仓储部', '张三', '主管', 'ZS'), ('008', '财务部', '李四', '', 'LS')");
    // Item codes are 0001 and 0002, with prices 1.5 and 8.
    Sample s{addItem(db, "0001", "铅笔", "QB", 1.5), addItem(db, "0002", "铅笔盒", "QBH", 8)};
    setStock(db, s.pencil, 1, 10);
    setStock(db, s.pencilCase, 1, 5);
    // RunDefaults::current is shared, so these values hold for every window opened later in the
    // same test.
    RunDefaults& d = RunDefaults::current();
    d.theCK = "1";
    d.theJBR = "赵六";
    d.theGH = "7";
    return s;
}

// A request window: catalogue lookup, quick creation, a requester whose
// department comes with him.
class RequestWindow : public EntryWindow {
public:
    // In these tests, only the box added with true fills department() when a person is picked from
    // it.
    RequestWindow()
        : EntryWindow(EntryKind::of("sq"), nullptr),
          requester(addPersonBox("frmSQ_In.Edit2.Text", true)),
          handler(addPersonBox("frmSQ_In.Edit3.Text", false)), plan_(EntryKind::of("sq")) {
        addHeaderGroup("申请信息", {{{"申  请  人：", requester}, {"经  办  人：", handler}}});
    }
    QLineEdit* requester;
    QLineEdit* handler;

protected:
    // Saving goes through a StockDocumentPlan of the same kind, owned by the window.
    SavePlan& plan() override { return plan_; }

private:
    StockDocumentPlan plan_;
};

// The supplier boxes as purchase-in has them.
class SupplierWindow : public EntryWindow {
public:
    // addSupplierBoxes runs first because supplierBox and supplierHint hand out the boxes it
    // creates.
    SupplierWindow() : EntryWindow(EntryKind::of("cg"), nullptr), plan_(EntryKind::of("cg")) {
        addSupplierBoxes("CG");
        addHeaderGroup("供应商信息", {{{"商家名称：", supplierBox("MName")}, {"", supplierHint()}},
                                      {{"电话号码：", supplierBox("MPhone")}}});
    }

protected:
    SavePlan& plan() override { return plan_; }

private:
    StockDocumentPlan plan_;
};

} // namespace

class TestEntryWindow : public QObject {
    Q_OBJECT
private slots:
    // A scripted prompt is installed before every test so that no message box waits for a click.
    void init() { ScriptedPrompt::install(); }

    // A whole document typed with the keyboard: person picker, item picker,
    // direct hits, the add-1 rule, amounts, save and reset.
    void keyboardDocument() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const Sample s = sample(db);
        LossOutWindow w;
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("报损出库单"));
        QCOMPARE(w.handler()->text(), QStringLiteral("赵六"));
        QCOMPARE(w.warehouse()->currentText(), QStringLiteral("物品仓库"));
        // The window opens with focus on the approver box, which carries this object name.
        QCOMPARE(focusName(), QStringLiteral("frmOut_BS.Edit2.Text"));

        // "ZS" + Enter: the person picker lists 张三; Enter takes him.
        type(w.approver(), "ZS");
        // The answer is set up before Enter because the picker opens modally inside that key
        // press.
        ModalAnswer person = inPicker("TfrmFindProson", {Qt::Key_Return});
        QTest::keyClick(w.approver(), Qt::Key_Return);
        QVERIFY(person.ran());
        QCOMPARE(w.approver()->text(), QStringLiteral("张三"));

        // "QB" matches both items: the stock picker; Down + Enter takes the second.
        QWidget* grid = w.grid();
        grid->setFocus();
        type(grid, "QB");
        QString caption;
        // Down then Enter picks the second row, the item with code 0002.
        ModalAnswer item = inPicker("TfrmFindArticle7", {Qt::Key_Down, Qt::Key_Return}, &caption);
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(item.ran());
        QCOMPARE(caption, QStringLiteral("物品仓库 物品 查找"));
        QCOMPARE(line(w, 1), QStringList({"0002", "铅笔盒", "A4", "个", "8", "1", "8", "",
                                          QString::number(s.pencilCase), "5"}));
        // The same Enter went on to the count.
        QCOMPARE(w.lines().column(), 6);
        // The typed 3 replaces the count of 1, so the amount becomes 3 × 8 = 24.
        type(grid, "3");
        QCOMPARE(w.lines().cell(1, 7), QStringLiteral("24"));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().row(), 2);

        // "qb" now finds only the pencil: filled directly, cursor on its
        // count; Enter there goes to line 3.
        type(grid, "qb");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().cell(2, 9), QString::number(s.pencil));
        QCOMPARE(w.lines().row(), 2);
        QCOMPARE(w.lines().column(), 6);
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().row(), 3);
        QCOMPARE(w.lines().column(), 1);
        // The pencil case again: its line goes up by 1, the typed code goes.
        type(grid, "0002");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().cell(1, 6), QStringLiteral("4"));
        QCOMPARE(w.lines().cell(1, 7), QStringLiteral("32"));
        QCOMPARE(w.lines().cell(3, 1), QString());
        // Price and name cells of this kind take no keys.
        QTest::keyClick(grid, Qt::Key_Up);
        QTest::keyClick(grid, Qt::Key_Right);
        type(grid, "x");
        QCOMPARE(w.lines().cell(2, 2), QStringLiteral("铅笔"));

        w.dateBox()->setDate(QDate(2024, 4, 10));
        grid->setFocus();
        // Ctrl+Tab moves focus out of the grid to the save button, and Space presses it.
        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.focusWidget(), w.saveButton());
        QTest::keyClick(w.saveButton(), Qt::Key_Space);
        QCOMPARE(prompt->lastText(), QStringLiteral("报损单 保存成功！"));
        const RowSet header = db.query("select * from UOut_BS");
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.text(0, "thePZPro"), QStringLiteral("张三"));
        QCOMPARE(header.text(0, "theBGPro"), QStringLiteral("赵六"));
        QCOMPARE(header.text(0, "myDate"), QStringLiteral("2024-04-10"));
        QCOMPARE(header.text(0, "SName"), QStringLiteral("物品仓库"));
        // Stock after the save is 5 − 4 = 1 for s.pencilCase and 10 − 1 = 9 for s.pencil.
        QCOMPARE(stock(db, s.pencilCase, 1), 1.0);
        QCOMPARE(stock(db, s.pencil, 1), 9.0);
        // Bill rows follow line order: s.pencilCase with count 4 first, then s.pencil with count
        // 1.
        const RowSet saved = db.query("select AID, theCount from UOut_BS_Bill order by myID");
        QCOMPARE(saved.count(), 2);
        QCOMPARE(saved.integer(0, "AID"), s.pencilCase);
        QCOMPARE(saved.text(0, "theCount"), QStringLiteral("4"));
        QCOMPARE(saved.text(1, "theCount"), QStringLiteral("1"));

        // Reset: empty grid, defaults back, the chosen date kept.
        QCOMPARE(w.lines().itemIds(), QStringList());
        QCOMPARE(w.approver()->text(), QString());
        QCOMPARE(w.handler()->text(), QStringLiteral("赵六"));
        QCOMPARE(w.warehouse()->currentText(), QStringLiteral("物品仓库"));
        QCOMPARE(w.dateBox()->date(), QDate(2024, 4, 10));
        QCOMPARE(w.focusWidget(), w.approver());
        QCOMPARE(w.lines().row(), 1);
    }

    void lookupMessages() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        sample(t.db());
        LossOutWindow w;
        showActive(&w);
        QWidget* grid = w.grid();
        grid->setFocus();
        type(grid, "橡皮");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("物品不存在或已选择！请重新录入！"));
        QCOMPARE(w.lines().row(), 1);
        // Without a warehouse the lookup sends the user to the list.
        w.warehouse()->setCurrentIndex(-1);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("出库仓库 不能为空！请选择 出库仓库！"));
        QCOMPARE(focusName(), QStringLiteral("warehouse"));
    }

    // An engine failure in the middle: the engine's message, nothing saved,
    // the lines still there.
    void failedSaveKeepsTheLines() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const Sample s = sample(db);
        // The trigger aborts any UWList insert for s.pencil, so the save fails on that item's
        // line.
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON UWList WHEN NEW.AID = " +
                QString::number(s.pencil) + " BEGIN SELECT RAISE(ABORT, '磁盘已满'); END");
        LossOutWindow w;
        showActive(&w);
        w.approver()->setText("张三");
        QWidget* grid = w.grid();
        grid->setFocus();
        type(grid, "0002");
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Return);
        type(grid, "0001");
        QTest::keyClick(grid, Qt::Key_Return);
        w.saveButton()->click();
        QVERIFY2(prompt->lastText().contains("磁盘已满"), qPrintable(prompt->lastText()));
        QCOMPARE(prompt->shown.last().icon, PromptHandler::Icon::Critical);
        // None of the three tables keeps a row and the stock is unchanged, so the failed save
        // leaves nothing behind.
        QCOMPARE(count(db, "UOut_BS") + count(db, "UOut_BS_Bill") + count(db, "UWList"), 0);
        QCOMPARE(stock(db, s.pencilCase, 1), 5.0);
        QCOMPARE(w.lines().itemIds(),
                 QStringList({QString::number(s.pencilCase), QString::number(s.pencil)}));
        QCOMPARE(w.approver()->text(), QStringLiteral("张三"));

        // A refusal names the line and keeps everything too.
        db.exec("DROP TRIGGER refuse");
        // A count that is not a number is refused with a message naming the line, code and name.
        // Focus and cursor go back to that line and nothing is written.
        w.lines().setCell(2, 6, "1.2.3");
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(),
                 QStringLiteral("第2行 0001 铅笔 的数量“1.2.3”不是有效的数字！"));
        QCOMPARE(focusName(), QStringLiteral("StringGrid1"));
        QCOMPARE(w.lines().row(), 2);
        QCOMPARE(count(db, "UOut_BS"), 0);
    }

    void quickCreationAndDepartment() {
        TestDatabase t;
        Database& db = t.db();
        sample(db);
        RequestWindow w;
        showActive(&w);
        // The request window's grid has 10 columns.
        QCOMPARE(w.lines().columnCount(), 10);

        // The requester brings his department; the handler does not.
        type(w.requester, "ZS");
        ModalAnswer requester = inPicker("TfrmFindProson", {Qt::Key_Return});
        QTest::keyClick(w.requester, Qt::Key_Return);
        QVERIFY(requester.ran());
        QCOMPARE(w.department(), QStringLiteral("仓储部"));
        type(w.handler, "LS");
        ModalAnswer handler = inPicker("TfrmFindProson", {Qt::Key_Return});
        QTest::keyClick(w.handler, Qt::Key_Return);
        QVERIFY(handler.ran());
        QCOMPARE(w.handler->text(), QStringLiteral("李四"));
        QCOMPARE(w.department(), QStringLiteral("仓储部"));

        // Nothing found: quick creation with the typed code; the new item
        // becomes the line.
        QWidget* grid = w.grid();
        grid->setFocus();
        type(grid, "NEW1");
        QString code, from;
        // Reads what the dialog was opened with, fills the name, unit and price, then saves it.
        // Any other dialog gets false.
        ModalAnswer create([&code, &from](QWidget* d) {
            auto* dialog = qobject_cast<TfrmA_In*>(d);
            if (!dialog)
                return false;
            code = dialog->boxes()->edit("theNum")->text();
            from = dialog->theFrom;
            dialog->boxes()->edit("AName")->setText("订书机");
            dialog->boxes()->edit("AUnit")->setText("个");
            dialog->boxes()->edit("APrice")->setText("8.5");
            dialog->saveButton()->click();
            return true;
        });
        // An unknown code opens TfrmA_In, preset with the typed code and the source "SQ".
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(create.ran());
        QCOMPARE(code, QStringLiteral("NEW1"));
        QCOMPARE(from, QStringLiteral("SQ"));
        const qint64 id = db.scalar("select ID from UArticle where theNum='NEW1'").toLongLong();
        QVERIFY(id > 0);
        QCOMPARE(w.lines().cell(1, 2), QStringLiteral("订书机"));
        QCOMPARE(w.lines().cell(1, 7), QStringLiteral("8.5"));
        QCOMPARE(w.lines().itemId(1), QString::number(id));
        // On to the count of the new item, as after a lookup.
        QCOMPARE(w.lines().row(), 1);
        QCOMPARE(w.lines().column(), 6);
    }

    void supplierPicker() {
        TestDatabase t;
        // A single supplier row with pinyin initials WJC, which receives id 1 in the fresh
        // database.
        t.db().exec("insert into UMerchant(MName, MPhone, MProson, MAddress, Remark, thePY) "
                    "values('文具城', '010-1', '王', '北京', '老客户', 'WJC')");
        SupplierWindow w;
        showActive(&w);
        QLineEdit* name = w.supplierBox("MName");
        name->setFocus();
        // Lower-case initials find the supplier, and Enter in the name box opens the TfrmFind
        // picker.
        type(name, "wjc");
        ModalAnswer pick = inPicker("TfrmFind", {Qt::Key_Return});
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(pick.ran());
        QCOMPARE(name->text(), QStringLiteral("文具城"));
        // Picking fills the other boxes from the same row, stores the row's id and moves focus to
        // the grid.
        QCOMPARE(w.supplierBox("MRemark")->text(), QStringLiteral("老客户"));
        QCOMPARE(w.supplierId(), QStringLiteral("1"));
        QCOMPARE(w.focusWidget(), w.grid());
        // Emptying the name empties the companions and the reference.
        name->clear();
        QCOMPARE(w.supplierBox("MPhone")->text(), QString());
        QCOMPARE(w.supplierId(), QString());
    }
};

// QTEST_MAIN creates a full application because these tests show real windows.
QTEST_MAIN(TestEntryWindow)
#include "tst_entrywindow.moc"
