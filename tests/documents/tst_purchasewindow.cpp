#include "DocumentFixture.h"
#include "ModalHelper.h"
#include "ScriptedPrompt.h"
#include "SheetFiles.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "WindowTestHelpers.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "documents/EntryGrid.h"
#include "documents/TfrmIN_CG.h"
#include "widgets/SortableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;

namespace {

struct Sample {
    qint64 pencil, pencilCase, eraser;
};

Sample sample(Database& db) {
    db.exec("insert into SPerson(theNum, DName, PName, theJob, thePY) values"
            "('007', '仓储部', '张三', '主管', 'ZS')");
    db.exec("insert into UMerchant(MName, MPhone, MProson, MAddress, Remark, thePY) "
            "values('文具城', '010-1', '王', '北京', '', 'WJC')");
    RunDefaults& d = RunDefaults::current();
    d.theCK = "1";
    d.theJBR = "赵六";
    d.theCGR = "王五";
    return {addItem(db, "0001", "铅笔", "QB", 1.5), addItem(db, "0002", "铅笔盒", "QBH", 8),
            addItem(db, "0003", "橡皮", "XP", 1)};
}

QStringList printed;

} // namespace

class TestPurchaseWindow : public QObject {
    Q_OBJECT
private slots:
    void init() {
        ScriptedPrompt::install();
        printed.clear();
        EntryWindow::setPrinter([](QWidget*, const DocumentKind& kind, const QString& number) {
            printed << kind.header + " " + number;
        });
    }
    void cleanup() { EntryWindow::setPrinter({}); }

    // Supplier by its initials, items by theirs, Enter through price and
    // count; saved, printed, stock up, window reset.
    void keyboardPurchase() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const Sample s = sample(db);
        TfrmIN_CG w;
        showActive(&w);
        QCOMPARE(w.windowTitle(), QStringLiteral("采购入库单"));
        QCOMPARE(w.purchaser()->text(), QStringLiteral("王五"));
        QCOMPARE(w.handler()->text(), QStringLiteral("赵六"));
        QCOMPARE(w.warehouse()->currentText(), QStringLiteral("物品仓库"));
        QLineEdit* supplier = w.supplierBox("MName");
        QCOMPARE(w.focusWidget(), supplier);

        type(supplier, "WJC");
        ModalAnswer pick = inPicker("TfrmFind", {Qt::Key_Return});
        QTest::keyClick(supplier, Qt::Key_Return);
        QVERIFY(pick.ran());
        QCOMPARE(w.focusWidget(), w.grid());

        QWidget* grid = w.grid();
        type(grid, "QB"); // both pencils: the picker, then price and count
        ModalAnswer item = inPicker("TfrmFindArticle6", {Qt::Key_Return});
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(item.ran());
        QCOMPARE(w.lines().column(), 5);
        type(grid, "2.5");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().column(), 6);
        type(grid, "4");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().cell(1, 7), QStringLiteral("10"));
        QCOMPARE(w.lines().row(), 2);
        // One match: filled, on to its price; Enter keeps price and count.
        type(grid, "QBH");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().row(), 2);
        QCOMPARE(w.lines().column(), 5);
        QTest::keyClick(grid, Qt::Key_Return);
        QTest::keyClick(grid, Qt::Key_Return);
        type(grid, "xp");
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(w.lines().row(), 3);

        QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(w.saveButton(), Qt::Key_Space);
        QCOMPARE(prompt->texts().first(), QStringLiteral("采购入库单 保存成功！"));
        QCOMPARE(printed, QStringList({"UIn_CG 2404190001"}));
        QCOMPARE(stock(db, s.pencil, 1), 4.0);
        QCOMPARE(stock(db, s.pencilCase, 1), 1.0);
        QCOMPARE(stock(db, s.eraser, 1), 1.0);
        QCOMPARE(db.scalar("select APrice from UArticle where ID=?", {s.pencil}).toDouble(), 2.5);
        QCOMPARE(db.scalar("select MID from UIn_CG").toInt(), 1);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());

        // Reset: supplier and people emptied, defaults back, focus on the supplier.
        QCOMPARE(supplier->text(), QString());
        QCOMPARE(w.supplierId(), QString());
        QCOMPARE(w.purchaser()->text(), QStringLiteral("王五"));
        QCOMPARE(w.lines().itemIds(), QStringList());
        QCOMPARE(w.focusWidget(), supplier);
    }

    // Opened from a request: people, remark and linked lines with what is
    // still to be bought; the save counts the purchased lines against the
    // request.  A request bought in full says so.
    void fromRequest() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const Sample s = sample(db);
        db.exec("insert into USQ(theNum, theUser, myDate, theSQPro, theBGPro, Remark, theDate, "
                "DName, theDel) values('2404150002', 'x', '2024-04-15', '张三', '李四', '补货', "
                "'2024-04-15', '仓储部', 0)");
        db.exec("insert into USQ_Bill(theNum, AID, APrice, theCount, Remark, myID, theDel, theCG, "
                "theLY, theJY) values('2404150002', ?, 2, 6, '', 1, 0, 2, 5, 0)",
                {s.eraser});
        TfrmIN_CG w;
        w.theSQNum = "2404150002";
        showActive(&w);
        QCOMPARE(w.purchaser()->text(), QStringLiteral("张三"));
        QCOMPARE(w.handler()->text(), QStringLiteral("李四"));
        QCOMPARE(w.remarkBox()->text(), QStringLiteral("补货"));
        QCOMPARE(w.lines().cell(1, 6), QStringLiteral("4"));
        QCOMPARE(w.lines().cell(1, 7), QStringLiteral("8"));
        QCOMPARE(w.lines().row(), 2);
        w.supplierBox("MName")->setText("新商家");
        w.saveButton()->click();
        QCOMPARE(db.scalar("select theCG from USQ_Bill").toDouble(), 6.0);
        QCOMPARE(stock(db, s.eraser, 1), 4.0);
        QCOMPARE(count(db, "UMerchant"), 2);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());

        TfrmIN_CG again;
        again.theSQNum = "2404150002";
        showActive(&again);
        QCOMPARE(again.lines().cell(1, 1), QString());
        QCOMPARE(prompt->lastText(),
                 QStringLiteral("申请单 2404150002 的物品已全部采购，没有需要载入的物品！"));
    }

    // "导入采购物品信息": lines from the file; existing codes take their
    // items, new codes become items at save.  A refused file changes nothing.
    void importButton() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const Sample s = sample(db);
        QTemporaryDir dir;
        const QString good = dir.filePath("good.xlsx");
        const QString bad = dir.filePath("bad.xlsx");
        const QVariantList head = {"物品编码", "物品名称", "规格型号", "单位",
                                   "单价",     "数量",     "金额",     "备注"};
        QVERIFY(fixtures::writeXlsx(good, {{"Sheet1",
                                            {head,
                                             {"0003", "橡皮", "", "块", 1.2, 10, 12, ""},
                                             {"N-8", "胶水", "50ml", "瓶", 3, 2, 6, "新"}}}}));
        QVERIFY(fixtures::writeXlsx(bad, {{"Sheet1", {head.mid(0, 7), {"0003"}}}}));
        TfrmIN_CG w;
        showActive(&w);
        prompt->files << bad;
        w.importButton()->click();
        QVERIFY2(prompt->lastText().contains("备注"), qPrintable(prompt->lastText()));
        QCOMPARE(w.lines().cell(1, 1), QString());
        prompt->files << good;
        w.importButton()->click();
        QCOMPARE(w.lines().cell(2, 2), QStringLiteral("胶水"));
        QCOMPARE(w.lines().cell(1, 9), QString());

        w.supplierBox("MName")->setText("文具城");
        w.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("采购入库单 保存成功！"));
        QCOMPARE(stock(db, s.eraser, 1), 10.0);
        const qint64 glue = db.scalar("select ID from UArticle where theNum='N-8'").toLongLong();
        QCOMPARE(stock(db, glue, 1), 2.0);
        QCOMPARE(count(db, "UMerchant"), 1);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }
};

QTEST_MAIN(TestPurchaseWindow)
#include "tst_purchasewindow.moc"
