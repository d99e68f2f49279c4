// A clerk at the keyboard: documents typed with key events only, the keys
// counted; the question before a window with something typed closes; where
// the focus goes; the window's keys and its size.
#include "DocumentFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "WindowTestHelpers.h"
#include "data/AppSettings.h"
#include "data/LoginContext.h"
#include "documents/EntryGrid.h"
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIN_CG.h"
#include "documents/TfrmIn_BY.h"
#include "documents/TfrmIn_GH.h"
#include "documents/TfrmOut_BS.h"
#include "documents/TfrmOut_JC.h"
#include "documents/TfrmOut_LY.h"
#include "documents/TfrmOut_TH.h"
#include "documents/TfrmSQ_In.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace docfixture;

namespace {

// Keys sent where the focus is, as a clerk types them, and counted.  A
// chord (Ctrl+S) is one key.
class Keyboard {
public:
    // window_ is used only to activate the window again; each key goes to whatever widget has the
    // focus when it is pressed.
    explicit Keyboard(QWidget* window) : window_(window) {}
    // Every key sent, including the keys scripted for pickers. Tests compare it with budgets such
    // as 30 for a requisition.
    int count = 0;

    // Where keys go now.  A window comes back active after its picker
    // closes (the offscreen platform leaves that to the test).
    QWidget* focus() {
        // When no widget has the focus, the window is activated and waited for. If it still has
        // none, click warns and sends nothing.
        if (!QApplication::focusWidget()) {
            window_->activateWindow();
            if (!QTest::qWaitForWindowActive(window_))
                qWarning("the window did not become active again");
        }
        return QApplication::focusWidget();
    }
    QString focusName() { return focus() ? focus()->objectName() : QString(); }

    void type(const QString& text) {
        // One counted key per character, sent as a character click to the widget that has the
        // focus at that moment.
        for (const QChar ch : text)
            click(Qt::Key(0), ch.toLatin1());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { click(key, 0, mods); }
    // The keys for the modal picker the next key opens.
    ModalAnswer inPicker(const char* name, QList<Qt::Key> keys) {
        // The picker's keys are counted here, when they are scripted, not when they reach the
        // picker.
        focus(); // settled before the answer waits for its picker
        count += int(keys.size());
        return ::inPicker(name, keys);
    }

private:
    void click(Qt::Key key, char ch, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        // The key is counted before the focus is checked, so a key that could not be sent still
        // counts.
        ++count;
        QWidget* target = focus();
        if (!target) {
            qWarning("no widget has the focus");
            return;
        }
        if (ch)
            QTest::keyClick(target, ch, mods);
        else
            QTest::keyClick(target, key, mods);
    }

    QWidget* window_;
};

struct Sample {
    // Item IDs in the order of codes 11 to 15, so items[0] is code 11. Tests build expected lines
    // with item(s, i, count).
    QList<qint64> items; // codes 11 to 15
    qint64 second;       // a second warehouse
};

// Fills a fresh database with two people (codes 01 and 02), five items holding 20 each in
// warehouse 1, a sixth item whose code begins with another's, a second warehouse, grants for both
// warehouses, one supplier with pinyin WJPF, and the run defaults.
Sample sample(Database& db) {
    Sample s;
    // Person 01 is 张三 of 仓储部. pickPerson(keys, "01") relies on this, and the requisition and
    // request tests expect this name and department in their headers.
    db.exec("insert into SPerson(theNum, DName, PName, theJob, thePY) values"
            "('01', '仓储部', '张三', '', 'ZS'), ('02', '财务部', '李四', '', 'LS')");
    const char* names[] = {"铅笔", "橡皮", "直尺", "订书机", "回形针"};
    for (int i = 0; i < 5; ++i) {
        s.items << addItem(db, QString::number(11 + i), QString::fromUtf8(names[i]),
                           QStringLiteral("X%1").arg(i), 2);
        setStock(db, s.items.last(), 1, 20);
    }
    // A code that holds the first one's: "11" still means 铅笔.
    setStock(db, addItem(db, "110", "铅笔芯", "QBX", 1), 1, 20);
    s.second = addWarehouse(db, "二号仓库");
    // Both warehouse names are granted, so the transfer window lists both for the arrow keys.
    TestDatabase::grantStorages({"物品仓库", "二号仓库"});
    db.exec("insert into UMerchant(MName, MPhone, MProson, MAddress, Remark, thePY) "
            "values('文具批发', '123', '', '', '', 'WJPF')");
    // The defaults are reset first so nothing an earlier test set carries over. The loss and
    // overflow windows open on the grid because their approver, handler and warehouse come from
    // here.
    RunDefaults& d = RunDefaults::current();
    d = RunDefaults();
    d.theCK = "1";
    d.theJBR = "赵六";
    d.theCGR = "李四";
    d.thePZR = "王五";
    d.theGH = "7";
    return s;
}

// Returns the window class for each kind code. Any code not listed, "by" included, gives the
// overflow window.
std::unique_ptr<EntryWindow> window(const QString& code) {
    if (code == "sq")
        return std::make_unique<TfrmSQ_In>();
    if (code == "cg")
        return std::make_unique<TfrmIN_CG>();
    if (code == "th")
        return std::make_unique<TfrmOut_TH>();
    if (code == "ly")
        return std::make_unique<TfrmOut_LY>();
    if (code == "jy")
        return std::make_unique<TfrmOut_JC>();
    if (code == "gh")
        return std::make_unique<TfrmIn_GH>();
    if (code == "db")
        return std::make_unique<TfrmDB_In>();
    if (code == "bs")
        return std::make_unique<TfrmOut_BS>();
    return std::make_unique<TfrmIn_BY>();
}

// Lines saved: item and count, in line order.
QStringList savedLines(Database& db, const QString& table, const QString& count = "theCount") {
    QStringList out;
    // Rows are ordered by myID, so the comparison checks the lines in the order they were typed,
    // not just which lines exist.
    const RowSet rows =
        db.query(QStringLiteral("select AID, %1 from %2 order by myID").arg(count, table));
    for (int i = 0; i < rows.count(); ++i)
        out << rows.text(i, "AID") + QLatin1Char('x') + rows.text(i, count);
    return out;
}

QString item(const Sample& s, int i, const QString& count) {
    return QString::number(s.items[i]) + QLatin1Char('x') + count;
}

// Types the lines code by code, each with its count (no Enter after the last).
void typeLines(Keyboard& keys, const QList<QPair<QString, QString>>& lines,
               bool pricesToo = false) {
    // Keys per line: the code's characters, Enter, one more Enter when prices are on, the count's
    // characters, and an Enter only between lines. For example, the two lines {11,4} and {15,6}
    // with prices take 6 + 5 keys.
    for (int i = 0; i < lines.size(); ++i) {
        keys.type(lines[i].first);
        keys.press(Qt::Key_Return);
        if (pricesToo)
            keys.press(Qt::Key_Return); // the catalogue price stays
        keys.type(lines[i].second);
        if (i + 1 < lines.size())
            keys.press(Qt::Key_Return);
    }
}

// The person picked by code: the code, Enter, Enter in the picker.
void pickPerson(Keyboard& keys, const QString& code) {
    // For a two-digit code this is four keys: the digits, the picker's scripted Enter and the
    // Enter that opens the picker. The answer is scripted before that Enter is sent.
    keys.type(code);
    ModalAnswer person = keys.inPicker("TfrmFindProson", {Qt::Key_Return});
    keys.press(Qt::Key_Return);
    QVERIFY(person.ran());
}

} // namespace

class TestEntryKeys : public QObject {
    Q_OBJECT
    ScriptedPrompt* prompt = nullptr;

private slots:
    void init() {
        // Each test gets a new scripted prompt that records what was shown and gives scripted
        // answers. The printer is cleared so no test prints through another test's hook.
        prompt = ScriptedPrompt::install();
        EntryWindow::setPrinter({});
    }

    // The requisition of five known items: the person by code, each item by
    // code and its count, Ctrl+S.
    void requisitionInThirtyKeys() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        TfrmOut_LY w;
        showActive(&w);
        Keyboard keys(&w);
        // The key count works out as 4 for the person, 4 per line (two code digits, Enter, one
        // count digit) times five, 4 Enters between the lines, and 1 for Ctrl+S: 4 + 20 + 4 + 1 =
        // 29, within 30.
        pickPerson(keys, "01");
        QCOMPARE(keys.focusName(), QStringLiteral("StringGrid1"));
        typeLines(keys, {{"11", "3"}, {"12", "1"}, {"13", "2"}, {"14", "5"}, {"15", "4"}});
        keys.press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QStringLiteral("领用出库单 保存成功！"));
        qInfo("a five-line requisition took %d keys", keys.count);
        QVERIFY2(keys.count <= 30, qPrintable(QString::number(keys.count)));
        const RowSet header = db.query("select theLYPro, DName, theBGPro, SName from UOut_LY");
        QCOMPARE(header.count(), 1);
        QCOMPARE(header.text(0, "theLYPro"), QStringLiteral("张三"));
        QCOMPARE(header.text(0, "DName"), QStringLiteral("仓储部"));
        QCOMPARE(header.text(0, "theBGPro"), QStringLiteral("赵六"));
        QCOMPARE(savedLines(db, "UOut_LY_Bill"),
                 QStringList({item(s, 0, "3"), item(s, 1, "1"), item(s, 2, "2"), item(s, 3, "5"),
                              item(s, 4, "4")}));
        // Code 11 had 20, and 3 went out.
        QCOMPARE(stock(db, s.items[0], 1), 17.0);
    }

    // Purchase: the supplier by its pinyin, each line code, the price kept,
    // the count.
    void purchaseByKeys() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        TfrmIN_CG w;
        showActive(&w);
        Keyboard keys(&w);
        // The purchase window opens in the supplier box. WJPF is the supplier's pinyin from
        // sample.
        QCOMPARE(keys.focusName(), QStringLiteral("MName"));
        keys.type("WJPF");
        ModalAnswer supplier = keys.inPicker("TfrmFind", {Qt::Key_Return});
        keys.press(Qt::Key_Return);
        QVERIFY(supplier.ran());
        typeLines(keys, {{"11", "4"}, {"15", "6"}}, true);
        keys.press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QStringLiteral("采购入库单 保存成功！"));
        qInfo("a two-line purchase took %d keys", keys.count);
        // The supplier takes 6 (four letters, the picker's Enter, Enter), the two lines take 6 and
        // 5 with the price Enter on each, and Ctrl+S takes 1.
        QCOMPARE(keys.count, 6 + 6 + 5 + 1);
        QCOMPARE(db.scalar("select MID from UIn_CG").toString(), QStringLiteral("1"));
        QCOMPARE(savedLines(db, "UIn_CG_Bill"), QStringList({item(s, 0, "4"), item(s, 4, "6")}));
        QCOMPARE(stock(db, s.items[4], 1), 26.0);
    }

    // Return: the returner by code, the borrowed item by code, the count.
    void returnByKeys() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        // A borrow of 5 of code 11, with nothing returned yet (GHCount 0), is inserted directly,
        // so the return has a borrowed line to count against.
        db.exec("insert into UOut_JC(theNum, theLYPro, myDate, theDate, theDel, SName) "
                "values('2404020001', '张三', '2024-04-02', '2024-04-02', 0, '物品仓库')");
        db.exec("insert into UOut_JC_Bill(theNum, AID, SID, theCount, myID, thePrice, theDel, "
                "GHCount, theGH) values('2404020001', ?, 1, 5, 1, 2, 0, 0, 7)",
                {s.items[0]});
        TfrmIn_GH w;
        showActive(&w);
        Keyboard keys(&w);
        pickPerson(keys, "01");
        QCOMPARE(keys.focusName(), QStringLiteral("StringGrid1"));
        typeLines(keys, {{"11", "2"}});
        keys.press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QStringLiteral("归还入库单 保存成功！"));
        // The person takes 4 keys, the line "11", Enter, "2" takes 4, and Ctrl+S takes 1.
        QCOMPARE(keys.count, 4 + 4 + 1);
        // The borrow line's returned count goes from 0 to the 2 returned, and the stock from 20 to
        // 22.
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 2.0);
        QCOMPARE(savedLines(db, "UIn_GH_Bill"), QStringList({item(s, 0, "2")}));
        QCOMPARE(stock(db, s.items[0], 1), 22.0);
    }

    // Transfer: both warehouses chosen with the arrow keys, Enter going on.
    void transferByKeys() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        TfrmDB_In w;
        showActive(&w);
        Keyboard keys(&w);
        QCOMPARE(keys.focusName(), QStringLiteral("warehouse"));
        // One Down sets the source list, and two Downs set the destination list. The comparisons
        // below show where each one lands.
        keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Return);
        QCOMPARE(keys.focusName(), QStringLiteral("destination"));
        keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Down);
        keys.press(Qt::Key_Return);
        QCOMPARE(keys.focusName(), QStringLiteral("StringGrid1"));
        QCOMPARE(w.warehouseList("warehouse")->currentText(), QStringLiteral("物品仓库"));
        QCOMPARE(w.warehouseList("destination")->currentText(), QStringLiteral("二号仓库"));
        typeLines(keys, {{"12", "2"}, {"13", "3"}});
        keys.press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QStringLiteral("物品调拨单 保存成功！"));
        // The warehouses take 5 keys, the lines take 9 (2 + 1 + 1, Enter, 2 + 1 + 1), and Ctrl+S
        // takes 1.
        QCOMPARE(keys.count, 5 + 9 + 1);
        const RowSet header = db.query("select DBName, RKName from UDB");
        QCOMPARE(header.text(0, "RKName"), QStringLiteral("二号仓库"));
        QCOMPARE(savedLines(db, "UDB_Bill"), QStringList({item(s, 1, "2"), item(s, 2, "3")}));
        // 3 of code 13 leave warehouse 1 (20 down to 17) and arrive in the second warehouse (0 up
        // to 3).
        QCOMPARE(stock(db, s.items[2], 1), 17.0);
        QCOMPARE(stock(db, s.items[2], s.second), 3.0);
    }

    // Request: the requester by code brings his department.
    void requestByKeys() {
        TestDatabase t;
        Database& db = t.db();
        const Sample s = sample(db);
        TfrmSQ_In w;
        showActive(&w);
        Keyboard keys(&w);
        pickPerson(keys, "01");
        typeLines(keys, {{"14", "2"}, {"11", "1"}});
        keys.press(Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QStringLiteral("物品申请单 保存成功！"));
        QCOMPARE(keys.count, 4 + 9 + 1);
        // The department was never typed: it came with the person picked by code 01.
        QCOMPARE(db.scalar("select DName from USQ").toString(), QStringLiteral("仓储部"));
        QCOMPARE(savedLines(db, "USQ_Bill"), QStringList({item(s, 3, "2"), item(s, 0, "1")}));
    }

    // A code typed or scanned again adds one to its line; the cursor stays
    // where the next code goes.
    void sameCodeAddsOne() {
        TestDatabase t;
        sample(t.db());
        TfrmOut_LY w;
        showActive(&w);
        // The focus is put on the grid directly, skipping the header.
        w.grid()->setFocus();
        Keyboard keys(&w);
        typeLines(keys, {{"11", "1"}});
        keys.press(Qt::Key_Return);
        keys.type("11");
        keys.press(Qt::Key_Return);
        QCOMPARE(w.lines().cell(1, EntryLines::Count), QStringLiteral("2"));
        QCOMPARE(w.lines().cell(2, EntryLines::Code), QString());
        QCOMPARE(w.lines().row(), 2);
        QCOMPARE(w.lines().column(), int(EntryLines::Code));
    }

    void closing_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("input"); // "line", "header" or nothing
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("open"); // the window still open
        QTest::addColumn<int>("saved");
        // The answers are stored as ints in the data table, and closing turns them back into
        // prompt::Unsaved.
        const int stay = int(prompt::Unsaved::Stay), discard = int(prompt::Unsaved::Discard),
                  save = int(prompt::Unsaved::Save);
        QTest::newRow("Esc, stay") << "esc"
                                   << "line" << stay << true << true << 0;
        QTest::newRow("Esc, header typed, discard") << "esc"
                                                    << "header" << discard << true << false << 0;
        QTest::newRow("退出, save") << "exit"
                                    << "line" << save << true << false << 1;
        QTest::newRow("close button, discard") << "close"
                                               << "line" << discard << true << false << 0;
        QTest::newRow("close button, stay") << "close"
                                            << "header" << stay << true << true << 0;
        // With nothing typed, the window closes without asking, whatever answer is scripted.
        QTest::newRow("Esc, nothing typed") << "esc"
                                            << "" << stay << false << false << 0;
        QTest::newRow("退出, nothing typed") << "exit"
                                             << "" << stay << false << false << 0;
    }
    void closing() {
        QFETCH(QString, way);
        QFETCH(QString, input);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, open);
        QFETCH(int, saved);
        TestDatabase t;
        Database& db = t.db();
        sample(db);
        TfrmOut_LY w;
        showActive(&w);
        if (input == "line") {
            // The requisitioner is filled in so that a Save answer passes the header checks and
            // saves one document.
            w.putPerson("frmOut_LY.Edit2.Text", "张三", "仓储部");
            w.grid()->setFocus();
            Keyboard keys(&w);
            typeLines(keys, {{"11", "2"}});
        } else if (input == "header") {
            w.remarkBox()->setFocus();
            // One character in the remark box is enough to make the window ask before closing.
            Keyboard(&w).type("x");
        }
        // The list is cleared so the first prompt examined is the one the close raises.
        prompt->shown.clear();
        prompt->unsavedAnswers = {prompt::Unsaved(answer)};
        if (way == "esc")
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        else if (way == "exit")
            w.exitButton()->click();
        else
            w.close();
        QCOMPARE(!prompt->shown.isEmpty() &&
                     prompt->shown.first().text == QStringLiteral("当前单据尚未保存，是否保存？"),
                 asked);
        QCOMPARE(w.isVisible(), open);
        QCOMPARE(count(db, "UOut_LY"), qint64(saved));
        // When the clerk stays, the typed line is still there. When only the header was typed,
        // there is no line.
        if (open)
            QCOMPARE(w.lines().hasItem(1), input == "line");
    }

    // Esc in a picker closes the picker only; nothing is asked.
    void escapeInPicker() {
        TestDatabase t;
        sample(t.db());
        TfrmOut_LY w;
        showActive(&w);
        w.grid()->setFocus();
        Keyboard keys(&w);
        // X is typed in the grid, and the Enter after it opens the item picker, whose scripted
        // answer is Escape.
        keys.type("X");
        ModalAnswer picker = keys.inPicker("TfrmFindArticle7", {Qt::Key_Escape});
        keys.press(Qt::Key_Return);
        QVERIFY(picker.ran());
        QVERIFY(w.isVisible());
        // The Escape closed only the picker: no unsaved-document question was shown, the window is
        // still open, and the focus is back in the grid.
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(keys.focusName(), QStringLiteral("StringGrid1"));
    }

    void focusOnOpen_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("focus");
        QTest::newRow("request") << "sq"
                                 << "frmSQ_In.Edit2.Text";
        QTest::newRow("purchase") << "cg"
                                  << "MName";
        QTest::newRow("return to supplier") << "th"
                                            << "MName";
        QTest::newRow("requisition") << "ly"
                                     << "frmOut_LY.Edit2.Text";
        QTest::newRow("borrow") << "jy"
                                << "frmOut_JC.Edit2.Text";
        QTest::newRow("return") << "gh"
                                << "frmIN_GH.Edit2.Text";
        QTest::newRow("transfer") << "db"
                                  << "warehouse";
        // Approver, handler and warehouse come from the defaults.
        QTest::newRow("loss") << "bs"
                              << "StringGrid1";
        QTest::newRow("overflow") << "by"
                                  << "StringGrid1";
    }
    // The first box a clerk fills, never the date, where digits would
    // silently change the date.
    void focusOnOpen() {
        QFETCH(QString, code);
        QFETCH(QString, focus);
        TestDatabase t;
        sample(t.db());
        const std::unique_ptr<EntryWindow> w = window(code);
        showActive(w.get());
        // The focus is compared right after showing, before any key is pressed.
        QCOMPARE(focusName(), focus);
        // Without an approver by default, the loss starts there.
        if (code == "bs") {
            // Clearing the approver default affects only windows opened afterwards, so the loss
            // window is opened again to see it start in the header box instead of the grid.
            RunDefaults::current().thePZR.clear();
            const std::unique_ptr<EntryWindow> again = window(code);
            showActive(again.get());
            QCOMPARE(focusName(), QStringLiteral("frmOut_BS.Edit2.Text"));
        }
    }

    // Tab walks the header as it stands on the screen, then the grid,
    // "保存" and "退出".
    void tabOrder() {
        TestDatabase t;
        sample(t.db());
        TfrmOut_JC w;
        showActive(&w);
        // Six Tabs walk the header into the grid. Ctrl+Tab is what takes the focus from the grid
        // to BitBtn1, and one more Tab reaches BitBtn2.
        QStringList walked = {focusName()};
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << focusName();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        walked << focusName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << focusName();
        QCOMPARE(walked, QStringList({"frmOut_JC.Edit2.Text", "myDate", "frmOut_JC.Edit3.Text",
                                      "frmOut_JC.Edit4.Text", "warehouse", "Remark", "StringGrid1",
                                      "BitBtn1", "BitBtn2"}));
    }

    // F3, Delete, Ctrl+Up/Down, the stock column and the short-stock word
    // on the count.
    void gridKeys() {
        TestDatabase t;
        const Sample s = sample(t.db());
        TfrmOut_LY w;
        showActive(&w);
        w.grid()->setFocus();
        Keyboard keys(&w);
        // A count of 30 against a stock of 20: the Enter after the count shows the short-stock
        // message and keeps the cursor on that count.
        typeLines(keys, {{"11", "30"}});
        keys.press(Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("11 铅笔 的库存不足，不能领用！现有库存 20。"));
        QCOMPARE(w.lines().row(), 1);
        QCOMPARE(w.lines().column(), int(EntryLines::Count));
        // The typed "5" replaces the refused 30 rather than being added to it.
        keys.type("5");
        QCOMPARE(w.lines().cell(1, EntryLines::Count), QStringLiteral("5"));
        keys.press(Qt::Key_Return);
        QCOMPARE(w.lines().row(), 2);
        // The stock on hand shows before the count.
        const int stockColumn = w.kind().stockColumn;
        QVERIFY(!w.grid()->isColumnHidden(stockColumn));
        QCOMPARE(w.grid()->model()->headerData(stockColumn, Qt::Horizontal).toString(),
                 QStringLiteral("库存"));
        // In visual order, the stock column sits directly left of the count, whatever their model
        // columns are.
        QCOMPARE(w.grid()->horizontalHeader()->visualIndex(stockColumn) + 1,
                 w.grid()->horizontalHeader()->visualIndex(EntryLines::Count));
        QCOMPARE(w.lines().cell(1, stockColumn), QStringLiteral("20"));

        // F3 offers the picker whatever is typed; the item taken, on to its count.
        ModalAnswer picker = keys.inPicker("TfrmFindArticle7", {Qt::Key_Down, Qt::Key_Return});
        keys.press(Qt::Key_F3);
        QVERIFY(picker.ran());
        QVERIFY(w.lines().hasItem(2));
        QCOMPARE(w.lines().column(), int(EntryLines::Count));
        // F3 on a line with an item puts another in its place.
        const QString first = w.lines().itemId(2);
        ModalAnswer other = keys.inPicker("TfrmFindArticle7", {Qt::Key_Return});
        keys.press(Qt::Key_F3);
        QVERIFY(other.ran());
        QVERIFY(w.lines().hasItem(2));
        QVERIFY(w.lines().itemId(2) != first);
        QCOMPARE(w.lines().itemIds().size(), 2);

        keys.press(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(w.lines().row(), 1);
        QCOMPARE(w.lines().column(), int(EntryLines::Code));
        keys.press(Qt::Key_Delete);
        QVERIFY(!w.lines().hasItem(1));
        QCOMPARE(w.lines().cell(1, EntryLines::Code), QString());
        QCOMPARE(w.lines().cell(1, stockColumn), QString());
        keys.press(Qt::Key_Down, Qt::ControlModifier);
        QCOMPARE(w.lines().row(), 2);
        QCOMPARE(w.lines().itemIds().size(), 1);
        Q_UNUSED(s);
    }

    // Ctrl+P prints the document saved last, and says so when there is none.
    void printLast() {
        TestDatabase t;
        sample(t.db());
        QStringList printed;
        // The hook records the kind's header and the number instead of printing.
        EntryWindow::setPrinter([&printed](QWidget*, const DocumentKind& kind, const QString& n) {
            printed << kind.header + QLatin1Char(' ') + n;
        });
        TfrmOut_LY w;
        showActive(&w);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(prompt->lastText(), QStringLiteral("本窗口还没有保存过单据，没有可打印的单据。"));
        QVERIFY(printed.isEmpty());
        Keyboard keys(&w);
        pickPerson(keys, "01");
        typeLines(keys, {{"12", "1"}});
        keys.press(Qt::Key_S, Qt::ControlModifier);
        // The save itself printed once; Ctrl+P then prints the window's last saved number again.
        QCOMPARE(printed.size(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(printed.size(), 2);
        QCOMPARE(printed.last(), QStringLiteral("UOut_LY ") + w.lastSaved());
        // The printer is cleared again so the hook that captures printed does not outlive this
        // test.
        EntryWindow::setPrinter({});
    }

    void roomy_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"sq", "cg", "th", "ly", "jy", "gh", "db", "bs", "by"})
            QTest::newRow(code) << code;
    }
    // At its opening size on a 1366 x 768 screen (a task bar of 40), fifteen
    // lines and more show; a bigger window shows more; the size is kept.
    void roomy() {
        QFETCH(QString, code);
        TestDatabase t;
        sample(t.db());
        // 1366 x 768 less a 40-pixel task bar. At least 30 pixels of height must be left over
        // beyond the opening window.
        const QSize opening = EntryWindow::openSize(QRect(0, 0, 1366, 728));
        QVERIFY(opening.height() + 30 <= 728);
        const std::unique_ptr<EntryWindow> w = window(code);
        w->resize(opening);
        showActive(w.get());
        QCOMPARE(w->size(), opening);
        const auto visibleLines = [&w] {
            // The number of whole rows that fit: viewport height divided by the default row
            // height, rounded down.
            return w->grid()->viewport()->height() / w->grid()->verticalHeader()->defaultSectionSize();
        };
        QVERIFY2(visibleLines() >= 15, qPrintable(QString::number(visibleLines())));
        const int before = visibleLines();
        w->resize(opening + QSize(0, 150));
        // QTRY_VERIFY waits because the grid's new height shows only after the resize has been
        // processed.
        QTRY_VERIFY(visibleLines() > before);
        // Smaller, down to a minimum that still shows the header and lines;
        // the next window of the kind opens at the size this one closed at.
        const QSize kept = w->minimumSizeHint().expandedTo(QSize(700, 500));
        // The kept size is at least 700 x 500 and may be no larger than 800 x 560, so the minimum
        // stays small.
        QVERIFY2(kept.width() <= 800 && kept.height() <= 560, qPrintable(QStringLiteral("%1x%2")
                                                                       .arg(kept.width())
                                                                       .arg(kept.height())));
        w->resize(kept);
        // With nothing typed, reject closes the window without a question, and the size is saved
        // under the window's object name.
        w->reject(); // nothing typed: closes at once
        QVERIFY(!w->isVisible());
        QCOMPARE(AppSettings::windowSize(w->objectName()), kept);
        const std::unique_ptr<EntryWindow> again = window(code);
        // A new window of the same kind already has the kept size before it is shown.
        QCOMPARE(again->size(), kept);
    }
};

QTEST_MAIN(TestEntryKeys)
#include "tst_entrykeys.moc"
