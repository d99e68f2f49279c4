/*
 * Drives the item window TfrmArticle_M and its EditCycle over a fresh test database in each slot,
 * with ScriptedPrompt standing in for message boxes so their texts can be read and their answers
 * scripted. The keyboard tests press shortcuts and keys through QTest, then check focus by object
 * name, the stored row through fixture::item, and the cycle's state. The validation and delete
 * rules run as data rows against a bare EditCycle built from ArticleMaster::descriptor(), with no
 * window. The context-menu test swaps the ArticleFileWindows hooks for recording lambdas, and init
 * resets those hooks before every slot.
 */
#include "CatalogueFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "catalogue/ArticleFileWindows.h"
#include "catalogue/ArticleMaster.h"
#include "catalogue/TfrmA_FJ.h"
#include "catalogue/TfrmA_YJ.h"
#include "catalogue/TfrmArticle_M.h"
#include "data/LoginContext.h"
#include "widgets/EditCycle.h"
#include "widgets/EditPanel.h"
#include "widgets/RecordNavigator.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <memory>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

using namespace fixture;

namespace {
int itemCount(Database& db) {
    return db.scalar("select count(*) from UArticle").toInt();
}

// Looks the action up by object name among the window's children, so the tests never depend on the
// menu's order.
QAction* action(TfrmArticle_M& w, const char* name) {
    return child<QAction>(&w, QLatin1String(name));
}

// Runs f on the modal dialog that the next statement opens; the flag tells
// whether it did.
template <typename Dialog> std::shared_ptr<bool> onModal(std::function<void(Dialog*)> f) {
    // Shared because the queued lambda outlives this call; the flag stays false when no dialog of
    // type Dialog was active.
    auto ran = std::make_shared<bool>(false);
    // A zero-delay timer fires only when the event loop next runs, which is inside the dialog's
    // own modal loop, so onModal must be called before the statement that opens the dialog.
    QTimer::singleShot(0, [f, ran] {
        auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A failing QVERIFY here returns from the lambda only, leaving the flag false for the
        // caller to catch.
        QVERIFY(d);
        f(d);
        *ran = true;
        // Rejecting a dialog that f left open ends its modal loop, so the triggering statement
        // returns instead of waiting forever.
        if (d->isVisible())
            d->reject();
    });
    return ran;
}
} // namespace

class TestArticleMaster : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ScriptedPrompt::install();
        // Resetting the hooks matters because contextMenu installs lambdas that capture its locals
        // by reference; left in place, they would point at dead objects in later slots.
        ArticleFileWindows::instance() = ArticleFileWindows();
    }

    void newItemsByKeyboard() {
        TestDatabase t; // working date 2024-04-19
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        db.exec("insert into UAType(theName) values('办公用品'), ('工具')");
        addItem(db, "0009", "订书机");
        TfrmArticle_M w;
        w.resize(1200, 600);
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("物品管理"));
        QCOMPARE(w.panel()->title(), QStringLiteral("物品信息"));
        SortableGrid* g = w.grid();
        QCOMPARE(g->toolTip(), QStringLiteral("亲，鼠标右键 有惊喜哟！"));
        // The grid sorts by clicking a column title.
        QVERIFY(g->titleSort());
        QStringList shown;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c))
                shown << g->model()->headerData(c, Qt::Horizontal).toString();
        // Only visible columns are listed, so key columns that the grid hides stay out of the
        // comparison.
        QCOMPARE(shown, (QStringList{"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价",
                                     "附件数量", "备注"}));
        for (auto [column, width] : {std::pair{"物品名称", 200}, std::pair{"规格型号", 100},
                                     std::pair{"单价", 60}})
            QCOMPARE(g->columnWidth(g->columnOf(QString::fromUtf8(column))), width);
        // 备注, the last column, takes at least its width and the rest of the list's.
        QVERIFY(g->columnWidth(g->columnOf("备注")) >= 200);

        // Alt+N: the day's first code proposed, the cursor in the name box.
        QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
        // QTRY_COMPARE polls the event loop until the focus lands, rather than checking it at
        // once.
        QTRY_COMPARE(focusName(), QStringLiteral("ANameBox"));
        auto* code = child<QLineEdit>(&w, "theNumBox");
        QCOMPARE(code->text(), QStringLiteral("2404190001"));
        type(QApplication::focusWidget(), "打印纸A4");
        // Shift+Tab from the name box reaches the type box, so the tab order runs type box, then
        // name box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(focusName(), QStringLiteral("ATypeBox"));
        // Down in the type combo picks the first type inserted above.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(child<QComboBox>(&w, "ATypeBox")->currentText(), QStringLiteral("办公用品"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("ANameBox"));
        // Enter walks the boxes; the price takes digits and one ".".
        const QStringList typed = {"70g", "箱", "1a2.5.0", "O'Neil"};
        const QStringList boxes = {"AStandardBox", "AUnitBox", "APriceBox", "RemarkBox"};
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(focusName(), boxes[i]);
            type(QApplication::focusWidget(), typed[i]);
        }
        // Typing "1a2.5.0" keeps 1, 2, the first ".", 5 and 0, refusing "a" and the second ".",
        // which gives "12.50".
        QCOMPARE(child<QLineEdit>(&w, "APriceBox")->text(), QStringLiteral("12.50"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // from the last box: save
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(w.cycle()->state(), EditCycle::State::Browse);
        const qint64 first =
            db.scalar("select ID from UArticle where theNum='2404190001'").toLongLong();
        QCOMPARE(item(db, first),
                 QStringLiteral("2404190001|办公用品|打印纸A4|70g|箱|12.5|0|O'Neil|9|99|否|DYZA4|"
                                "2024-04-19"));
        // Two rows: the existing item plus the appended one.
        QCOMPARE(w.cycle()->rowCount(), 2);

        // The day's second code; replaced by a code in use it is refused, no box focused.
        QTest::keyClick(&w, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(focusName(), QStringLiteral("ANameBox"));
        QCOMPARE(code->text(), QStringLiteral("2404190002"));
        type(QApplication::focusWidget(), "订书钉");
        for (const QString& text :
             {QStringLiteral("24/6"), QStringLiteral("盒"), QStringLiteral("3")}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            type(QApplication::focusWidget(), text);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("RemarkBox"));
        // The code is replaced directly after the other boxes are filled, so the duplicate check
        // runs at save time, not while typing.
        code->setText("0009");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prompt->texts(), QStringList{"物品编码 添加重复！"});
        // No box takes focus for a duplicate; the cursor stays where it was, matching the data row
        // with an empty focus.
        QCOMPARE(focusName(), QStringLiteral("RemarkBox"));
        QCOMPARE(w.cycle()->state(), EditCycle::State::Appending);
        QCOMPARE(itemCount(db), 2);
        // Alt+C cancels the append, leaving the database at two items.
        QTest::keyClick(&w, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(w.cycle()->state(), EditCycle::State::Browse);

        // A modified item may not take a code in use either; its own is fine.
        w.navigator()->lastButton()->click();
        QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(focusName(), QStringLiteral("ANameBox"));
        const QString own = code->text();
        code->setText("0009");
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(prompt->shown.size(), 2);
        QCOMPARE(prompt->texts().last(), QStringLiteral("物品编码 添加重复！"));
        QCOMPARE(w.cycle()->state(), EditCycle::State::Editing);
        // The refused change left the database with one item using code 0009.
        QCOMPARE(db.scalar("select count(*) from UArticle where theNum='0009'").toInt(), 1);
        code->setText(own);
        QTest::keyClick(&w, Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(w.cycle()->state(), EditCycle::State::Browse);
        // No new prompt: an edited item may keep its own code.
        QCOMPARE(prompt->shown.size(), 2);
    }

    void refusedNewItem_data() {
        QTest::addColumn<QStringList>("typed"); // code, name, unit, price
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("no code") << QStringList{"", "笔", "支", "1"}
                                 << "物品编码 不能为空！请重新录入！"
                                 << "物品编码";
        QTest::newRow("no name") << QStringList{"X1", "", "支", "1"}
                                 << "物品名称 不能为空！请重新录入！"
                                 << "物品名称";
        QTest::newRow("blank unit")
            << QStringList{"X1", "笔", "  ", "1"} << "单位 不能为空！请重新录入！"
            << "单位";
        QTest::newRow("no price") << QStringList{"X1", "笔", "支", ""}
                                  << "单价 不能为空！请重新录入！"
                                  << "单价";
        QTest::newRow("price a lone dot")
            << QStringList{"X1", "笔", "支", "."} << "单价 必须是数字！请重新录入！"
            << "单价";
        // The code contains an apostrophe and is already in use; the duplicate must still be
        // found, and no box is focused.
        QTest::newRow("code in use, quoted")
            << QStringList{"O'1", "笔", "支", "1"} << "物品编码 添加重复！"
            << "";
        // With every box empty, only the first failing check is reported, and that is the code's.
        QTest::newRow("empty code first")
            << QStringList{"", "", "", ""} << "物品编码 不能为空！请重新录入！"
            << "物品编码";
    }
    void refusedNewItem() {
        QFETCH(QStringList, typed);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        addItem(t.db(), "O'1", "铅笔");
        // No window here: myRef loads the list before append, as the window would.
        EditCycle c(ArticleMaster::descriptor(), t.db());
        c.myRef();
        c.append();
        // The spy starts after append, so it counts only the focus requests that save makes.
        QSignalSpy focused(&c, &EditCycle::focusRequested);
        const QStringList aliases = {"物品编码", "物品名称", "单位", "单价"};
        for (int i = 0; i < aliases.size(); ++i)
            c.setValue(aliases[i], typed[i]);
        QVERIFY(!c.save());
        QCOMPARE(prompt->texts(), QStringList{message});
        // The first argument of the last focus request is the alias of the box; with no request
        // the test expects "".
        QCOMPARE(focused.isEmpty() ? QString() : focused.last().at(0).toString(), focus);
        QCOMPARE(c.state(), EditCycle::State::Appending);
        QCOMPARE(itemCount(t.db()), 1);
    }

    void deleteRule_data() {
        QTest::addColumn<QVariantList>("stock"); // the item's count per warehouse
        QTest::addColumn<bool>("loan");          // an open loan of the item
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("deleted");
        const QString asked = "确认要删除吗？该删除将不可恢复！";
        const QString refused = "O'Neil 笔 有库存，不能删除！";
        // One non-zero count among the warehouses is enough to refuse.
        QTest::newRow("stock in one of two")
            << QVariantList{0, 5} << false << true << refused << false;
        QTest::newRow("negative stock") << QVariantList{-2} << false << true << refused << false;
        QTest::newRow("open loan")
            << QVariantList{0} << true << true
            << "O'Neil 笔 有未归还的借用（借用出库单 2404010001），不能删除！" << false;
        QTest::newRow("zero everywhere") << QVariantList{0, 0.0} << false << true << asked << true;
        // In double arithmetic 0.1 + 0.2 - 0.3 is about 5.55e-17, not exactly zero, yet the item
        // is still deletable, so such a remainder counts as no stock.
        QTest::newRow("remainder of decimals")
            << QVariantList{0.1 + 0.2 - 0.3} << false << true << asked << true;
        // With no UWare rows at all, the item counts as never stocked.
        QTest::newRow("never stocked") << QVariantList{} << false << true << asked << true;
        QTest::newRow("zero, answered No") << QVariantList{0} << false << false << asked << false;
    }
    void deleteRule() {
        QFETCH(QVariantList, stock);
        QFETCH(bool, loan);
        QFETCH(bool, answer);
        QFETCH(QString, shown);
        QFETCH(bool, deleted);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 id = addItem(db, "0001", "O'Neil 笔");
        const qint64 other = addItem(db, "0002", "尺");
        for (int i = 0; i < stock.size(); ++i)
            db.exec("insert into UWare(AID, SID, WCount) values(?, ?, ?)", {id, i + 1, stock[i]});
        // The other item's stock row must survive, which checks that a delete touches only this
        // item's AID.
        db.exec("insert into UWare(AID, SID, WCount) values(?, 1, 7)", {other});
        if (loan) {
            db.exec("insert into UOut_JC(theNum, theDel) values('2404010001', 0)");
            db.exec("insert into UOut_JC_Bill(theNum, AID, theCount, GHCount, theDel) "
                    "values('2404010001', ?, 2, 1, 0)",
                    {id});
        }
        EditCycle c(ArticleMaster::descriptor(), db);
        c.myRef();
        // The answer is used only when the confirmation is asked; the refused rows never reach it.
        prompt->answers = {answer};
        QCOMPARE(c.remove(), deleted);
        QCOMPARE(prompt->texts(), QStringList{shown});
        QCOMPARE(item(db, id).isEmpty(), deleted);
        QCOMPARE(db.scalar("select count(*) from UWare where AID=?", {id}).toInt(),
                 deleted ? 0 : int(stock.size()));
        QCOMPARE(db.scalar("select count(*) from UWare where AID=?", {other}).toInt(), 1);
        // The cycle drops from two rows to one once the item is gone.
        QCOMPARE(c.rowCount(), deleted ? 1 : 2);
    }

    void rightsSilenceModifyAndDelete() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const qint64 id = addItem(t.db(), "0001", "笔");
        LoginContext::current().RightModify = "否";
        LoginContext::current().RightDelete = "否";
        TfrmArticle_M w;
        showActive(&w);
        QTest::keyClick(&w, Qt::Key_E, Qt::AltModifier);
        QTest::keyClick(&w, Qt::Key_D, Qt::AltModifier);
        w.modifyButton()->click();
        w.deleteButton()->click();
        // Lets anything queued by the shortcuts or clicks run before the state is checked.
        QCoreApplication::processEvents(); // anything they may have queued
        QCOMPARE(w.cycle()->state(), EditCycle::State::Browse);
        // The edit panel stays disabled because no edit started.
        QVERIFY(!w.panel()->isEnabled());
        QVERIFY(prompt->shown.isEmpty());
        QVERIFY(!item(t.db(), id).isEmpty());
        // 新增 stays open to them.
        w.newButton()->click();
        QCOMPARE(w.cycle()->state(), EditCycle::State::Appending);
    }

    void contextMenu() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        // The loops below rely on this order: indexes 2 to 6 are the picture and file entries that
        // the hooks serve.
        const char* names[] = {"accessoryAction",   "thresholdAction",   "pictureEditAction",
                               "pictureViewAction", "pictureListAction", "fileUploadAction",
                               "fileDownloadAction"};
        {
            // An empty list offers nothing, and its entries do nothing.
            TfrmArticle_M empty;
            QStringList texts;
            for (QAction* a : empty.listMenu()->actions())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
            // Separators are written as "-" so the menu's whole layout is compared in one list.
            QCOMPARE(texts, (QStringList{"附件管理 &A", "-", "预警设置 &Y", "-", "图片管理 &P",
                                         "查看图片 &K", "图片列表 &L", "-", "文件上传 &F",
                                         "文件下载 &D"}));
            for (const char* n : names) {
                QVERIFY(!action(empty, n)->isEnabled());
                // Triggering a disabled action does nothing, which the empty prompt list then
                // confirms.
                action(empty, n)->trigger();
            }
            QVERIFY(prompt->shown.isEmpty());
        }

        addItem(db, "0001", "尺");
        const qint64 id = addItem(db, "0002", "O'Neil 笔");
        const QString aid = QString::number(id);
        {
            // Until the picture and file windows plug in, their entries stay greyed.
            TfrmArticle_M w;
            // load fills the list without showing the window.
            w.load();
            QVERIFY(action(w, "accessoryAction")->isEnabled());
            QVERIFY(action(w, "thresholdAction")->isEnabled());
            for (int i = 2; i < 7; ++i)
                QVERIFY(!action(w, names[i])->isEnabled());
        }

        QStringList opened;
        ArticleFileWindows& hooks = ArticleFileWindows::instance();
        // Each hook records its kind and arguments instead of opening a window.
        hooks.editPicture = [&](QWidget*, const QString& c, const QString& f) {
            opened << "edit|" + c + "|" + f;
        };
        hooks.viewPicture = [&](QWidget*, const QString& c, const QString& f) {
            opened << "view|" + c + "|" + f;
        };
        hooks.pictureList = [&](QWidget*, const QString& c, const QVariantList&) { opened << "list|" + c; };
        hooks.uploadFile = [&](QWidget*, const QString& c, const QString& a) {
            opened << "up|" + c + "|" + a;
        };
        hooks.downloadFile = [&](QWidget*, const QString& c, const QString& f) {
            opened << "down|" + c + "|" + f;
        };
        TfrmArticle_M w;
        w.resize(1000, 600);
        showActive(&w);
        // The last row is the second item added, whose ID is aid.
        w.navigator()->lastButton()->click();
        // The menu key on the list (a keyboard context-menu event) opens the menu.
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(10, 10),
                                  w.grid()->mapToGlobal(QPoint(10, 10)));
        // sendEvent delivers the keyboard context-menu event straight to the grid.
        QApplication::sendEvent(w.grid(), &menuKey);
        QTRY_VERIFY(w.listMenu()->isVisible());
        w.listMenu()->close();
        for (int i = 2; i < 7; ++i) {
            QVERIFY(action(w, names[i])->isEnabled());
            action(w, names[i])->trigger();
        }
        const QString caption = "0002 O'Neil 笔";
        const QString picture = t.dir() + "/Image/" + aid + ".jpg";
        // The picture path is Image/<ID>.jpg under the test folder, the picture list gets an empty
        // caption, and the upload gets the caption with a suffix plus the ID. Download is missing
        // here because the item has no UAFiles row yet.
        QCOMPARE(opened,
                 (QStringList{"edit|" + caption + "|" + picture, "view|" + caption + "|" + picture,
                              "list|", "up|" + caption + " 文件上传|" + aid}));
        QCOMPARE(prompt->texts(), QStringList{caption + " 没有上传文件！"});
        db.exec("insert into UAFiles(AID, FType, FSize) values(?, 'pdf', 1.5)", {id});
        action(w, "fileDownloadAction")->trigger();
        // With a row of type pdf, download passes "<ID>.pdf", the stored-name form.
        QCOMPARE(opened.last(), "down|" + caption + " 文件下载|" + aid + ".pdf");

        // 预警设置 opens the thresholds of the current item.
        QString thresholdCaption;
        // Queued before the trigger so that it runs inside the threshold dialog's modal loop.
        auto thresholdsShown = onModal<TfrmA_YJ>([&](TfrmA_YJ* d) {
            QCOMPARE(d->theAID, aid);
            thresholdCaption = d->windowTitle();
        });
        action(w, "thresholdAction")->trigger();
        QVERIFY(*thresholdsShown);
        QCOMPARE(thresholdCaption, caption + " 预警设置");

        // 附件管理: on closing, the list shows the new count, the item still current.
        auto accessoriesShown = onModal<TfrmA_FJ>([&](TfrmA_FJ* d) {
            QCOMPARE(d->theAID, aid);
            QCOMPARE(d->theFrom, QStringLiteral("Article_M"));
            d->nameBox()->setText("笔帽");
            d->countBox()->setText("3");
            d->saveButton()->click();
            d->exitButton()->click();
        });
        action(w, "accessoryAction")->trigger();
        // The dialog saves an accessory with count 3 and closes.
        QVERIFY(*accessoriesShown);
        QCOMPARE(w.cycle()->currentRow(), 1);
        // The count shows 3 while row 1 stays current, so the list re-read this item in place.
        QCOMPARE(w.cycle()->rowValue("附件数量"), QStringLiteral("3"));
        QCOMPARE(w.grid()->currentIndex().row(), 1);
    }
};

QTEST_MAIN(TestArticleMaster)
#include "tst_articlemaster.moc"
