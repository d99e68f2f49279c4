/*
 * Drives each admin master editor window with real key and mouse events against a fresh test
 * database, while ScriptedPrompt stands in for message boxes so a test can read every text shown
 * and queue the answers. Each slot builds its own TestDatabase and seeds rows with SQL before it
 * constructs the window, so the window's first load already sees them. The helpers find named
 * children, list which buttons and panels can be used, and read a grid column through the edit
 * cycle's model. The checks cover button states in each mode, focus moves, refusals, header
 * sorting, delete guards and the prompts shown on close.
 */
#include "Typing.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "admin/TfrmAType.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmDept.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "data/Database.h"
#include "widgets/EditCycle.h"
#include "widgets/EditPanel.h"
#include "widgets/RecordNavigator.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

namespace {
// qFatal stops the whole run when a name is missing, so a renamed widget fails at this point with
// its name instead of crashing later on a null pointer.
template <typename T> T* child(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c)
        qFatal("no child %s", qPrintable(name));
    return c;
}

// The fixed size leaves room for the column-width checks. Keyboard events and focusWidget() act
// only on the active window, so the helper waits for activation. A failing QVERIFY here returns
// only from this helper, and the calling test goes on.
void showActive(QWidget* w) {
    w->resize(1000, 600);
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

QString focusName() {
    // Gives an empty string when nothing has the focus, so a comparison fails with a readable
    // value rather than dereferencing null.
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

void click(QPushButton* b) {
    QTest::mouseClick(b, Qt::LeftButton);
}

// Browse, appending or editing, as the buttons and panels show it.
QString controls(MasterEditor& w) {
    QString s;
    // A widget counts only when it is enabled and visible relative to the window. The names come
    // in a fixed order, so a whole mode compares as one string, for example browse gives "new
    // modify delete exit grid navigator".
    auto mark = [&](QWidget* x, const char* name) {
        if (x->isVisibleTo(&w) && x->isEnabled())
            s += QLatin1String(name) + QLatin1Char(' ');
    };
    mark(w.newButton(), "new");
    mark(w.modifyButton(), "modify");
    mark(w.saveNewButton(), "saveNew");
    mark(w.saveEditButton(), "saveEdit");
    mark(w.cancelButton(), "cancel");
    mark(w.deleteButton(), "delete");
    mark(w.exitButton(), "exit");
    mark(w.panel(), "panel");
    mark(w.grid(), "grid");
    mark(w.navigator(), "navigator");
    return s.trimmed();
}

// Reads by column title through the cycle's model in model row order, so after a header click it
// returns the sorted order.
QStringList listColumn(MasterEditor& w, const QString& column) {
    QStringList out;
    for (int r = 0; r < w.cycle()->rowCount(); ++r)
        out << w.cycle()->model()->text(r, column);
    return out;
}

// Browse state: saveNew, saveEdit and cancel are unusable and the panel of boxes is disabled.
const QString browse = "new modify delete exit grid navigator";
} // namespace

class TestAdminWindows : public QObject {
    Q_OBJECT
private slots:
    // Installs a prompt before every slot so that no path reaches a real modal box; slots install
    // again to get the pointer they inspect.
    void init() { ScriptedPrompt::install(); }

    void departmentByKeyboard() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        t.db().exec("insert into SDepartment(DName) values('行政部')");
        // The person in 行政部 is what makes the later delete of that department refuse.
        t.db().exec("insert into SPerson(theNum, DName, PName) values('1', '行政部', '张三')");
        TfrmDepartment w;
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("部门管理"));
        QCOMPARE(w.panel()->title(), QStringLiteral("部门信息"));
        QVERIFY(w.grid()->isColumnHidden(w.grid()->columnOf("thePY")));
        QVERIFY(w.grid()->isColumnHidden(w.grid()->columnOf("ID")));
        QCOMPARE(controls(w), browse);
        // In browse saveEdit is visible but disabled (controls() leaves it out), and saveNew is
        // hidden.
        QVERIFY(w.saveEditButton()->isVisible() && !w.saveNewButton()->isVisible());
        auto* name = child<QLineEdit>(&w, "DNameBox");
        QCOMPARE(name->text(), QStringLiteral("行政部"));

        // Alt+N starts a new row with the cursor in the first box.
        // (a mnemonic animates the button: the click comes a moment later)
        QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(controls(w), QStringLiteral("saveNew cancel exit panel"));
        QCOMPARE(focusName(), QStringLiteral("DNameBox"));
        type(QApplication::focusWidget(), "财务部");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("RemarkBox"));
        // The quote and the full-width comma check that the remark is stored exactly as typed.
        type(QApplication::focusWidget(), "O'Neil，二楼");
        // Enter on the last box saves.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(controls(w), browse);
        // thePY is filled on save with the initials of the name: 财务部 gives CWB.
        QCOMPARE(t.db()
                     .scalar("select Remark || '|' || thePY from SDepartment where DName='财务部'")
                     .toString(),
                 QStringLiteral("O'Neil，二楼|CWB"));
        QCOMPARE(listColumn(w, "部门名称"), (QStringList{"行政部", "财务部"}));

        // Enter in the first box moves on, it does not save; a duplicate is refused.
        click(w.newButton());
        type(name, "行政部");
        QTest::keyClick(name, Qt::Key_Return);
        // Enter moves focus to the next box, so nothing is saved and no prompt appears until
        // saveNew is clicked.
        QCOMPARE(focusName(), QStringLiteral("RemarkBox"));
        click(w.saveNewButton());
        QCOMPARE(prompt->texts(), QStringList{"部门名称 添加重复！"});
        // After a refusal the focus goes back to the box that holds the refused value.
        QCOMPARE(focusName(), QStringLiteral("DNameBox"));
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(controls(w), browse);
        // Back on the record that was current before: the one saved last.
        QCOMPARE(name->text(), QStringLiteral("财务部"));

        // The guard: 行政部 still has a person.
        w.navigator()->firstButton()->click();
        click(w.deleteButton());
        QCOMPARE(prompt->lastText(), QStringLiteral("该 部门 下有 人员 记录，不能删除！"));
        // Both departments remain after the refused delete.
        QCOMPARE(t.db().scalar("select count(*) from SDepartment").toInt(), 2);

        // Closing with a new row typed: 保存 saves it first; a refused save
        // keeps the window open.
        click(w.newButton());
        type(name, "行政部");
        // unsavedAnswers is the queue of answers to the close prompt; Save tries the save before
        // closing.
        prompt->unsavedAnswers = {ScriptedPrompt::Unsaved::Save};
        // close() returns false because the duplicate name refuses the save.
        QVERIFY(!w.close());
        QCOMPARE(prompt->lastText(), QStringLiteral("部门名称 添加重复！"));
        // Selecting all first makes the typing replace the old name instead of appending to it.
        name->selectAll();
        type(name, "后勤部");
        prompt->unsavedAnswers = {ScriptedPrompt::Unsaved::Save};
        QVERIFY(w.close());
        QCOMPARE(t.db().scalar("select count(*) from SDepartment where DName='后勤部'").toInt(), 1);
    }

    void personWithLookupAndSort() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        db.exec("insert into SDepartment(DName) values('财务部'), ('行政部')");
        // 已撤销部 has no row in SDepartment, so the lookup combo cannot list it.
        db.exec("insert into SPerson(theNum, DName, PName, thePhone) values"
                "('002', '行政部', '李四', '139'), ('001', '财务部', '张三', '138'), "
                "('003', '已撤销部', '王五', '137')");
        TfrmPerson w;
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("人员管理"));
        SortableGrid* g = w.grid();
        for (const char* wide : {"联系方式", "住址"})
            QCOMPARE(g->columnWidth(g->columnOf(QString::fromUtf8(wide))), 160);
        // Only the last column stretches, so its width is a lower bound rather than an exact
        // value.
        QVERIFY(g->columnWidth(g->columnOf("备注")) >= 160); // the last column fills the rest
        QVERIFY(g->isColumnHidden(g->columnOf("thePY")));
        // order by DName
        QCOMPARE(listColumn(w, "人员姓名"), (QStringList{"王五", "李四", "张三"}));

        auto* dept = child<QComboBox>(&w, "DNameBox");
        // The combo lists only the departments in SDepartment: two here.
        QCOMPARE(dept->count(), 2);
        // A department no longer in the list still shows as the row's value.
        QCOMPARE(dept->currentIndex(), -1);
        // With no matching item the index is -1 and the row's stored value appears as placeholder
        // text.
        QCOMPARE(dept->placeholderText(), QStringLiteral("已撤销部"));

        // Title clicks sort the loaded rows; the current person stays current.
        w.navigator()->lastButton()->click();
        QCOMPARE(child<QLineEdit>(&w, "PNameBox")->text(), QStringLiteral("张三"));
        QHeaderView* h = g->horizontalHeader();
        const int numberColumn = g->columnOf("工号");
        // Clicking 5 pixels inside the section lands on the title and not on a section border,
        // where the click would start a resize.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(numberColumn) + 5, h->height() / 2));
        QCOMPARE(listColumn(w, "工号"), (QStringList{"001", "002", "003"}));
        // The sorted column's title is marked in red.
        QCOMPARE(w.cycle()
                     ->model()
                     ->headerData(numberColumn, Qt::Horizontal, Qt::ForegroundRole)
                     .value<QColor>(),
                 QColor(Qt::red));
        // 张三 has 工号 001, so after sorting the same current person sits at row 0.
        QCOMPARE(g->currentIndex().row(), 0);
        QCOMPARE(child<QLineEdit>(&w, "PNameBox")->text(), QStringLiteral("张三"));

        // A new person: the department is refused until chosen from the list.
        click(w.newButton());
        QCOMPARE(focusName(), QStringLiteral("theNumBox"));
        type(QApplication::focusWidget(), "004");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("DNameBox"));
        click(w.saveNewButton());
        QCOMPARE(prompt->texts(), QStringList{"部门名称 不能为空！请选择 部门名称！"});
        QCOMPARE(focusName(), QStringLiteral("DNameBox"));
        // From index -1, Down picks the first item.
        QTest::keyClick(dept, Qt::Key_Down);
        QCOMPARE(dept->currentText(), QStringLiteral("财务部"));
        QTest::keyClick(dept, Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("PNameBox"));
        type(QApplication::focusWidget(), "赵六");
        click(w.saveNewButton());
        // The only prompt so far is the refusal; the second save shows nothing.
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(
            db.scalar("select DName || PName || thePY from SPerson where theNum='004'").toString(),
            QStringLiteral("财务部赵六ZL"));
        // Read again in the statement's order, the sort marks gone.
        QCOMPARE(listColumn(w, "人员姓名"), (QStringList{"王五", "李四", "张三", "赵六"}));
        // After the reload the title colour is no longer set, so the role returns an invalid
        // QVariant.
        QVERIFY(!w.cycle()
                     ->model()
                     ->headerData(numberColumn, Qt::Horizontal, Qt::ForegroundRole)
                     .isValid());
    }

    void storageInMainWindowArea() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        QMdiArea area;
        auto* w = new TfrmStorage;
        // Both attributes are needed so that closing deletes the editor and removes the sub-window
        // from the area's list.
        w->setAttribute(Qt::WA_DeleteOnClose);
        QMdiSubWindow* sub = area.addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        area.resize(1000, 600);
        area.show();
        sub->showMaximized();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QCOMPARE(w->windowTitle(), QStringLiteral("仓库设置"));
        QVERIFY(w->grid()->isColumnHidden(w->grid()->columnOf("ID")));

        click(w->newButton());
        type(child<QLineEdit>(w, "SNameBox"), "二号库，东");
        click(w->saveNewButton());
        QVERIFY(prompt->shown.isEmpty());
        // Saving a new warehouse also adds a grant row in SLW for user 1.
        QCOMPARE(
            t.db().scalar("select count(*) from SLW where UID=1 and SName='二号库，东'").toInt(),
            1);

        // 退出 closes the sub-window; the reminder comes once.
        click(w->exitButton());
        // QTRY is needed because the deletion that empties the list happens later, not inside the
        // click.
        QTRY_VERIFY(area.subWindowList().isEmpty());
        QCOMPARE(prompt->texts(), QStringList{"如果您新增了仓库，请重新打开软件！"});
    }

    void merchantNavigation() {
        TestDatabase t;
        ScriptedPrompt::install();
        t.db().exec("insert into UMerchant(MName, MPhone) values('甲商行', '1'), ('乙商行', '2')");
        TfrmMerchant w;
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("供应商管理"));
        QVERIFY(w.grid()->columnWidth(w.grid()->columnOf("备注")) >= 260); // and the rest
        RecordNavigator* n = w.navigator();
        QCOMPARE(n->firstButton()->toolTip(), QStringLiteral("第一条"));
        // On the first record prior is disabled; on the last, next is disabled.
        QVERIFY(!n->priorButton()->isEnabled() && n->nextButton()->isEnabled());
        auto* phone = child<QLineEdit>(&w, "MPhoneBox");
        n->nextButton()->click();
        QCOMPARE(phone->text(), QStringLiteral("2"));
        QVERIFY(n->priorButton()->isEnabled() && !n->lastButton()->isEnabled());
        QCOMPARE(w.grid()->currentIndex().row(), 1);

        // Every box, in Tab order, then a modification of the current row.
        click(w.newButton());
        // One value per box in Tab order; the loop tabs out of the last box onto the buttons.
        const QStringList typed = {"丙商行", "010-1", "王五", "北京", "月结"};
        for (const QString& text : typed) {
            type(QApplication::focusWidget(), text);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(focusName(), QStringLiteral("saveNewButton")); // the buttons follow the boxes
        click(w.saveNewButton());
        // The stored columns concatenate to the typed values, followed by BSH, the initials of
        // 丙商行.
        QCOMPARE(
            t.db()
                .scalar("select MName||MPhone||MProson||MAddress||Remark||thePY from UMerchant "
                        "where MName='丙商行'")
                .toString(),
            typed.join("") + "BSH");
        // The new merchant is the last row (row 2) and modify edits it.
        n->lastButton()->click();
        click(w.modifyButton());
        QCOMPARE(controls(w), QStringLiteral("saveEdit cancel exit panel"));
        // End puts the cursor after the old text, so the typed 9 is appended.
        QTest::keyClick(phone, Qt::Key_End);
        type(phone, "9");
        click(w.saveEditButton());
        QCOMPARE(controls(w), browse);
        QCOMPARE(phone->text(), QStringLiteral("010-19"));
        // The edited row stays current after the save.
        QCOMPARE(w.grid()->currentIndex().row(), 2);
    }

    void categoryReloadsAfterModify() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        t.db().exec("insert into UAType(theName) values('工具'), ('文具')");
        TfrmAType w;
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("物品分类管理"));
        QCOMPARE(w.panel()->title(), QStringLiteral("物品分类信息"));
        w.navigator()->lastButton()->click();
        click(w.modifyButton());
        auto* name = child<QLineEdit>(&w, "theNameBox");
        name->selectAll();
        type(name, "办公用品");
        click(w.saveEditButton());
        QVERIFY(prompt->shown.isEmpty());
        // Read again, the modified record still current.
        QCOMPARE(listColumn(w, "分类名称"), (QStringList{"工具", "办公用品"}));
        // The list is read again after the save, and the modified record keeps row 1.
        QCOMPARE(w.grid()->currentIndex().row(), 1);
        QCOMPARE(name->text(), QStringLiteral("办公用品"));

        // A queued true confirms the delete prompt.
        prompt->answers = {true};
        click(w.deleteButton());
        QCOMPARE(listColumn(w, "分类名称"), QStringList{"工具"});
    }

    void unitDialog() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        TfrmDept d;
        showActive(&d);
        QCOMPARE(d.windowTitle(), QStringLiteral("单位设置"));
        QCOMPARE(d.nameBox()->text(), QStringLiteral("岚穗软件"));
        // The name box takes at most 40 characters.
        QCOMPARE(d.nameBox()->maxLength(), 40);

        d.nameBox()->clear();
        // A name of only spaces is refused as empty.
        type(d.nameBox(), "  ");
        click(d.saveButton());
        QCOMPARE(prompt->texts(), QStringList{"单位名称 不能为空！"});
        QCOMPARE(focusName(), QStringLiteral("nameBox"));
        QVERIFY(d.isVisible());

        type(d.nameBox(), "O'Neil（北京）有限公司");
        // Enter in the box triggers the default button, 保存.
        QTest::keyClick(d.nameBox(), Qt::Key_Return); // the default button
        QCOMPARE(prompt->lastText(), QStringLiteral("单位名称 保存成功，请重新登录！"));
        // The dialog closes accepted only after the save succeeds.
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(t.db().scalar("select UName from SUnit").toString(),
                 QStringLiteral("O'Neil（北京）有限公司"));
        // The save updates the single SUnit row and does not insert a second one.
        QCOMPARE(t.db().scalar("select count(*) from SUnit").toInt(), 1);
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot.
QTEST_MAIN(TestAdminWindows)
#include "tst_adminwindows.moc"
