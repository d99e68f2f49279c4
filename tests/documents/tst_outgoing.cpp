/*
 * Tests the four outgoing document windows (requisition, borrow, return to supplier and loss)
 * against a fresh test database in each test. The checks cover saving, which lowers stock and
 * writes ledger rows, refusing short stock unless negative stock is allowed, refusing bad header
 * boxes, loading a request, borrow days, changing the warehouse, and two connections issuing the
 * last unit at once. The helpers open a window by its kind code, fill the header and lines as the
 * pickers would, and seed a sample item, supplier, request line and run defaults. Before each
 * test, init installs a scripted prompt, and the tests compare its last text with the expected
 * message.
 */
#include "DocumentFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"
#include "documents/EntryGrid.h"
#include "documents/TfrmOut_BS.h"
#include "documents/TfrmOut_JC.h"
#include "documents/TfrmOut_LY.h"
#include "documents/TfrmOut_TH.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <future>
#include <memory>
#include <thread>

using namespace docfixture;

namespace {

// Opens the window for a kind code: "ly", "jy" and "th" get their own classes, and every other
// code, "bs" included, gets the loss window. The request number is assigned before show, so it is
// already set when showing loads the window; requestLoading depends on this.
std::unique_ptr<OutgoingWindow> window(const QString& code, const QString& request = QString()) {
    std::unique_ptr<OutgoingWindow> w;
    if (code == "ly")
        w = std::make_unique<TfrmOut_LY>();
    else if (code == "jy")
        w = std::make_unique<TfrmOut_JC>();
    else if (code == "th")
        w = std::make_unique<TfrmOut_TH>();
    else
        w = std::make_unique<TfrmOut_BS>();
    w->theSQNum = request;
    w->show(); // loads the warehouse list and the defaults
    w->activateWindow();
    // A window that never becomes active only logs a warning, but the focus checks later in the
    // tests then fail.
    if (!QTest::qWaitForWindowActive(w.get()))
        qWarning("the window did not become active");
    return w;
}

// Returns null when the named box is not a line edit, because qobject_cast returns null on a type
// mismatch.
QLineEdit* edit(OutgoingWindow& w, const QString& box) {
    return qobject_cast<QLineEdit*>(w.box(box));
}

// Every header box filled as a clerk would: people picked (with their
// department), the supplier picked.
void fillHeader(OutgoingWindow& w, qint64 supplier) {
    // Each person box the kind declares gets one of two fixed names, with the handler set apart,
    // and the same department, which saves later reads back from the header's DName.
    for (const OutgoingKind::Person& p : w.outgoing().persons)
        w.putPerson(p.target, p.field == "handler" ? "赵六" : "张三", "仓储部");
    // Only a window with a supplier box (the return) gets one; the choice carries the sample
    // supplier's id, name and phone, with contact, address and remark empty.
    if (w.supplierBox("MName"))
        w.putSupplier({QString::number(supplier), "文具批发", "123", "", "", ""});
}

// A line of the item with the given count, as the stock lookup writes it.
void putLine(OutgoingWindow& w, int row, qint64 aid, const QString& count,
             const QString& request = QString()) {
    // The stock cell is always written as 10, whatever the database holds, the same as the
    // lookup's figure for the sample item.
    const EntryKind& k = w.kind();
    QHash<int, QString> cells = {{EntryLines::Code, QStringLiteral("C%1").arg(aid)},
                                 {EntryLines::Name, "铅笔"},
                                 {EntryLines::Price, "1.5"},
                                 {EntryLines::Count, count},
                                 {k.itemColumn, QString::number(aid)},
                                 {k.stockColumn, "10"}};
    // The days cell is filled only when the kind has a days column, and the request cell only when
    // a request line is given, so lines without a request stay unlinked.
    if (k.daysColumn >= 0)
        cells.insert(k.daysColumn, "7");
    if (k.requestColumn >= 0 && !request.isEmpty())
        cells.insert(k.requestColumn, request);
    w.lines().fill(row, cells);
}

// Row ids seeded by sample, which the tests use to find and compare rows.
struct Sample {
    qint64 item;
    qint64 supplier;
    qint64 requestLine;
};

// Stock as a purchase leaves it: the stock row and its ledger row.
void receive(qint64 aid, qint64 sid, double count) {
    // Writes the stock row and then the matching purchase ledger row, so StockLedgerCheck finds
    // the two consistent; movements leaves these purchase rows out.
    DM().SaveWare(aid, count, sid);
    DM().mySaveUWList("采购入库", "2404180001", sid, aid, count, 0);
}

// Seeds one item with onHand units in warehouse 1, one supplier, and one request line for 8 units
// under the same number as the receipt. It then sets the run defaults: warehouse 1, three default
// people, 7 borrow days, and negative stock not allowed.
Sample sample(Database& db, double onHand = 10) {
    Sample s{};
    s.item = addItem(db, "0001", "铅笔", "QB", 1.5);
    receive(s.item, 1, onHand);
    db.exec("insert into UMerchant(MName, MPhone, MProson, MAddress, Remark, thePY) "
            "values('文具批发', '123', '', '', '', 'WJPF')");
    s.supplier = db.lastInsertId();
    db.exec("insert into USQ_Bill(theNum, AID, theCount, myID, theDel, APrice) "
            "values('2404180001', ?, 8, 1, 0, 1.5)",
            {s.item});
    s.requestLine = db.lastInsertId();
    // Every window reads these defaults, so the warehouse list starts on warehouse 1 and the
    // handler box is prefilled.
    RunDefaults& d = RunDefaults::current();
    d.theCK = "1";
    d.theJBR = "赵六";
    d.thePZR = "王五";
    d.theCGR = "李四";
    d.theGH = "7";
    d.theFKC = false;
    return s;
}

// Ledger rows other than the sample's receipts.
qint64 movements(Database& db) {
    // Counts only the ledger rows the tests' saves write, so 0 means nothing went out.
    return db.scalar("select count(*) from UWList where theType <> '采购入库'").toLongLong();
}

} // namespace

class TestOutgoing : public QObject {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;

private slots:
    // A new scripted prompt is installed before every test, so lastText reflects only that test's
    // messages.
    void init() { prompt = ScriptedPrompt::install(); }

    void saves_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("ledger");
        // The request column named here is the only one expected to rise; return and loss leave it
        // empty, because their lines raise no request column.
        QTest::addColumn<QString>("link"); // the request line column raised, or empty
        QTest::addColumn<QString>("success");
        QTest::newRow("requisition") << "ly"
                                     << "领用出库"
                                     << "theLY"
                                     << "领用出库单 保存成功！";
        QTest::newRow("borrow") << "jy"
                                << "借用出库"
                                << "theJY"
                                << "借用出库单 保存成功！";
        QTest::newRow("return to supplier") << "th"
                                            << "退货出库"
                                            << ""
                                            << "退货出库单 保存成功！";
        QTest::newRow("loss") << "bs"
                              << "报损出库"
                              << ""
                              << "报损单 保存成功！";
    }
    // Stock goes down by the lines' counts, one ledger row per line with the
    // kind's text and the stock after it, the lines in order, the request
    // link raised; the window is reset with its defaults.
    void saves() {
        QFETCH(QString, code);
        QFETCH(QString, ledger);
        QFETCH(QString, link);
        QFETCH(QString, success);
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        const qint64 other = addItem(db, "0002", "橡皮", "XP", 1);
        receive(other, 1, 3);
        // Two lines: the sample item takes 4 of its 10, leaving 6, and the second item takes all
        // 3, leaving 0.
        auto w = window(code);
        fillHeader(*w, s.supplier);
        w->remarkBox()->setText("月度");
        putLine(*w, 1, s.item, "4", QString::number(s.requestLine));
        putLine(*w, 2, other, "3"); // all of it
        QStringList printed;
        // Records the print function and document number instead of printing. The printer is
        // cleared right after the save so that no later call reaches this lambda and its local
        // list.
        EntryWindow::setPrinter([&](QWidget*, const DocumentKind& kind, const QString& number) {
            printed << kind.printFunction << number;
        });
        // One save must show the kind's success message, write both lines and both ledger rows,
        // and print once.
        w->BitBtn1Click();
        EntryWindow::setPrinter({});
        QCOMPARE(prompt->lastText(), success);

        const DocumentKind& doc = *w->kind().document;
        QCOMPARE(stock(db, s.item, 1), 6.0);
        QCOMPARE(stock(db, other, 1), 0.0);
        // Lines come back in myID order, which matches row order on the grid; the first row must
        // carry the sample item and warehouse 1.
        const RowSet lines =
            db.query(QStringLiteral("select AID, SID, theCount, myID from %1 order by myID")
                         .arg(doc.lines()));
        QCOMPARE(lines.count(), 2);
        QCOMPARE(lines.text(0, "AID"), QString::number(s.item));
        QCOMPARE(lines.text(0, "SID"), QStringLiteral("1"));
        QCOMPARE(lines.text(1, "theCount"), QStringLiteral("3"));
        // Ledger rows for the first line: nothing in, 4 out, and 6 left after it (10 minus 4).
        const RowSet ledgerRows =
            db.query("select theType, theNum, theIn, theOut, KCCount from UWList "
                     "where theType <> '采购入库' order by ID");
        QCOMPARE(ledgerRows.count(), 2);
        QCOMPARE(ledgerRows.text(0, "theType"), ledger);
        QCOMPARE(ledgerRows.text(0, "theOut"), QStringLiteral("4"));
        QCOMPARE(ledgerRows.text(0, "theIn"), QStringLiteral("0"));
        QCOMPARE(ledgerRows.text(0, "KCCount"), QStringLiteral("6"));
        // Exactly one header row; its number must match the ledger rows and the printed number, so
        // one number ties the whole document together.
        const RowSet header = db.query(QStringLiteral("select * from %1").arg(doc.header));
        QCOMPARE(header.count(), 1);
        QCOMPARE(ledgerRows.text(1, "theNum"), header.text(0, "theNum"));
        QCOMPARE(printed, QStringList({doc.printFunction, header.text(0, "theNum")}));
        QCOMPARE(header.text(0, "Remark"), QStringLiteral("月度"));
        // The header stores the warehouse's name, read here from SStorage, rather than only its
        // id.
        QCOMPARE(header.text(0, "SName"),
                 db.scalar("select SName from SStorage where ID=1").toString());
        if (code == "ly" || code == "jy")
            QCOMPARE(header.text(0, "DName"), QStringLiteral("仓储部"));
        if (code == "th")
            QCOMPARE(header.text(0, "MID"), QString::number(s.supplier));
        // Every request column is checked: the kind's link column must hold 4, the first line's
        // count, and all the others 0. The purchase column also stays 0 because sample never sets
        // it.
        for (const char* column : {"theLY", "theJY", "theCG"}) {
            const double raised =
                db.scalar(QStringLiteral("select %1 from USQ_Bill").arg(column)).toDouble();
            QCOMPARE(raised, link == column ? 4.0 : 0.0);
        }
        // An empty result means stock and ledger still agree after the save.
        QVERIFY(StockLedgerCheck::run(db).isEmpty());

        // Reset: lines gone, people emptied, the defaults back.
        QVERIFY(!w->lines().hasItem(1));
        QCOMPARE(w->department(), QString());
        QCOMPARE(edit(*w, "handler")->text(), QStringLiteral("赵六"));
        QCOMPARE(w->warehouseList("warehouse")->currentData().toString(), QStringLiteral("1"));
        QCOMPARE(w->remarkBox()->text(), QString());
        // The focus on what a clerk fills first: the person, or the grid when
        // the defaults filled every person (the loss's approver and handler).
        const QHash<QString, QString> first = {
            {"ly", "requisitioner"}, {"jy", "borrower"}, {"th", "MName"}};
        QCOMPARE(QApplication::focusWidget(),
                 first.contains(code) ? w->box(first.value(code)) : w->grid());
    }

    void shortStock_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("requisition") << "ly"
                                     << "C1 铅笔 的库存不足，不能领用！现有库存 10。";
        QTest::newRow("borrow") << "jy"
                                << "C1 铅笔 的库存不足，不能借用！现有库存 10。";
        // Return to supplier is expected to use the requisition's wording for its refusal.
        QTest::newRow("return to supplier") << "th"
                                            << "C1 铅笔 的库存不足，不能领用！现有库存 10。";
        QTest::newRow("loss") << "bs"
                              << "C1 铅笔 的库存不足，不能报损！现有库存 10。";
    }
    // More than the stock is refused with the kind's message and nothing is
    // written; with negative stock allowed the same document goes through.
    void shortStock() {
        QFETCH(QString, code);
        QFETCH(QString, message);
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        auto w = window(code);
        fillHeader(*w, s.supplier);
        // 11 wanted against 10 on hand, one unit too many.
        putLine(*w, 1, s.item, "11");
        w->BitBtn1Click();
        QCOMPARE(prompt->lastText(), message);
        // A refused save writes no header, lines or ledger rows, leaves the stock alone, and keeps
        // the line on the grid so it can be saved again.
        QCOMPARE(count(db, w->kind().document->header), 0);
        QCOMPARE(count(db, w->kind().document->lines()), 0);
        QCOMPARE(movements(db), 0);
        QCOMPARE(stock(db, s.item, 1), 10.0);
        QVERIFY(w->lines().hasItem(1));

        // With negative stock allowed, the same window saved again goes through, and 10 minus 11
        // leaves -1 in both the stock row and the ledger's stock figure.
        RunDefaults::current().theFKC = true;
        w->BitBtn1Click();
        QCOMPARE(stock(db, s.item, 1), -1.0);
        QCOMPARE(db.scalar("select KCCount from UWList where theType <> '采购入库'").toString(),
                 QStringLiteral("-1"));
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void headerRefusals_data() {
        QTest::addColumn<QString>("code");
        // Each row either types a name over a box that was picked or empties it; an empty text
        // leaves the box cleared.
        QTest::addColumn<QString>("box"); // typed into by hand after the picks
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("requisitioner typed") << "ly"
                                             << "requisitioner"
                                             << "张三"
                                             << "请按回车选择 领用人！"
                                             << "requisitioner";
        QTest::newRow("requisitioner emptied") << "ly"
                                               << "requisitioner"
                                               << ""
                                               << "领用人 不能为空！请选择 领用人！"
                                               << "requisitioner";
        QTest::newRow("borrower typed") << "jy"
                                        << "borrower"
                                        << "李四"
                                        << "请按回车选择 借用人！"
                                        << "borrower";
        QTest::newRow("approver emptied") << "jy"
                                          << "approver"
                                          << ""
                                          << "审批人 不能为空！请选择 审批人！"
                                          << "approver";
        // A supplier name typed by hand is treated as no pick, so it gets the "cannot be empty"
        // message instead of the "press Enter" one.
        QTest::newRow("supplier typed") << "th"
                                        << "MName"
                                        << "文具批发"
                                        << "商家名称 不能为空！请选择 商家名称！"
                                        << "MName";
        // The expected message names the purchaser label after the returner one, exactly as the
        // window shows it.
        QTest::newRow("returner emptied") << "th"
                                          << "returner"
                                          << ""
                                          << "退货人 不能为空！请选择 采购人！"
                                          << "returner";
        QTest::newRow("handler emptied") << "bs"
                                         << "handler"
                                         << ""
                                         << "经办人 不能为空！请选择 经办人！"
                                         << "handler";
    }
    // A box emptied, or a name typed over a picked one, is refused before
    // anything is written, and the focus goes to the box.
    void headerRefusals() {
        QFETCH(QString, code);
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        auto w = window(code);
        fillHeader(*w, s.supplier);
        putLine(*w, 1, s.item, "1");
        // Select-all followed by Delete clears the picked value the same way a clerk would before
        // typing.
        QLineEdit* target = edit(*w, box);
        target->setFocus();
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        type(target, text);
        w->BitBtn1Click();
        QCOMPARE(prompt->lastText(), message);
        QCOMPARE(QApplication::focusWidget(), w->box(focus));
        // The refusal must come before any write: no header row, the stock still 10, and the
        // ledger still consistent.
        QCOMPARE(count(db, w->kind().document->header), 0);
        QCOMPARE(stock(db, s.item, 1), 10.0);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void emptyWarehouseOfReturn() {
        TestDatabase t;
        const Sample s = sample(t.db());
        auto w = window("th");
        fillHeader(*w, s.supplier);
        // Index -1 leaves the return window with no warehouse chosen; the expected text is the
        // window's own message.
        w->warehouseList("warehouse")->setCurrentIndex(-1);
        putLine(*w, 1, s.item, "1");
        w->BitBtn1Click();
        QCOMPARE(prompt->lastText(), QStringLiteral("出库仓库 不能为空！请选择 入库仓库！"));
    }

    void requestLoading_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("link");
        QTest::newRow("requisition") << "ly"
                                     << "theLY";
        QTest::newRow("borrow") << "jy"
                                << "theJY";
    }
    // A request opened into requisition or borrow out: its people, remark
    // and lines with the stock of the chosen warehouse; saving it raises
    // the request lines by what went out.
    void requestLoading() {
        QFETCH(QString, code);
        QFETCH(QString, link);
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        // A request header with its requester, approver, department and remark, under the same
        // number as the sample request line.
        db.exec("insert into USQ(theNum, theSQPro, theBGPro, DName, Remark, myDate, theDate, "
                "theUser, theDel) values('2404180001', '张三', '钱七', '仓储部', '开学', "
                "'2024-04-18', '2024-04-18', '系统管理员', 0)");
        // 3 of 8 went out before; what was bought does not count here.
        db.exec(QStringLiteral("update USQ_Bill set theCG=8, %1=3").arg(link));
        auto w = window(code, "2404180001");
        const EntryKind& k = w->kind();
        // The kind's first person box gets the requester and the handler box the approver.
        QCOMPARE(edit(*w, w->outgoing().persons.first().field)->text(), QStringLiteral("张三"));
        QCOMPARE(w->department(), QStringLiteral("仓储部"));
        QCOMPARE(edit(*w, "handler")->text(), QStringLiteral("钱七"));
        QCOMPARE(w->remarkBox()->text(), QStringLiteral("开学"));
        // The loaded code is the item's real code, not the C-prefixed one putLine writes, which
        // shows the line came from the request.
        QCOMPARE(w->lines().cell(1, EntryLines::Code), QStringLiteral("0001"));
        QCOMPARE(w->lines().cell(1, EntryLines::Count), QStringLiteral("5"));
        QCOMPARE(w->lines().itemId(1), QString::number(s.item));
        QCOMPARE(w->lines().cell(1, k.stockColumn), QStringLiteral("10"));
        QCOMPARE(w->lines().cell(1, k.requestColumn), QString::number(s.requestLine));
        if (k.daysColumn >= 0)
            QCOMPARE(w->lines().cell(1, k.daysColumn), QStringLiteral("7"));
        // Only the one request line is loaded.
        QVERIFY(!w->lines().hasItem(2));
        // Saving the 5 raises the link column from 3 to 8 and lowers stock from 10 to 5.
        w->BitBtn1Click();
        QCOMPARE(prompt->lastText(), w->kind().successMessage);
        QCOMPARE(db.scalar(QStringLiteral("select %1 from USQ_Bill").arg(link)).toDouble(), 8.0);
        QCOMPARE(stock(db, s.item, 1), 5.0);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    // Borrow days: the default comes with the item the lookup takes; each
    // line keeps its own; an emptied cell is saved as 0.
    void borrowDays() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        const qint64 other = addItem(db, "0002", "橡皮", "XP", 1);
        receive(other, 1, 3);
        auto w = window("jy");
        fillHeader(*w, s.supplier);
        // Typing the item's initials in the grid and pressing Return runs the stock lookup, which
        // fills row 1 with that item.
        EntryGrid* grid = w->grid();
        grid->setFocus();
        type(grid, "QB");
        QTest::keyClick(grid, Qt::Key_Return);
        // Column 9 holds borrow days; the lookup fills in the default of 7 from the run defaults.
        QCOMPARE(w->lines().cell(1, 9), QStringLiteral("7"));
        QCOMPARE(w->lines().itemId(1), QString::number(s.item));
        // Row 1 is given 30 and row 2's days cell is emptied, so the save must store 30 and 0.
        w->lines().setCell(1, 9, "30");
        putLine(*w, 2, other, "1");
        w->lines().setCell(2, 9, "");
        w->BitBtn1Click();
        const RowSet rows = db.query("select AID, theGH, GHCount from UOut_JC_Bill order by myID");
        QCOMPARE(rows.count(), 2);
        QCOMPARE(rows.text(0, "theGH"), QStringLiteral("30"));
        QCOMPARE(rows.text(1, "theGH"), QStringLiteral("0"));
        // A new borrow line starts with nothing returned.
        QCOMPARE(rows.text(0, "GHCount"), QStringLiteral("0"));
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    // Another warehouse: requisition keeps its lines with the new stock
    // figures and names the items that have none there; loss out empties them.
    void warehouseChange() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        const qint64 other = addItem(db, "0002", "橡皮", "XP", 1);
        receive(other, 1, 3);
        // The second warehouse holds 2 of the sample item and none of the other item; both
        // warehouses are granted so the list offers them.
        const qint64 second = addWarehouse(db, "二号库");
        TestDatabase::grantStorages({"物品仓库", "二号库"});
        receive(s.item, second, 2);

        auto ly = window("ly");
        putLine(*ly, 1, s.item, "1");
        putLine(*ly, 2, other, "1");
        QComboBox* list = ly->warehouseList("warehouse");
        // Choosing the second warehouse rereads stock for requisition: column 10 shows 2 for row 1
        // and 0 for row 2, and row 2 stays on the grid.
        list->setCurrentIndex(list->findData(QString::number(second)));
        QCOMPARE(ly->lines().cell(1, 10), QStringLiteral("2"));
        QCOMPARE(ly->lines().cell(2, 10), QStringLiteral("0"));
        QVERIFY(ly->lines().hasItem(2));
        // The message lists each line with no stock there by row number, code and name. The name
        // is the sample's because putLine writes that name for every item.
        QCOMPARE(prompt->lastText(),
                 QStringLiteral("以下物品在 二号库 中没有库存：\n第2行 C%1 铅笔").arg(other));
        // The help label changes to say that stock was reread.
        QVERIFY(ly->findChild<QLabel*>("help")->text().contains("重新读取"));

        auto bs = window("bs");
        putLine(*bs, 1, s.item, "1");
        list = bs->warehouseList("warehouse");
        // For loss, a warehouse change clears the lines: row 1 loses its item and cells, column 0
        // keeps the row number, and the help label says the lines were cleared.
        list->setCurrentIndex(list->findData(QString::number(second)));
        QVERIFY(!bs->lines().hasItem(1));
        QCOMPARE(bs->lines().cell(1, 1), QString());
        QCOMPARE(bs->lines().cell(1, 0), QStringLiteral("1"));
        QVERIFY(bs->findChild<QLabel*>("help")->text().contains("清空"));
    }

    // Two clerks issue the last unit at once: the other connection holds its
    // write transaction (stock checked and lowered, not yet committed) while
    // this one saves.  The save waits for it, then reads the stock left and
    // refuses; it neither fails nor issues a unit that is gone.
    void lastUnitRace() {
        TestDatabase t;
        Database& db = t.db();
        // Only one unit is on hand, so whichever connection commits first takes it.
        const Sample s = sample(db, 1);
        auto w = window("ly");
        fillHeader(*w, s.supplier);
        putLine(*w, 1, s.item, "1");

        // The promise lets the main thread start the save only after the other connection has
        // lowered the stock inside its open transaction.
        std::promise<void> holding;
        std::future<void> held = holding.get_future();
        QString otherError;
        std::thread other([&] {
            bool signalled = false;
            try {
                Database second;
                t.openSecond(second);
                Transaction tx(second);
                const double onHand =
                    second.scalar("select WCount from UWare where AID=? and SID=1", {s.item})
                        .toDouble();
                // The other connection checks stock and lowers it itself, writing no ledger row,
                // so movements stays 0 afterwards.
                if (onHand >= 1)
                    second.exec("update UWare set WCount = WCount - 1 where AID=? and SID=1",
                                {s.item});
                holding.set_value();
                signalled = true;
                // Keep the lock while the window's save starts.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                tx.commit();
            } catch (const DatabaseError& e) {
                otherError = e.message();
                // If the other connection fails before signalling, it still sets the promise, so
                // held.wait does not block forever.
                if (!signalled)
                    holding.set_value();
            }
        });
        held.wait();
        // The save runs while the other transaction holds its lock; after the commit it must see 0
        // left and refuse.
        w->BitBtn1Click();
        other.join();
        // Neither connection may fail: the other commits cleanly and the window refuses without
        // any database error.
        QCOMPARE(otherError, QString());
        QCOMPARE(prompt->lastText(), QStringLiteral("C1 铅笔 的库存不足，不能领用！现有库存 0。"));
        // Stock ends at 0 from the other connection's decrement alone, and no requisition header
        // or ledger row is written.
        QCOMPARE(stock(db, s.item, 1), 0.0);
        QCOMPARE(count(db, "UOut_LY"), 0);
        QCOMPARE(movements(db), 0);
    }
};

// Builds the Qt Test main function that runs every private slot of TestOutgoing.
QTEST_MAIN(TestOutgoing)
#include "tst_outgoing.moc"
