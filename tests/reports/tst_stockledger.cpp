/*
 * Tests the stock ledger window, the item history window and the movement summary against
 * documents made with the correction fixture's stores and document helpers. Each slot builds its
 * own TestDatabase and opens a report window or dialog on it. It then reads the results from the
 * window's models, or from the xlsx file the window exports, which sheetRows reads back cell by
 * column. deleteDocument marks lines, and optionally headers, as deleted so the slots can check
 * that deleted data stays out of every figure. ScriptedPrompt supplies answers to the windows'
 * questions and records what they asked.
 */
#include "../queries/CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "platform/sheet/XlsxSheetSource.h"
#include "reports/MovementSummary.h"
#include "reports/StockLedger.h"
#include "reports/TfrmLDJL.h"
#include "reports/TfrmWList.h"
#include "reports/TfrmWQ_D.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QtTest>

using namespace corrfixture;

namespace {
// Dereferences byCode's result without a check, so only known kind codes may be passed.
const DocumentKind& kind(const char* code) {
    return *DocumentKind::byCode(QLatin1String(code));
}

// Text of one named column over the model's data rows, top to bottom.
QStringList column(const RowSetModel* m, const QString& name) {
    QStringList out;
    for (int i = 0; i < m->dataRowCount(); ++i)
        out << m->text(i, name);
    return out;
}

// Every row of the first sheet as written, by column from A.
QList<QStringList> sheetRows(const QString& path) {
    // A failed open leaves source empty, so the loop never runs and the result is empty; error is
    // collected but not read.
    QString error;
    auto source = XlsxSheetSource::open(path, QStringLiteral("Sheet1"), &error);
    QList<QStringList> out;
    int line = 0;
    SheetCells cells;
    while (source && source->nextRow(line, cells)) {
        QStringList row;
        for (const SheetCell& c : std::as_const(cells)) {
            // Pads with empty strings so each cell lands at index c.column. For example, a cell at
            // column 3 after one at column 0 gets two blanks between them.
            while (row.size() < c.column)
                row << QString();
            row << c.text;
        }
        out << row;
    }
    return out;
}

// Marks every line with the number as deleted, and the header too unless lineOnly is set. lineOnly
// leaves a live document whose line is deleted.
void deleteDocument(Database& db, const DocumentKind& k, const QString& number, bool lineOnly) {
    db.exec(QStringLiteral("update %1 set theDel=1 where theNum=?").arg(k.lines()), {number});
    if (!lineOnly)
        db.exec(QStringLiteral("update %1 set theDel=1 where theNum=?").arg(k.header), {number});
}
} // namespace

class tst_stockledger : public QObject {
    Q_OBJECT
private slots:
    void ledgerDeletion_data();
    void ledgerDeletion();
    void ledgerExport();
    void itemHistoryShowsValidDocumentsNewestFirst();
    void movementSummary_data();
    void movementSummary();
    void movementSummaryManyRecords();
    void movementSummaryCancelled();
};

// row is the ledger row to delete, right the delete right, answers the scripted replies, questions
// how many prompts are expected, and left the 库存数量 column afterwards.
void tst_stockledger::ledgerDeletion_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("right");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QStringList>("left");
    // The ledger of 总库: opening 100, a zero correction, a requisition of 4.
    QTest::newRow("zero row: one question")
        << 1 << true << QList<bool>{true} << 1 << QStringList{"100", "96"};
    // Removing the opening row leaves movements of 0 and -4 against stock 96, hence the second
    // question about the mismatch.
    QTest::newRow("moving row: consequence confirmed")
        << 0 << true << QList<bool>{true, true} << 2 << QStringList{"100", "96"};
    // Refusing the consequence keeps all three rows.
    QTest::newRow("moving row: consequence refused")
        << 0 << true << QList<bool>{true, false} << 2 << QStringList{"100", "100", "96"};
    QTest::newRow("first question refused")
        << 0 << true << QList<bool>{false} << 1 << QStringList{"100", "100", "96"};
    // Without the right no question is asked and nothing is removed.
    QTest::newRow("no right") << 0 << false << QList<bool>{} << 0
                              << QStringList{"100", "100", "96"};
}

void tst_stockledger::ledgerDeletion() {
    QFETCH(int, row);
    QFETCH(bool, right);
    QFETCH(QList<bool>, answers);
    QFETCH(int, questions);
    QFETCH(QStringList, left);
    TestDatabase t;
    Database& db = t.db();
    const Stores s = stores(db);
    // A row that moves nothing: its own deletion leaves the ledger agreeing.
    DM().mySaveUWList("库存调整", QString(), s.main, s.item, 0, 0);
    // With the zero correction after the opening 100, this requisition of 4 makes the ledger read
    // 100, 100, 96.
    document(db, kind("ly"), s, "2404180001", 4);
    // 是 grants the delete right and 否 withholds it.
    LoginContext::current().RightDelete = right ? "是" : "否";
    auto* prompt = ScriptedPrompt::install();
    prompt->answers = answers;

    TfrmWList w("总库 0001 签字笔 库存流动记录", s.item, s.main);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Only this warehouse's rows, in written order.
    QCOMPARE(column(w.model(), "库存数量"), (QStringList{"100", "100", "96"}));
    QCOMPARE(column(w.model(), "操作事件"), (QStringList{"库存调整", "库存调整", "领用出库"}));
    QVERIFY(w.grid()->isColumnHidden(w.grid()->columnOf("ID")));

    // Selects the given row, then triggers the list menu's N_Del action on it.
    w.grid()->setCurrentIndex(w.model()->index(row, 0));
    w.listMenu()->findChild<QAction*>("N_Del")->trigger();
    QCOMPARE(prompt->shown.size(), questions);
    if (questions > 0)
        QCOMPARE(prompt->shown[0].text, QStringLiteral("确认要删除吗？该删除将不可恢复！"));
    if (questions > 1)
        QVERIFY2(prompt->shown[1].text.contains("库存数量 96 将与流水合计 -4 不一致"),
                 qPrintable(prompt->shown[1].text));
    // The later rows' figures and the stock on hand are never touched.
    QCOMPARE(column(w.model(), "库存数量"), left);
    // Deleting ledger rows never changes the stock on hand, which stays 96 in every case.
    QCOMPARE(stock(db, s.item, s.main), 96.0);
    // Only deleting the zero row is expected to leave the ledger check with nothing to report.
    if (left.size() == 2 && row == 1)
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
}

void tst_stockledger::ledgerExport() {
    TestDatabase t;
    Database& db = t.db();
    const Stores s = stores(db);
    // A purchase of 5 on top of the opening 100 gives 105 on the second ledger row.
    document(db, kind("cg"), s, "2404180001", 5);
    TfrmWList w("总库 0001 签字笔 库存流动记录", s.item, s.main);
    w.myRef();
    const QString file = w.exportLedger(t.dir() + "/ledger.xlsx");
    QVERIFY(!file.isEmpty());
    const QList<QStringList> rows = sheetRows(file);
    // The header row plus the opening row and the purchase row.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0], (QStringList{"序号", "日期", "用户", "操作事件", "编号", "入库数量",
                                   "出库数量", "库存数量"}));
    QCOMPARE(rows[2], (QStringList{"2", "2024-04-19", "系统管理员", "采购入库", "2404180001", "5",
                                   "0", "105"}));
}

void tst_stockledger::itemHistoryShowsValidDocumentsNewestFirst() {
    TestDatabase t;
    Database& db = t.db();
    const Stores s = stores(db);
    // The six kinds the history shows; model(0) is the purchase section, as its 供应商 column shows.
    const char* shown[] = {"cg", "ly", "jy", "gh", "bs", "by"};
    int n = 0;
    // Each call yields 24041800 followed by a two-digit count, e.g. 2404180001 then 2404180002.
    const auto number = [&n] { return QStringLiteral("24041800%1").arg(++n, 2, 10, QChar('0')); };
    for (const char* code : shown) {
        document(db, kind(code), s, number(), 1, "2024-04-01");
        document(db, kind(code), s, number(), 2, "2024-04-10");
        // Deleted documents, and documents whose line was deleted, are not shown.
        const QString gone = number();
        document(db, kind(code), s, gone, 7, "2024-04-15");
        deleteDocument(db, kind(code), gone, false);
        const QString lineGone = number();
        document(db, kind(code), s, lineGone, 8, "2024-04-16");
        // lineGone keeps its header but loses its only line.
        deleteDocument(db, kind(code), lineGone, true);
    }
    // Kinds the record does not show.
    for (const char* code : {"th", "db", "sq"})
        document(db, kind(code), s, number(), 9, "2024-04-12");

    // The th, db and sq documents dated 2024-04-12 fall between the shown dates, yet none may
    // appear.
    TfrmLDJL w;
    w.theAID = QString::number(s.item);
    w.storageName = "总库";
    w.stockCount = "42";
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.itemBox("物品编码")->text(), QStringLiteral("0001"));
    QCOMPARE(w.itemBox("物品名称")->text(), QStringLiteral("签字笔"));
    QCOMPARE(w.itemBox("所在仓库")->text(), QStringLiteral("总库"));
    QCOMPARE(w.itemBox("库存数量")->text(), QStringLiteral("42"));
    // Each section lists the 2024-04-10 document's 2 before the 2024-04-01 document's 1; the 7 and
    // 8 documents are gone.
    for (int g = 0; g < 6; ++g)
        QCOMPARE(column(w.model(g), "数量"), (QStringList{"2", "1"}));
    QCOMPARE(column(w.model(0), "供应商"), (QStringList{"晨光文具", "晨光文具"}));
    // The amounts 4 and 2 are the quantities times a unit price of 2.
    QCOMPARE(column(w.model(0), "金额"), (QStringList{"4", "2"}));
    QVERIFY(StockLedgerCheck::run(db).isEmpty());

    // The export: item block, then six sections numbered from 1.
    auto* prompt = ScriptedPrompt::install();
    const QString file = w.exportHistory(t.dir() + "/history.xlsx");
    QVERIFY2(!file.isEmpty(), qPrintable(prompt->texts().join('\n')));
    const QList<QStringList> rows = sheetRows(file);
    // value() returns an empty result for a missing row or cell, so a short sheet fails the
    // comparisons instead of crashing.
    QVERIFY(rows.value(0).value(0).endsWith(QStringLiteral("物品流动记录表")));
    // Row 2 holds the item block from column 1: name, spec, unit, a figure of 2, warehouse and the
    // stock count set above.
    QCOMPARE(rows.value(2).mid(1, 6), (QStringList{"签字笔", "0.5mm", "支", "2", "总库", "42"}));
    // Blank rows are not read back: title, header and rows per section.
    QCOMPARE(rows.value(3).value(0), QStringLiteral("采购记录"));
    QCOMPARE(rows.value(4),
             (QStringList{"序号", "采购日期", "采购人", "数量", "单价", "金额", "供应商"}));
    // Section rows are numbered from 1, newest first, and the purchaser cell is empty.
    QCOMPARE(rows.value(5).mid(0, 4), (QStringList{"1", "2024-04-10", "", "2"}));
    QCOMPARE(rows.value(6).value(0), QStringLiteral("2"));
    // The purchase section ends after its two rows. The requisition title follows at row 7, and
    // its first data row is row 9, after the header.
    QCOMPARE(rows.value(7).value(0), QStringLiteral("领用记录"));
    QCOMPARE(rows.value(9).mid(0, 4), (QStringList{"1", "2024-04-10", "", "2"}));
}

void tst_stockledger::movementSummary_data() {
    // Each expectation is the ten kind figures in the order listed below, first for the main
    // warehouse and then for the other.
    QTest::addColumn<bool>("period");
    QTest::addColumn<QString>("main");
    QTest::addColumn<QString>("other");
    // 申请 采购 退货 领用 借用 归还 调出 调入 报损 报溢
    QTest::newRow("all dates") << false << "6 5 0 2 0 0 3 0 0 0"
                               << "6 0 0 0 0 0 0 3 0 0";
    // April drops the requisition of 2, dated 2024-03-01. In both rows the application's 6 shows
    // under both warehouses, the transfer gives 3 out and 3 in, and the deleted purchase of 9
    // counts nowhere.
    QTest::newRow("April") << true << "6 5 0 0 0 0 3 0 0 0"
                           << "6 0 0 0 0 0 0 3 0 0";
}

void tst_stockledger::movementSummary() {
    QFETCH(bool, period);
    QFETCH(QString, main);
    QFETCH(QString, other);
    TestDatabase t;
    Database& db = t.db();
    const Stores s = stores(db);
    document(db, kind("sq"), s, "2404180001", 6);
    document(db, kind("cg"), s, "2404180002", 5);
    document(db, kind("db"), s, "2404180003", 3);
    document(db, kind("ly"), s, "2403010001", 2, "2024-03-01");
    document(db, kind("cg"), s, "2404180004", 9);
    deleteDocument(db, kind("cg"), "2404180004", false);

    // Empty from and to mean no date range at all.
    const QString from = period ? "2024-04-01" : QString();
    const QString to = period ? "2024-04-30" : QString();
    MovementSummary summary;
    QVERIFY(summary.load(db, from, to));
    const auto text = [](const std::array<double, MovementSummary::KindCount>& q) {
        QStringList out;
        for (double v : q)
            out << QString::number(v);
        return out.join(' ');
    };
    QCOMPARE(text(summary.quantities(s.item, s.main)), main);
    QCOMPARE(text(summary.quantities(s.item, s.other)), other);

    // The dialog writes one row per stock list row.
    LoginContext::current().allowAllStorages();
    // allowAllStorages first, so the stock list query sees both warehouses' records.
    const RowSet list = db.query(
        "select SName as 仓库名称, theNum as 物品编码, AType as 物品分类, AName as 物品名称, "
        "AStandard as 规格型号, AUnit as 单位, APrice as 单价, WCount as 库存数量, "
        "WCount*APrice as 库存金额, UArticle.Remark as 备注, AID, SID "
        "from (UWare INNER JOIN SStorage ON UWare.SID = SStorage.ID) "
        "INNER JOIN UArticle ON UWare.AID = UArticle.ID order by UWare.ID");
    TfrmWQ_D d(list);
    // The dialog applies its range only when the date box is checked, matching period.
    d.dateBox()->setChecked(period);
    d.fromBox()->setDate(QDate(2024, 4, 1));
    d.toBox()->setDate(QDate(2024, 4, 30));
    RunDefaults::current().UnitName = "岚穗";
    const QString file = d.BitBtn1Click(t.dir() + "/summary.xlsx");
    QVERIFY(!file.isEmpty());
    // Without a range the title ends in a bare space where the dates would go.
    QCOMPARE(MovementSummary::layout(from, to).title,
             period ? QStringLiteral("物品流动报表 2024-04-01 2024-04-30")
                    : QStringLiteral("物品流动报表 "));
    const QList<QStringList> rows = sheetRows(file);
    QCOMPARE(rows.size(), 4); // title, headers and the two stock records
    QVERIFY(rows[0].value(0).startsWith(QStringLiteral("岚穗物品流动报表")));
    // Columns 11 to 20 hold the ten kinds, with 报溢数量 last at 20.
    QCOMPARE(rows[1].value(20), QStringLiteral("报溢数量"));
    QCOMPARE(rows[2].mid(11).join(' '), main);
    QCOMPARE(rows[3].mid(11).join(' '), other);
}

// Sums of thousands of stock records, each its own; a deleted line counts
// nothing.
void tst_stockledger::movementSummaryManyRecords() {
    TestDatabase t;
    Database& db = t.db();
    const Stores s = stores(db);
    const DocumentKind& purchase = kind("cg");
    document(db, purchase, s, "2404180001", 5);
    // Odd i go to the main warehouse and even i to the other. Each record uses its own item s.item
    // + i with quantity i, and record 7 is marked deleted.
    const int records = 3000;
    {
        Transaction tr(db);
        for (int i = 1; i <= records; ++i)
            db.exec(QStringLiteral("insert into %1(theNum, AID, theCount, Remark, myID, theDel, "
                                   "SID, %2) values('2404180001', ?, ?, '', 1, ?, ?, 2)")
                        .arg(purchase.lines(), purchase.linePrice),
                    {s.item + i, i, i == 7 ? 1 : 0, i % 2 ? s.main : s.other});
        // All 3000 inserts are committed together, once the loop is done.
        tr.commit();
    }
    MovementSummary summary;
    QVERIFY(summary.load(db, QString(), QString()));
    for (int i = 1; i <= records; ++i) {
        const qint64 sid = i % 2 ? s.main : s.other;
        const double expected = i == 7 ? 0 : i;
        // Index 1 is the purchase figure. Each record needs its own count in its warehouse and 0
        // in the other, e.g. i = 8 gives 8 in the other store and 0 in main, and i = 7 gives 0.
        if (summary.quantities(s.item + i, sid)[1] != expected ||
            summary.quantities(s.item + i, sid == s.main ? s.other : s.main)[1] != 0)
            QFAIL(qPrintable(QStringLiteral("record %1").arg(i)));
    }
    // The document's own line of 5 on s.item stays apart from the 3000 records.
    QCOMPARE(summary.quantities(s.item, s.main)[1], 5.0);
}

void tst_stockledger::movementSummaryCancelled() {
    TestDatabase t;
    Database& db = t.db();
    const Stores s = stores(db);
    document(db, kind("cg"), s, "2404180001", 5);
    TfrmWQ_D d(db.query("select SName as 仓库名称, AID, SID from UWare INNER JOIN SStorage ON "
                        "UWare.SID = SStorage.ID"));
    // 取消 pressed while the sums are read: nothing is written.
    bool cancelled = false;
    // The zero timer runs when events are next processed, which is expected to be inside
    // BitBtn1Click while its progress dialog is up; it cancels that dialog.
    QTimer::singleShot(0, &d, [&] {
        if (auto* progress = d.findChild<QProgressDialog*>("progress")) {
            progress->cancel();
            cancelled = true;
        }
    });
    const QString path = t.dir() + "/cancelled.xlsx";
    // A cancelled run returns an empty path.
    QVERIFY(d.BitBtn1Click(path).isEmpty());
    // cancelled shows the progress dialog was found and cancelled, rather than the run failing for
    // some other reason.
    QVERIFY(cancelled);
    QVERIFY(!QFile::exists(path));
}

QTEST_MAIN(tst_stockledger)
#include "tst_stockledger.moc"
