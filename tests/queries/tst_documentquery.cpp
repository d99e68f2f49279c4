#include "../documents/ModalHelper.h"
#include "CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "data/LoginContext.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/sheet/SheetReader.h"
#include "queries/DocumentQueryWindow.h"
#include "queries/TfrmIn_CG_Q.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SortableGrid.h"
#include "widgets/TfrmMCount.h"
#include "widgets/ValueDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using namespace corrfixture;

namespace {
QStringList column(const RowSetModel* m, const QString& name) {
    QStringList out;
    for (int i = 0; i < m->dataRowCount(); ++i)
        out << m->text(i, name);
    return out;
}

QAction* action(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QLatin1String(name));
}

// Purchases on three days in two warehouses.
struct Purchases {
    Stores s;
    explicit Purchases(Database& db) : s(stores(db)) {
        TestDatabase::grantStorages({"总库"});
        const DocumentKind& cg = *DocumentKind::byCode("cg");
        document(db, cg, s, "2404160001", 5, "2024-04-16", "O'Neil 送货");
        document(db, cg, s, "2404170001", 6, "2024-04-17");
        document(db, cg, s, "2404180001", 7, "2024-04-18");
        db.exec("update UIn_CG set SName='分库', SID=? where theNum='2404170001'", {s.other});
    }
};
} // namespace

class TestDocumentQuery : public QObject {
    Q_OBJECT
private slots:
    void init() { Clock::fix(QDateTime(QDate(2024, 4, 19), QTime(10, 0))); }

    // Every kind's header and line statements run, name the columns the
    // commands read, and list what a user with no warehouses may see.
    void everyKindListsItsDocuments_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("restricted");
        for (const QueryKind& k : QueryKind::all())
            QTest::newRow(qPrintable(k.code)) << k.code << k.storageRestriction;
    }
    void everyKindListsItsDocuments() {
        QFETCH(QString, code);
        QFETCH(bool, restricted);
        TestDatabase t;
        ScriptedPrompt::install();
        const QueryKind& q = *QueryKind::byCode(code);
        const Stores s = stores(t.db());
        TestDatabase::grantStorages({"总库"});
        document(t.db(), q.kind(), s, "2404180001", 4);
        document(t.db(), q.kind(), s, "2404180002", 2);
        DocumentQueryWindow w(q);
        w.show();
        w.queryButton()->click();
        QCOMPARE(column(w.model(), "编号"), (QStringList{"2404180002", "2404180001"}));
        w.DBGrid1CellClick(1);
        QCOMPARE(w.selectedNumber(), QString("2404180001"));
        QCOMPARE(w.lineModel()->dataRowCount(), 1);
        for (const QString& hidden : q.lineHidden)
            QVERIFY2(w.lineModel()->columnOf(hidden) >= 0, qPrintable(hidden));
        QCOMPARE(w.lineModel()->text(0, "数量"), QString("4"));
        for (const SheetColumn& c : q.exportColumns)
            QVERIFY2(w.model()->columnOf(c.header) >= 0, qPrintable(c.header));

        // No warehouses: the restricted kinds list nothing.
        LoginContext::current().grantStorages({});
        DocumentQueryWindow none(q);
        none.show();
        none.queryButton()->click();
        QCOMPARE(none.model()->dataRowCount(), restricted ? 0 : 2);
    }

    // The totals describe exactly the documents listed: the user's
    // warehouses and every ticked filter (2 a piece).
    void filtersAndTotals_data() {
        QTest::addColumn<QString>("tick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("quantity");
        QTest::newRow("no filter: own warehouse, newest first")
            << ""
            << "" << QStringList{"2404180001", "2404160001"} << "12";
        QTest::newRow("number contains") << "theNumCheck"
                                         << "0418" << QStringList{"2404180001"} << "7";
        QTest::newRow("supplier by pinyin")
            << "MNameCheck"
            << "cgwj" << QStringList{"2404180001", "2404160001"} << "12";
        QTest::newRow("quote in remark") << "RemarkCheck"
                                         << "O'N" << QStringList{"2404160001"} << "5";
        QTest::newRow("nothing matches") << "RemarkCheck"
                                         << "%" << QStringList{} << "0";
    }
    void filtersAndTotals() {
        QFETCH(QString, tick);
        QFETCH(QString, typed);
        QFETCH(QStringList, numbers);
        QFETCH(QString, quantity);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Purchases p(t.db());
        TfrmIn_CG_Q w;
        w.show();
        if (!tick.isEmpty()) {
            auto* edit = w.findChild<QLineEdit*>(tick + "Edit");
            QVERIFY(edit);
            type(edit, typed);
            QVERIFY(w.filterBox()->tick(tick)->isChecked());
        }
        w.queryButton()->click();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        QCOMPARE(column(w.model(), "编号"), numbers);
        QCOMPARE(w.statusLabel(0)->text(), QString("记录：%1").arg(numbers.size()));
        QCOMPARE(w.statusLabel(1)->text(), "数量：" + quantity);
        QCOMPARE(w.statusLabel(2)->text(), "金额：" + QString::number(quantity.toInt() * 2));
    }

    void departmentListsItsPersons() {
        TestDatabase t;
        ScriptedPrompt::install();
        t.db().exec("insert into SDepartment(DName, Remark, thePY) values('财务部', '', ''), "
                    "('行政部', '', '')");
        t.db().exec("insert into SPerson(DName, PName, thePY) values('财务部', '张三', ''), "
                    "('行政部', '李四', ''), ('财务部', '王五', '')");
        DocumentQueryWindow w(*QueryKind::byCode("ly"));
        w.show();
        auto* department = w.findChild<QComboBox*>("DNameCheckBox");
        auto* person = w.findChild<QComboBox*>("theLYProCheckBox");
        QCOMPARE(person->count(), 0); // empty until a department is chosen
        department->setCurrentText("财务部");
        emit department->activated(department->currentIndex());
        QVERIFY(w.filterBox()->tick("DNameCheck")->isChecked());
        QStringList names;
        for (int i = 0; i < person->count(); ++i)
            names << person->itemText(i);
        QCOMPARE(names, (QStringList{"张三", "王五"}));
    }

    // Two boxes of one lookup list start with nothing chosen, and another
    // window reading that list leaves a choice made alone.
    void lookupBoxesStartEmptyAndKeepTheirChoice() {
        TestDatabase t;
        ScriptedPrompt::install();
        t.db().exec("insert into SPerson(DName, PName, thePY) values('财务部', '张三', ''), "
                    "('行政部', '李四', '')");
        DocumentQueryWindow w(*QueryKind::byCode("cg"));
        w.show();
        auto* buyer = w.findChild<QComboBox*>("theCGProCheckBox");
        auto* handler = w.findChild<QComboBox*>("theBGProCheckBox");
        QVERIFY(buyer && handler);
        QCOMPARE(buyer->count(), 2);
        QCOMPARE(buyer->currentText(), QString());
        QCOMPARE(handler->currentText(), QString());
        handler->setCurrentText("李四");
        DocumentQueryWindow other(*QueryKind::byCode("cg"));
        other.show();
        QCOMPARE(handler->currentText(), QString("李四"));
        QCOMPARE(buyer->currentText(), QString());
        QCOMPARE(other.findChild<QComboBox*>("theBGProCheckBox")->currentText(), QString());
    }

    // Return-out ticks nothing by itself: the user ticks.
    void returnOutTicksNothingByItself() {
        TestDatabase t;
        ScriptedPrompt::install();
        DocumentQueryWindow w(*QueryKind::byCode("th"));
        w.show();
        type(w.findChild<QLineEdit*>("theNumCheckEdit"), "0418");
        QVERIFY(!w.filterBox()->tick("theNumCheck")->isChecked());
    }

    void dateRangeIsInclusive() {
        TestDatabase t;
        ScriptedPrompt::install();
        Purchases p(t.db());
        TfrmIn_CG_Q w;
        w.show();
        auto* from = w.findChild<QDateEdit*>("myDateCheckFrom");
        auto* to = w.findChild<QDateEdit*>("myDateCheckTo");
        from->setDate(QDate(2024, 4, 16));
        to->setDate(QDate(2024, 4, 16));
        QVERIFY(w.filterBox()->tick("myDateCheck")->isChecked()); // a changed date ticks
        w.queryButton()->click();
        QCOMPARE(column(w.model(), "编号"), QStringList{"2404160001"});
        QCOMPARE(w.statusLabel(1)->text(), QString("数量：5"));
    }

    // The clerk's round: find, correct a line's quantity, delete the line,
    // then the document; stock agrees with the ledger after each step.
    void correctAndDeleteFromTheMenus() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Purchases p(t.db());
        TfrmIn_CG_Q w;
        w.show();
        w.queryButton()->click();
        w.DBGrid1CellClick(0);
        QCOMPARE(w.selectedNumber(), QString("2404180001"));

        // An empty quantity is refused and nothing is written.
        const double before = stock(t.db(), p.s.item, p.s.main);
        ModalAnswer empty([](QWidget* d) {
            auto* dialog = qobject_cast<TfrmMCount*>(d);
            if (!dialog)
                return false;
            dialog->box()->clear();
            const bool refused = !dialog->BitBtn1Click();
            dialog->reject();
            return refused;
        });
        action(w.lineMenu(), "M1")->trigger();
        QVERIFY(empty.ran());
        QCOMPARE(prompt->lastText(), QString("数量 不能为空！"));
        QCOMPARE(stock(t.db(), p.s.item, p.s.main), before);

        ModalAnswer seven([](QWidget* d) {
            auto* dialog = qobject_cast<TfrmMCount*>(d);
            if (!dialog || dialog->windowTitle() != "签字笔 修改数量" ||
                dialog->box()->text() != "7")
                return false;
            dialog->box()->setText("3");
            return dialog->BitBtn1Click();
        });
        QCOMPARE(w.statusLabel(1)->text(), QString("数量：12"));
        action(w.lineMenu(), "M1")->trigger();
        QVERIFY(seven.ran());
        QCOMPARE(w.lineModel()->text(0, "数量"), QString("3"));
        QCOMPARE(stock(t.db(), p.s.item, p.s.main), before - 4);
        QCOMPARE(w.statusLabel(1)->text(), QString("数量：8"));
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());

        // The whole document is offered in one question; declined, nothing goes.
        prompt->answers = {false};
        action(w.headerMenu(), "D1")->trigger();
        QCOMPARE(prompt->lastText(), QString("确认要删除采购入库单 2404180001 及其全部 1 条明细吗？"
                                             "库存将随之冲回，该删除将不可恢复！"));
        QCOMPARE(column(w.model(), "编号"), (QStringList{"2404180001", "2404160001"}));
        // Its line goes after two answers.
        prompt->answers = {false};
        action(w.lineMenu(), "D2")->trigger();
        QCOMPARE(w.lineModel()->dataRowCount(), 1); // declined
        prompt->answers = {true};
        action(w.lineMenu(), "D2")->trigger();
        QCOMPARE(w.lineModel()->dataRowCount(), 0);
        QCOMPARE(stock(t.db(), p.s.item, p.s.main), before - 7);
        QCOMPARE(w.statusLabel(1)->text(), QString("数量：5"));
        prompt->answers = {true};
        action(w.headerMenu(), "D1")->trigger();
        QCOMPARE(prompt->texts().mid(prompt->texts().size() - 2),
                 (QStringList{"当前选中采购入库单编号为 2404180001",
                              "确认要删除吗？该删除将不可恢复！"}));
        QCOMPARE(column(w.model(), "编号"), QStringList{"2404160001"});
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
    }

    // Every window deletes a line through its own menu, then the rest of
    // the document whole; stock follows and agrees with the ledger.
    void deleteThroughEveryWindow_data() {
        QTest::addColumn<QString>("code");
        for (const QueryKind& k : QueryKind::all())
            QTest::newRow(qPrintable(k.windowClass)) << k.code;
    }
    void deleteThroughEveryWindow() {
        QFETCH(QString, code);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const QueryKind& q = *QueryKind::byCode(code);
        const DocumentKind& k = q.kind();
        const Stores s = stores(t.db());
        TestDatabase::grantStorages({"总库"});
        document(t.db(), k, s, "2404180001", 4);
        corrfixture::line(t.db(), k, s, "2404180001", 3);
        DocumentQueryWindow w(q);
        w.show();
        w.queryButton()->click();
        w.DBGrid1CellClick(0);
        QCOMPARE(w.lineModel()->dataRowCount(), 2);
        w.lineGrid()->setCurrentIndex(w.lineModel()->index(1, 0));
        prompt->answers = {true};
        action(w.lineMenu(), "D2")->trigger();
        QCOMPARE(prompt->texts(), (QStringList{"当前选中物品名称为 签字笔",
                                               "确认要删除吗？该删除将不可恢复！"}));
        QCOMPARE(column(w.lineModel(), "数量"), QStringList{"4"});
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
        const double moved = k.stock == StockEffect::In ? 4 : k.stock == StockEffect::None ? 0 : -4;
        QCOMPARE(stock(t.db(), s.item, s.main), 100 + moved);

        prompt->shown.clear();
        prompt->answers = {true};
        action(w.headerMenu(), "D1")->trigger();
        QCOMPARE(prompt->texts(),
                 QStringList{QString("确认要删除%1 2404180001 及其全部 1 条明细吗？"
                                     "库存将随之冲回，该删除将不可恢复！")
                                 .arg(k.caption)});
        QCOMPARE(w.model()->dataRowCount(), 0);
        QCOMPARE(w.lineModel()->dataRowCount(), 0);
        QCOMPARE(stock(t.db(), s.item, s.main), 100.0);
        QCOMPARE(stock(t.db(), s.item, s.other), 100.0);
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
    }

    // A request converted before warns and still opens the entry window,
    // with the number of the request under the cursor.
    void requestConversion_data() {
        QTest::addColumn<QString>("converted"); // the line column already set
        QTest::addColumn<QString>("entry");     // the conversion's window
        QTest::addColumn<bool>("granted");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("fresh purchase") << ""
                                        << "cg" << true << QStringList{};
        QTest::newRow("bought before")
            << "theCG"
            << "cg" << true << QStringList{"申请单 2404180001 已转采购单！"};
        QTest::newRow("taken before")
            << "theLY"
            << "ly" << true << QStringList{"申请单 2404180001 已转领用单！"};
        QTest::newRow("lent before, asked for purchase") << "theJY"
                                                         << "cg" << true << QStringList{};
        QTest::newRow("not granted") << "theJY"
                                     << "jy" << false << QStringList{};
    }
    void requestConversion() {
        QFETCH(QString, converted);
        QFETCH(QString, entry);
        QFETCH(bool, granted);
        QFETCH(QStringList, shown);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const Stores s = stores(t.db());
        document(t.db(), *DocumentKind::byCode("sq"), s, "2404180001", 3);
        if (!converted.isEmpty())
            t.db().exec(QStringLiteral("update USQ_Bill set %1=2").arg(converted));
        QStringList opened;
        DocumentQueryWindow::setEntryAccess([&](QWidget*, const QString&) { return granted; });
        DocumentQueryWindow::setConverter([&](QWidget*, const QString& w, const QString& n) {
            opened << w + " " + n;
            return true;
        });
        DocumentQueryWindow w(*QueryKind::byCode("sq"));
        w.show();
        w.queryButton()->click();
        w.DBGrid1CellClick(0);
        w.convert(DocumentKind::byCode(entry)->windowClass);
        QCOMPARE(prompt->texts(), shown);
        QCOMPARE(opened, granted
                             ? QStringList{DocumentKind::byCode(entry)->windowClass + " 2404180001"}
                             : QStringList{});
        DocumentQueryWindow::setEntryAccess(nullptr);
        DocumentQueryWindow::setConverter(nullptr);
    }

    // The dialogs that change a line without touching stock.
    void lineDialogs_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("shown"); // the box's text on opening
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("stored");
        QTest::newRow("price") << "cg"
                               << "P2"
                               << "TfrmMPrice"
                               << "2"
                               << "3.5"
                               << "APrice"
                               << "3.5";
        QTest::newRow("price emptied") << "th"
                                       << "P2"
                                       << "TfrmMPrice"
                                       << "2"
                                       << "."
                                       << "APrice"
                                       << "0";
        QTest::newRow("remark with a quote") << "ly"
                                             << "R1"
                                             << "TfrmMRemark"
                                             << ""
                                             << "O'Neil"
                                             << "Remark"
                                             << "O'Neil";
        QTest::newRow("days added") << "jy"
                                    << "A1"
                                    << "TfrmAddJYTS"
                                    << "30"
                                    << "5"
                                    << "theGH"
                                    << "35";
    }
    void lineDialogs() {
        QFETCH(QString, code);
        QFETCH(QString, entry);
        QFETCH(QString, dialog);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, column);
        QFETCH(QString, stored);
        TestDatabase t;
        ScriptedPrompt::install();
        RunDefaults::current().theGH = "30";
        const QueryKind& q = *QueryKind::byCode(code);
        const Stores s = stores(t.db());
        TestDatabase::grantStorages({"总库"});
        document(t.db(), q.kind(), s, "2404180001", 4);
        if (code == "jy")
            t.db().exec("update UOut_JC_Bill set theGH=30");
        const double before = stock(t.db(), s.item, s.main);
        DocumentQueryWindow w(q);
        w.show();
        w.queryButton()->click();
        w.DBGrid1CellClick(0);
        ModalAnswer answer([&](QWidget* d) {
            auto* v = qobject_cast<ValueDialog*>(d);
            if (!v || v->objectName() != dialog || v->box()->text() != shown)
                return false;
            v->box()->clear();
            type(v->box(), typed);
            return v->BitBtn1Click();
        });
        action(w.lineMenu(), qPrintable(entry))->trigger();
        QVERIFY(answer.ran());
        QCOMPARE(t.db().scalar("select " + column + " from " + q.kind().lines()).toString(),
                 stored);
        QCOMPARE(stock(t.db(), s.item, s.main), before);
    }

    void withoutRightsCommandsDoNothing() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Purchases p(t.db());
        LoginContext::current().RightDelete = "否";
        LoginContext::current().RightModify = "否";
        TfrmIn_CG_Q w;
        w.show();
        w.queryButton()->click();
        w.DBGrid1CellClick(0);
        w.D1Click();
        w.D2Click();
        w.M1Click(); // would wait for a dialog
        QVERIFY(prompt->shown.isEmpty());
        QCOMPARE(w.lineModel()->dataRowCount(), 1);
    }

    void printTakesTheCurrentRowAndExportWritesTheList() {
        TestDatabase t;
        ScriptedPrompt::install();
        Purchases p(t.db());
        QStringList printed;
        DocumentQueryWindow::setPrinter(
            [&](QWidget*, const QString& table, const QString& n) { printed << table + " " + n; });
        TfrmIn_CG_Q w;
        w.show();
        w.queryButton()->click();
        w.DBGrid1CellClick(0);
        w.grid()->setCurrentIndex(w.model()->index(1, 0));
        action(w.headerMenu(), "P1")->trigger();
        QCOMPARE(printed, QStringList{"UIn_CG 2404160001"});
        QCOMPARE(w.selectedNumber(), QString("2404160001"));
        DocumentQueryWindow::setPrinter(nullptr);

        QStringList opened;
        Desktop::setOpener([&](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
        const QString file = w.exportList(t.dir() + "/cg.xlsx");
        Desktop::setOpener(nullptr);
        SheetReader reader;
        QVERIFY(reader.open(file));
        QCOMPARE(opened, QStringList{file});
    }
};

QTEST_MAIN(TestDocumentQuery)
#include "tst_documentquery.moc"
