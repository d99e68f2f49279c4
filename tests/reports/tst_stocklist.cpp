/*
 * Drives the stock list window TfrmWare_Q against a test database holding five items in two
 * warehouses, and checks which rows each quantity state and filter lists, the totals in the three
 * status labels, and what the list-menu entries do. Each test builds its own TestDatabase and
 * fills it through addItem and stock, so stock rows and ledger rows agree. It then shows the
 * window and waits for it to be exposed before any click. ScriptedPrompt takes the place of
 * message boxes so prompts can be counted and answered, and ModalAnswer handles the modal dialogs
 * that menu actions open. listed flattens rows to sorted "code@warehouse" strings so comparisons
 * ignore the grid's order.
 */
#include "../documents/ModalHelper.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"
#include "catalogue/ArticleDialog.h"
#include "reports/TfrmWare_Q.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SortableGrid.h"
#include "widgets/TfrmMCount.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using StockList::QuantityState;

namespace {

// An item with its alert settings, stocked as the documents would stock it
// (stock row and ledger row together).
qint64 addItem(Database& db, const QString& code, const QString& name, const QString& py,
               double price, const QString& alert, double minimum, double maximum) {
    // Parameters bind in column order: price fills APrice, minimum and maximum fill YJMin and
    // YJMax, alert ("是" or "否") fills theYJ and py fills thePY; every item gets the type 文具.
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
            "Remark, YJMin, YJMax, theYJ, thePY, theDate) "
            "values(?, '文具', ?, '', '个', ?, 0, '', ?, ?, ?, ?, '2024-04-01')",
            {code, name, price, minimum, maximum, alert, py});
    // The new article id, passed on to stock as aid.
    return db.lastInsertId();
}

// Sets the stock row through SaveWare and writes a matching 物品导入 ledger row, splitting the signed
// count into in and out: 5 gives in 5 and out 0, -2 gives in 0 and out 2, and 0 gives both 0.
void stock(qint64 aid, qint64 sid, double count) {
    DM().SaveWare(aid, count, sid);
    DM().mySaveUWList(QStringLiteral("物品导入"), QString(), sid, aid, count > 0 ? count : 0,
                      count < 0 ? -count : 0);
}

// Warehouse 1 is 物品仓库; 二号库 is added.
struct Fixture {
    // Id of the added 二号库 warehouse.
    qint64 second = 0;
    // Id of L1, the item stocked in both warehouses: 3 in warehouse 1, under its minimum of 9, and
    // 20 in 二号库, over it.
    qint64 below = 0;
};

// Leaves six stock rows: P1 5, Z1 0, N1 -2, L1 3 and H1 15 in warehouse 1, plus L1 20 in 二号库; only
// L1 and H1 have their alert switched on.
Fixture fill(Database& db) {
    Fixture f;
    db.exec("insert into SStorage(SName, Remark, thePY) values('二号库', '', 'EHK')");
    f.second = db.lastInsertId();
    stock(addItem(db, "P1", "中性笔", "ZXB", 2, "否", 9, 99), 1, 5);
    stock(addItem(db, "Z1", "订书机", "DSJ", 30, "否", 9, 99), 1, 0);
    stock(addItem(db, "N1", "胶水", "JS", 3, "否", 9, 99), 1, -2);
    f.below = addItem(db, "L1", "签字笔", "QZB", 1.5, "是", 9, 99);
    stock(f.below, 1, 3);
    stock(f.below, f.second, 20);
    stock(addItem(db, "H1", "文件夹", "WJJ", 80.5, "是", 1, 10), 1, 15);
    // Lets the current login see every warehouse, so rows of both warehouses can be listed.
    LoginContext::current().allowAllStorages(); // every warehouse
    return f;
}

// Loads the rows not yet fetched, then reads each row as code@warehouse and sorts, so the expected
// lists need not follow the grid's order.
QStringList listed(TfrmWare_Q& w) {
    w.model()->fetchRest();
    QStringList out;
    for (int i = 0; i < w.model()->dataRowCount(); ++i)
        out << w.model()->text(i, "物品编码") + "@" + w.model()->text(i, "仓库名称");
    out.sort();
    return out;
}

// Texts of the three status labels: record count, total quantity and total amount.
QStringList status(const TfrmWare_Q& w) {
    return {w.statusLabel(0)->text(), w.statusLabel(1)->text(), w.statusLabel(2)->text()};
}

// Fires a list-menu entry found by its object name, as a click on it would.
void trigger(TfrmWare_Q& w, const char* name) {
    w.listMenu()->findChild<QAction*>(QLatin1String(name))->trigger();
}

} // namespace

class tst_stocklist : public QObject {
    Q_OBJECT
private slots:
    void quantityStates_data();
    void quantityStates();
    void filters_data();
    void filters();
    void alertOpensWithItsSelection_data();
    void alertOpensWithItsSelection();
    void emptyList();
    void correction_data();
    void correction();
    void deleteAllAfterFilter();
    void choiceKeptAcrossRefresh_data();
    void choiceKeptAcrossRefresh();
};

// Totals are price times quantity summed over the rows. For 正库存: H1 15×80.5=1207.5, L1
// (3+20)×1.5=34.5 and P1 5×2=10, giving quantity 43 and amount 1,252.00. 全部 adds Z1 0 and N1
// -2×3=-6, giving 41 and 1,246.00.
void tst_stocklist::quantityStates_data() {
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("status");
    QTest::newRow("正库存") << int(QuantityState::Positive)
                            << QStringList{"H1@物品仓库", "L1@二号库", "L1@物品仓库", "P1@物品仓库"}
                            << QStringList{"记录数：4", "库存数量：43", "库存金额：1,252.00"};
    QTest::newRow("零库存") << int(QuantityState::Zero) << QStringList{"Z1@物品仓库"}
                            << QStringList{"记录数：1", "库存数量：0", "库存金额：0.00"};
    QTest::newRow("负库存") << int(QuantityState::Negative) << QStringList{"N1@物品仓库"}
                            << QStringList{"记录数：1", "库存数量：-2", "库存金额：-6.00"};
    QTest::newRow("全部") << int(QuantityState::All)
                          << QStringList{"H1@物品仓库", "L1@二号库",   "L1@物品仓库",
                                         "N1@物品仓库", "P1@物品仓库", "Z1@物品仓库"}
                          << QStringList{"记录数：6", "库存数量：41", "库存金额：1,246.00"};
    // Alerts compare each warehouse on its own, and only for items whose
    // alert is switched on (Z1 and N1 are below 9 but have it off).
    QTest::newRow("低于最低库存") << int(QuantityState::BelowMinimum) << QStringList{"L1@物品仓库"}
                                  << QStringList{"记录数：1", "库存数量：3", "库存金额：4.50"};
    // H1 holds 15, above its maximum of 10; L1's 20 in 二号库 stays under its maximum of 99, so it is
    // not listed.
    QTest::newRow("高于最高库存") << int(QuantityState::AboveMaximum) << QStringList{"H1@物品仓库"}
                                  << QStringList{"记录数：1", "库存数量：15", "库存金额：1,207.50"};
}

void tst_stocklist::quantityStates() {
    QFETCH(int, state);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, status);
    TestDatabase t;
    fill(t.db());
    TfrmWare_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Export is disabled before any query, and each state's query here must enable it.
    QVERIFY(!w.exportButton()->isEnabled());
    // A click on the radio button queries at once.
    QTest::mouseClick(w.stateButton(QuantityState(state)), Qt::LeftButton);
    QCOMPARE(listed(w), rows);
    QCOMPARE(::status(w), status);
    QVERIFY(w.exportButton()->isEnabled());
    // The grid has the id columns but must keep them hidden.
    for (const char* hidden : {"ID", "AID", "SID"})
        QVERIFY(w.grid()->isColumnHidden(w.grid()->columnOf(hidden)));
}

// "笔" matches 中性笔 and 签字笔; lowercase "qz" matches L1's pinyin QZB; "1" matches every code; a quote
// lists nothing and must raise no prompt.
void tst_stocklist::filters_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("rows");
    // The name box matches the name or the pinyin code.
    QTest::newRow("name") << "CheckBox4"
                          << "笔" << QStringList{"L1@二号库", "L1@物品仓库", "P1@物品仓库"};
    QTest::newRow("pinyin") << "CheckBox4"
                            << "qz" << QStringList{"L1@二号库", "L1@物品仓库"};
    QTest::newRow("code") << "CheckBox2"
                          << "1" << QStringList{"H1@物品仓库", "L1@二号库",   "L1@物品仓库",
                                                "N1@物品仓库", "P1@物品仓库", "Z1@物品仓库"};
    QTest::newRow("quote") << "CheckBox2"
                           << "P'1" << QStringList{};
    QTest::newRow("warehouse") << "CheckBox1"
                               << "二号库" << QStringList{"L1@二号库"};
}

void tst_stocklist::filters() {
    QFETCH(QString, key);
    QFETCH(QString, input);
    QFETCH(QStringList, rows);
    TestDatabase t;
    fill(t.db());
    auto* prompt = ScriptedPrompt::install();
    TfrmWare_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Keys with a combo box (the warehouse) are chosen by index and activated; the others are
    // typed into the line edit, where Enter runs the query.
    if (auto* box = w.filterBox()->findChild<QComboBox*>(key + "Box")) {
        box->setCurrentIndex(box->findText(input));
        emit box->activated(box->currentIndex());
    } else {
        auto* edit = w.filterBox()->findChild<QLineEdit*>(key + "Edit");
        edit->setFocus();
        type(edit, input);
        QTest::keyClick(edit, Qt::Key_Return); // Enter queries
    }
    // Entering a value must tick the key's checkbox by itself.
    QVERIFY(w.filterBox()->tick(key)->isChecked());
    // Only the line edit queries on Enter, so a combo key needs the 查询 button.
    if (w.filterBox()->findChild<QComboBox*>(key + "Box"))
        w.queryButton()->click();
    // On failure, the texts of any prompts shown are printed.
    QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->texts().join('\n')));
    QCOMPARE(listed(w), rows);
}

void tst_stocklist::alertOpensWithItsSelection_data() {
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("minimum") << "低于最低库存" << QStringList{"L1@物品仓库"};
    QTest::newRow("maximum") << "高于最高库存" << QStringList{"H1@物品仓库"};
}

void tst_stocklist::alertOpensWithItsSelection() {
    QFETCH(QString, option);
    QFETCH(QStringList, rows);
    TestDatabase t;
    fill(t.db());
    TfrmWare_Q w(option);
    QCOMPARE(w.list().hasRun(), false); // nothing is read while the window is built
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The option string maps to the state through StockList::stateOf, and the matching radio
    // button must be checked.
    QCOMPARE(w.state(), StockList::stateOf(option));
    QVERIFY(w.stateButton(w.state())->isChecked());
    // Rows are listed without any query being clicked.
    QCOMPARE(listed(w), rows);
}

// No items at all; only the warehouse permission is set.
void tst_stocklist::emptyList() {
    TestDatabase t;
    LoginContext::current().allowAllStorages();
    auto* prompt = ScriptedPrompt::install();
    TfrmWare_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.queryButton()->click();
    QCOMPARE(::status(w), (QStringList{"记录数：0", "库存数量：0", "库存金额：0.00"}));
    // Without a row every entry does nothing.
    for (const char* entry : {"N_K", "N_J", "N_LDJL", "N_WQD", "N_Del", "N_DelAll", "N_Down"})
        trigger(w, entry);
    QVERIFY(prompt->shown.isEmpty());
    // No modal dialog may be left open either.
    QVERIFY(QApplication::activeModalWidget() == nullptr);
}

void tst_stocklist::correction_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("ledger");
    // 8 to 5 adds a 库存调整 row taking 3 out and leaving 5; typing the same 8 adds no ledger row.
    QTest::newRow("8 -> 5") << "5" << QStringList{"物品导入 8 0 8", "库存调整 0 3 5"};
    QTest::newRow("8 -> 8") << "8" << QStringList{"物品导入 8 0 8"};
}

void tst_stocklist::correction() {
    QFETCH(QString, typed);
    QFETCH(QStringList, ledger);
    TestDatabase t;
    Database& db = t.db();
    LoginContext::current().allowAllStorages();
    const qint64 aid = addItem(db, "C1", "剪刀", "JD", 4, "否", 9, 99);
    stock(aid, 1, 8);
    TfrmWare_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    w.queryButton()->click();
    // Acts only on the quantity dialog titled with the item's name and preloaded with 8, returning
    // false for any other modal.
    ModalAnswer answer([&](QWidget* modal) {
        auto* d = qobject_cast<TfrmMCount*>(modal);
        if (!d || d->windowTitle() != QStringLiteral("剪刀 修改数量") || d->box()->text() != "8")
            return false;
        d->box()->setText(typed);
        d->saveButton()->click();
        return true;
    });
    // With C1 as the single row, N_K opens the dialog answered above.
    trigger(w, "N_K");
    QVERIFY(answer.ran());
    QStringList rows;
    const RowSet rs = db.query("select theType, theIn, theOut, KCCount from UWList order by ID");
    for (int i = 0; i < rs.count(); ++i)
        rows << QStringList{rs.text(i, "theType"), rs.text(i, "theIn"), rs.text(i, "theOut"),
                            rs.text(i, "KCCount")}
                    .join(' ');
    QCOMPARE(rows, ledger);
    // The list shows the new quantity.
    QCOMPARE(w.model()->text(0, "库存数量"), typed);
    // StockLedgerCheck must report nothing after the change.
    QVERIFY(StockLedgerCheck::run(db).isEmpty());
}

void tst_stocklist::deleteAllAfterFilter() {
    TestDatabase t;
    Database& db = t.db();
    fill(db);
    auto* prompt = ScriptedPrompt::install();
    TfrmWare_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The positive state plus the code "L" lists L1's two warehouse rows.
    QTest::mouseClick(w.stateButton(QuantityState::Positive), Qt::LeftButton);
    auto* code = w.filterBox()->findChild<QLineEdit*>("CheckBox2Edit");
    QTest::keyClicks(code, "L");
    w.queryButton()->click();
    QCOMPARE(listed(w), (QStringList{"L1@二号库", "L1@物品仓库"}));
    // The text box changes without a query: the reload keeps the last query.
    code->setText("P");
    // One Yes for the delete confirmation.
    prompt->answers = {true};
    trigger(w, "N_DelAll");
    QCOMPARE(prompt->shown.value(0).text, QStringLiteral("确认要全部删除吗？该删除将不可恢复！"));
    QCOMPARE(prompt->shown.value(0).caption, QStringLiteral("全部删除"));
    QCOMPARE(listed(w), QStringList{});
    // fill made six UWare rows; only L1's two are removed, leaving 4, so P1, the code typed later,
    // is kept.
    QCOMPARE(db.scalar("select count(*) from UWare").toInt(), 4);
    QCOMPARE(db.scalar("select count(*) from UWare where AID in (select ID from UArticle where "
                       "theNum='L1')")
                 .toInt(),
             0);
}

// The item dialogs read the category list again; the list's own category
// box keeps its choice, and 查询 lists the same rows.
void tst_stocklist::choiceKeptAcrossRefresh_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("预警设置, Esc") << "N_YJ";
    QTest::newRow("修改物品信息, 保存") << "N_M";
}

void tst_stocklist::choiceKeptAcrossRefresh() {
    QFETCH(QString, action);
    TestDatabase t;
    Database& db = t.db();
    fill(db);
    // Three categories give the category box its choices; the wrench is moved to 工具 so it is that
    // category's only row.
    for (const char* type : {"办公用品", "工具", "文具"})
        db.exec("insert into UAType(theName, Remark) values(?, '')", {QString::fromUtf8(type)});
    const qint64 wrench = addItem(db, "G1", "扳手", "BS", 5, "否", 9, 99);
    db.exec("update UArticle set AType = '工具' where ID = ?", {wrench});
    stock(wrench, 1, 2);
    auto* prompt = ScriptedPrompt::install();
    TfrmWare_Q w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    auto* box = w.filterBox()->findChild<QComboBox*>("CheckBox3Box");
    box->setCurrentIndex(box->findText("工具"));
    emit box->activated(box->currentIndex());
    w.queryButton()->click();
    QCOMPARE(listed(w), QStringList{"G1@物品仓库"});

    // Saves or escapes the item dialog as the data row asks, and rejects and declines any other
    // dialog. A dialog still visible is rejected so the test cannot hang, and the answer counts
    // only when the action itself closed it.
    ModalAnswer answer([action](QWidget* modal) {
        auto* dialog = qobject_cast<ArticleDialog*>(modal);
        if (!dialog) {
            if (auto* other = qobject_cast<QDialog*>(modal))
                other->reject();
            return false;
        }
        if (action == "N_M")
            dialog->saveButton()->click();
        else
            QTest::keyClick(dialog, Qt::Key_Escape);
        const bool closed = !dialog->isVisible();
        if (!closed)
            dialog->reject();
        return closed;
    });
    trigger(w, qPrintable(action));
    QVERIFY(answer.ran());
    QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->texts().join('\n')));
    // The category choice must survive the dialog's reload of categories, and a new query lists G1
    // again.
    QCOMPARE(box->currentText(), QStringLiteral("工具"));
    w.queryButton()->click();
    QCOMPARE(listed(w), QStringList{"G1@物品仓库"});
}

QTEST_MAIN(tst_stocklist)
#include "tst_stocklist.moc"
