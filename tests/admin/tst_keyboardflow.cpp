// The six master editors driven by keyboard alone, inside a frame whose menu
// bar has accelerators of its own (统计【&S】 against 保存（&S）).

#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "admin/TfrmAType.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "catalogue/TfrmArticle_M.h"
#include "data/Database.h"
#include "widgets/EditCycle.h"
#include "widgets/SortableGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QtTest>
#include <functional>

namespace {
using Factory = std::function<MasterEditor*()>;

QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// A key as the keyboard sends it: to whatever has the focus.
void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* w = QApplication::focusWidget();
    QVERIFY2(w, "nothing has the focus");
    QTest::keyClick(w, Qt::Key(k), mods);
}

// The main window's shape: a menu bar whose accelerators meet the editor's.
struct Frame {
    QMainWindow window;
    QMdiArea* area = new QMdiArea;
    QMdiSubWindow* sub = nullptr;
    QAction* statistics = nullptr;

    explicit Frame(MasterEditor* editor) {
        window.menuBar()->addMenu(QStringLiteral("物品【&A】"))->addAction("x");
        QMenu* s = window.menuBar()->addMenu(QStringLiteral("统计【&S】"));
        statistics = s->addAction(QStringLiteral("日报表 &D"));
        window.setCentralWidget(area);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        sub = area->addSubWindow(editor);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        window.resize(1100, 700);
        window.show();
        sub->showMaximized();
        window.activateWindow();
    }
};
} // namespace

Q_DECLARE_METATYPE(Factory)

class TestKeyboardFlow : public QObject {
    Q_OBJECT
private slots:
    void sixEditors_data() {
        QTest::addColumn<Factory>("make");
        QTest::addColumn<QString>("seed");       // an existing row, so the new one is not first
        QTest::addColumn<QStringList>("typed");  // from the focused box on, Enter after each; "↓" chooses
        QTest::addColumn<QString>("saved");      // counts the new row
        QTest::newRow("部门管理")
            << Factory([] { return new TfrmDepartment; })
            << "insert into SDepartment(DName) values('行政部')" << QStringList{"财务部", "二楼"}
            << "select count(*) from SDepartment where DName='财务部' and Remark='二楼'";
        QTest::newRow("人员管理")
            << Factory([] { return new TfrmPerson; })
            << "insert into SDepartment(DName) values('行政部')"
            << QStringList{"0009", "↓", "赵六", "主任", "138", "110", "北京", "备"}
            << "select count(*) from SPerson where theNum='0009' and DName='行政部' and "
               "PName='赵六' and Remark='备'";
        QTest::newRow("仓库设置")
            << Factory([] { return new TfrmStorage; })
            << "insert into SStorage(SName) values('一号库')" << QStringList{"二号库", "东"}
            << "select count(*) from SStorage where SName='二号库' and Remark='东'";
        QTest::newRow("供应商管理")
            << Factory([] { return new TfrmMerchant; })
            << "insert into UMerchant(MName) values('甲商行')"
            << QStringList{"丙商行", "010", "王五", "北京", "月结"}
            << "select count(*) from UMerchant where MName='丙商行' and Remark='月结'";
        QTest::newRow("物品分类管理")
            << Factory([] { return new TfrmAType; }) << "insert into UAType(theName) values('文具')"
            << QStringList{"工具", "常用"}
            << "select count(*) from UAType where theName='工具' and Remark='常用'";
        QTest::newRow("物品管理")
            << Factory([] { return new TfrmArticle_M; })
            << "insert into UArticle(theNum, AName, AUnit, APrice) values('0001', '尺', '把', 2)"
            << QStringList{"铅笔", "HB", "支", "1.5", "备"}
            << "select count(*) from UArticle where AName='铅笔' and APrice=1.5 and Remark='备'";
    }
    void sixEditors() {
        QFETCH(Factory, make);
        QFETCH(QString, seed);
        QFETCH(QStringList, typed);
        QFETCH(QString, saved);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        t.db().exec(seed);
        MasterEditor* w = make();
        Frame frame(w);
        QVERIFY(QTest::qWaitForWindowActive(&frame.window));
        QPointer<MasterEditor> alive(w);
        SortableGrid* grid = w->grid();
        const int before = w->cycle()->rowCount();
        QCOMPARE(focusName(), QStringLiteral("listGrid"));

        // 新增, the boxes filled with Enter between them; Enter on the last saves.
        key(Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(w->cycle()->state(), EditCycle::State::Appending);
        for (const QString& text : typed) {
            if (text == QStringLiteral("↓"))
                key(Qt::Key_Down);
            else
                type(QApplication::focusWidget(), text);
            key(Qt::Key_Return);
        }
        QCOMPARE(prompt->texts(), QStringList());
        QCOMPARE(t.db().scalar(saved).toInt(), 1);
        // The new record is current, in view, and the list has the focus.
        QCOMPARE(w->cycle()->state(), EditCycle::State::Browse);
        QCOMPARE(w->cycle()->rowCount(), before + 1);
        QCOMPARE(grid->currentIndex().row(), w->cycle()->currentRow());
        QVERIFY(grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex())));
        const QString current = w->cycle()->value(w->cycle()->descriptor().nameAlias);
        QVERIFY(!current.isEmpty() && typed.contains(current));
        QCOMPARE(focusName(), QStringLiteral("listGrid"));

        // 修改 then Escape: nothing changes, the focus is back on the list.
        key(Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(w->cycle()->state(), EditCycle::State::Editing);
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        const QString was = box->text();
        type(box, "改");
        key(Qt::Key_Escape);
        QCOMPARE(w->cycle()->state(), EditCycle::State::Browse);
        QCOMPARE(box->text(), was);
        QCOMPARE(focusName(), QStringLiteral("listGrid"));

        // Alt+S while editing saves; the frame's 统计 menu stays shut.
        key(Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(w->cycle()->state(), EditCycle::State::Editing);
        key(Qt::Key_End);
        type(QApplication::focusWidget(), "1");
        key(Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(w->cycle()->state(), EditCycle::State::Browse);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!frame.window.menuBar()->activeAction());
        QCOMPARE(box->text(), was + "1");
        QCOMPARE(focusName(), QStringLiteral("listGrid"));

        // 删除: 否 keeps the record, 是 removes it; the list keeps the focus.
        const int count = w->cycle()->rowCount();
        prompt->answers = {false};
        key(Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->lastText(), QStringLiteral("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(w->cycle()->rowCount(), count);
        QCOMPARE(focusName(), QStringLiteral("listGrid"));
        prompt->answers = {true};
        key(Qt::Key_D, Qt::AltModifier);
        QTRY_COMPARE(w->cycle()->rowCount(), count - 1);
        QCOMPARE(focusName(), QStringLiteral("listGrid"));

        // Closing with an unsaved new row asks: stay keeps the window and the
        // typing; discard closes it without writing.
        key(Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(w->cycle()->state(), EditCycle::State::Appending);
        type(QApplication::focusWidget(), "未存");
        const QString countAll = "select count(*) from " + w->cycle()->descriptor().table;
        const int rows = t.db().scalar(countAll).toInt();
        prompt->shown.clear();
        prompt->unsavedAnswers = {ScriptedPrompt::Unsaved::Stay, ScriptedPrompt::Unsaved::Discard};
        frame.sub->close();
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].caption, w->windowTitle());
        QVERIFY(alive && w->isVisible());
        QCOMPARE(w->cycle()->state(), EditCycle::State::Appending);
        key(Qt::Key_X, Qt::AltModifier);
        QTRY_VERIFY(!alive);
        QCOMPARE(t.db().scalar(countAll).toInt(), rows);
    }

    // A database error while loading or behind a button is shown with the
    // engine's text; the window stays usable in browse state.
    void engineErrorsAreShown() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        t.db().exec("alter table SDepartment rename to Gone");
        auto* w = new TfrmDepartment; // building reads nothing
        QVERIFY(prompt->shown.isEmpty());
        Frame frame(w);
        QVERIFY(QTest::qWaitForWindowActive(&frame.window));
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].icon, ScriptedPrompt::Icon::Critical);
        QVERIFY(prompt->lastText().contains("SDepartment"));
        QCOMPARE(w->cycle()->rowCount(), 0);
        QCOMPARE(w->cycle()->state(), EditCycle::State::Browse);

        auto* items = new TfrmArticle_M;
        Frame itemFrame(items);
        QVERIFY(QTest::qWaitForWindowActive(&itemFrame.window));
        prompt->shown.clear();
        t.db().exec("alter table UArticle rename to Gone2"); // 新增 proposes the next code
        key(Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(prompt->shown.size(), 1);
        QVERIFY(prompt->lastText().contains("UArticle"));
        QCOMPARE(items->cycle()->state(), EditCycle::State::Browse);
        QVERIFY(items->newButton()->isEnabled());
    }
};

QTEST_MAIN(TestKeyboardFlow)
#include "tst_keyboardflow.moc"
