/*
 * Tests PeriodReport, which fills one row per day, month or year with the counts, quantities and
 * amounts of each document kind. header and line write documents as a save would. fixture adds
 * deleted documents and lines, and removes an item, a supplier and a warehouse that documents
 * still name. The tests cover period keys, single figures, agreement with the reference in bench,
 * default ranges, and the TfrmBB_M window with its spreadsheet export.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "reports/PeriodReport.h"
#include "reports/TfrmBB_M.h"
#include "widgets/RowSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QProgressBar>
#include <QPushButton>

#include "../../bench/PeriodReportReference.h"
#include "XlsxJudge.h"

#include <QtTest>

using L = PeriodReport::Length;
// Required so the enum can be a QTest data column.
Q_DECLARE_METATYPE(PeriodReport::Length)

namespace {

// Warehouse and supplier columns are added only where the table has them. The parameter list then
// has 6, 5 or 3 values to match the placeholders.
void header(Database& db, const QString& table, const QString& number, const QString& date,
            int del = 0, const QString& warehouse = QString(), int supplier = 0) {
    const bool hasWarehouse = table != "USQ" && table != "UIn_GH";
    const bool hasSupplier = table == "UIn_CG";
    // The warehouse by name and by key, as a save writes them.
    db.exec(QStringLiteral("INSERT INTO %1(theNum, myDate, theDel%2%3) VALUES(?, ?, ?%4%5)")
                .arg(table, hasWarehouse ? ", SName, SID" : "", hasSupplier ? ", MID" : "",
                     hasWarehouse ? ", ?, (SELECT ID FROM SStorage WHERE SName = ?)" : "",
                     hasSupplier ? ", ?" : ""),
            hasSupplier    ? QVariantList{number, date, del, warehouse, warehouse, supplier}
            : hasWarehouse ? QVariantList{number, date, del, warehouse, warehouse}
                           : QVariantList{number, date, del});
}

// A line: the price goes to the kind's own price column where it has one.
void line(Database& db, const QString& table, const QString& number, int item, double count,
          double price = 0, int del = 0, int warehouse = 1) {
    const QString lines = table + "_Bill";
    QString priceColumn;
    // Purchases keep the price in APrice. Requests and returns-in have no price column, and every
    // other kind uses thePrice.
    if (table == "UIn_CG")
        priceColumn = "APrice";
    else if (table != "USQ" && table != "UIn_GH")
        priceColumn = "thePrice";
    // Request lines have no warehouse. Return-in lines carry the warehouse instead of a price, and
    // priced lines are written without one.
    if (table == "USQ")
        db.exec(QStringLiteral("INSERT INTO USQ_Bill(theNum, AID, theCount, theDel) "
                               "VALUES(?, ?, ?, ?)"),
                {number, item, count, del});
    else if (priceColumn.isEmpty())
        db.exec(QStringLiteral("INSERT INTO %1(theNum, AID, theCount, theDel, SID) "
                               "VALUES(?, ?, ?, ?, ?)")
                    .arg(lines),
                {number, item, count, del, warehouse});
    else
        db.exec(QStringLiteral("INSERT INTO %1(theNum, AID, theCount, theDel, %2) "
                               "VALUES(?, ?, ?, ?, ?)")
                    .arg(lines, priceColumn),
                {number, item, count, del, price});
}

// Items 1 (unit price 2) and 2 (unit price 5); suppliers 1 and 2, then 2
// removed; warehouses 1 物品仓库 and 2 二号库, then 2 removed.
void fixture(Database& db) {
    db.exec("INSERT INTO UArticle(theNum, AName, APrice) VALUES('A', 'A', 2), ('B', 'B', 5)");
    db.exec("INSERT INTO UMerchant(MName) VALUES('M1'), ('M2')");
    db.exec("INSERT INTO SStorage(SName) VALUES('二号库')");

    // S1: 3 of item 1 at its price 2 gives an amount of 6. The item-2 line is deleted.
    header(db, "USQ", "S1", "2024-02-29"); // leap day
    line(db, "USQ", "S1", 1, 3);
    line(db, "USQ", "S1", 2, 1, 0, 1); // deleted line
    header(db, "USQ", "S2", "2024-02-28", 1); // deleted document
    line(db, "USQ", "S2", 1, 10);

    // C1: 4 × 1.5 + 2 × 5 = 16, quantity 6.
    header(db, "UIn_CG", "C1", "2024-01-31", 0, "物品仓库", 1);
    line(db, "UIn_CG", "C1", 1, 4, 1.5);
    line(db, "UIn_CG", "C1", 2, 2, 5);
    // C2 lies in warehouse 2, so choosing 物品仓库 drops it.
    header(db, "UIn_CG", "C2", "2024-02-01", 0, "二号库", 2); // supplier removed below
    line(db, "UIn_CG", "C2", 1, 7, 2);

    header(db, "UOut_LY", "L1", "2024-03-31", 0, "物品仓库");
    line(db, "UOut_LY", "L1", 1, 2, 2.5);
    line(db, "UOut_LY", "L1", 2, 9, 5, 1); // deleted line
    // After fixture ends, no item carries ID 3. This line must drop out, so 领用 stays at quantity 2
    // and amount 2 × 2.5 = 5.
    line(db, "UOut_LY", "L1", 3, 4, 5);    // its item removed below

    // J1 is on 2024-12-31 in warehouse 2. It is outside the window's default months.
    header(db, "UOut_JC", "J1", "2024-12-31", 0, "二号库");
    line(db, "UOut_JC", "J1", 2, 1, 4);

    // G1 has quantity 1 at item price 2, so a return amount of 2 in February. G2 keeps a count
    // without figures after its warehouse is removed.
    header(db, "UIn_GH", "G1", "2024-02-29");
    line(db, "UIn_GH", "G1", 1, 1, 0, 0, 1);
    header(db, "UIn_GH", "G2", "2024-03-01"); // warehouse removed below
    line(db, "UIn_GH", "G2", 2, 2, 0, 0, 2);

    header(db, "UOut_BS", "B1", "2023-12-31", 0, "物品仓库");
    line(db, "UOut_BS", "B1", 1, 1, 2);

    // Item C exists only long enough to be deleted.
    db.exec("INSERT INTO UArticle(theNum, AName, APrice) VALUES('C', 'C', 1)");
    db.exec("DELETE FROM UArticle WHERE theNum = 'C'");
    db.exec("DELETE FROM UMerchant WHERE ID = 2");
    db.exec("DELETE FROM SStorage WHERE SName = '二号库'");
}

// Searches column 0 for the period key. Returns -1 when the key is absent.
int rowOf(const RowSet& rows, const QString& key) {
    for (int r = 0; r < rows.count(); ++r)
        if (rows.text(r, 0) == key)
            return r;
    return -1;
}

} // namespace

class tst_periodreport : public QObject {
    Q_OBJECT
private slots:
    void periods_data();
    void periods();
    void figures_data();
    void figures();
    void referenceAgrees();
    void defaultRanges();
    void window();
};

void tst_periodreport::periods_data() {
    QTest::addColumn<L>("length");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("one day") << L::Day << "2024-03-15" << "2024-03-15" << QStringList{"2024-03-15"};
    QTest::newRow("leap day") << L::Day << "2024-02-28" << "2024-03-01"
                              << QStringList{"2024-02-28", "2024-02-29", "2024-03-01"};
    // When from is after to, the result is empty rather than an error.
    QTest::newRow("reversed") << L::Day << "2024-03-02" << "2024-03-01" << QStringList{};
    QTest::newRow("month end to month start")
        << L::Month << "2024-01-31" << "2024-02-01" << QStringList{"2024-01", "2024-02"};
    // Starting on 31 January does not skip February, even though February has no day 31.
    QTest::newRow("from 31 January")
        << L::Month << "2024-01-31" << "2024-05-30"
        << QStringList{"2024-01", "2024-02", "2024-03", "2024-04", "2024-05"};
    QTest::newRow("within a month") << L::Month << "2024-01-15" << "2024-01-20"
                                    << QStringList{"2024-01"};
    QTest::newRow("over a year end") << L::Month << "2023-12-01" << "2024-01-01"
                                     << QStringList{"2023-12", "2024-01"};
    // Two partial years still give both year keys.
    QTest::newRow("less than a year") << L::Year << "2023-07-01" << "2024-06-30"
                                      << QStringList{"2023", "2024"};
    QTest::newRow("same year") << L::Year << "2024-01-01" << "2024-12-31" << QStringList{"2024"};
}

void tst_periodreport::periods() {
    QFETCH(L, length);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QStringList, keys);
    QCOMPARE(PeriodReport::periodKeys(length, QDate::fromString(from, Qt::ISODate),
                                      QDate::fromString(to, Qt::ISODate)),
             keys);
    // A ten-year day report has a row for every day.
    QCOMPARE(PeriodReport::periodKeys(L::Day, QDate(2015, 1, 1), QDate(2024, 12, 31)).size(),
             3653);
}

void tst_periodreport::figures_data() {
    QTest::addColumn<L>("length");
    QTest::addColumn<QString>("warehouse");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("column");
    QTest::addColumn<double>("expected");
    // An empty warehouse name means every warehouse, which is passed as sid 0.
    const QString all;
    const QString main = QStringLiteral("物品仓库");
    // Deleted document and deleted line: only S1 and its valid line count.
    QTest::newRow("request count") << L::Day << all << "2024-02-29" << "申请单数" << 1.0;
    QTest::newRow("request qty") << L::Day << all << "2024-02-29" << "申请数量" << 3.0;
    QTest::newRow("request amount, item price") << L::Day << all << "2024-02-29" << "申请金额" << 6.0;
    QTest::newRow("deleted request") << L::Day << all << "2024-02-28" << "申请单数" << 0.0;
    // Line prices: 4 * 1.5 + 2 * 5.
    QTest::newRow("purchase amount") << L::Day << all << "2024-01-31" << "采购金额" << 16.0;
    // The removed supplier's purchase is a document without figures.
    QTest::newRow("removed supplier count") << L::Day << all << "2024-02-01" << "采购单数" << 1.0;
    QTest::newRow("removed supplier qty") << L::Day << all << "2024-02-01" << "采购数量" << 0.0;
    QTest::newRow("month purchase qty") << L::Month << all << "2024-01" << "采购数量" << 6.0;
    QTest::newRow("month requisition, line price") << L::Month << all << "2024-03" << "领用金额" << 5.0;
    QTest::newRow("month borrow at year end") << L::Month << all << "2024-12" << "借用金额" << 4.0;
    QTest::newRow("month loss in the year before") << L::Month << all << "2023-12" << "报损数量" << 1.0;
    // The removed warehouse's return-in: counted, without figures.
    QTest::newRow("return count") << L::Month << all << "2024-03" << "归还单数" << 1.0;
    QTest::newRow("return qty") << L::Month << all << "2024-03" << "归还数量" << 0.0;
    QTest::newRow("return amount, item price") << L::Month << all << "2024-02" << "归还金额" << 2.0;
    QTest::newRow("year purchases") << L::Year << all << "2024" << "采购单数" << 2.0;
    QTest::newRow("year requests") << L::Year << all << "2024" << "申请数量" << 3.0;
    // A warehouse narrows purchase, requisition, borrowing and loss only.
    QTest::newRow("warehouse purchase") << L::Year << main << "2024" << "采购单数" << 1.0;
    QTest::newRow("warehouse borrow") << L::Year << main << "2024" << "借用单数" << 0.0;
    QTest::newRow("warehouse requests") << L::Year << main << "2024" << "申请单数" << 1.0;
    QTest::newRow("warehouse returns") << L::Year << main << "2024" << "归还单数" << 2.0;
}

void tst_periodreport::figures() {
    QFETCH(L, length);
    QFETCH(QString, warehouse);
    QFETCH(QString, key);
    QFETCH(QString, column);
    QFETCH(double, expected);
    TestDatabase t;
    fixture(t.db());
    QList<int> progress;
    const qint64 sid =
        warehouse.isEmpty()
            ? 0
            : t.db().scalar("SELECT ID FROM SStorage WHERE SName=?", {warehouse}).toLongLong();
    // The range 2023-12-31 to 2024-12-31 includes B1 and J1 on its first and last days. The
    // callback records each step reached and checks the step total.
    const RowSet rows = PeriodReport::run(t.db(), length, QDate(2023, 12, 31), QDate(2024, 12, 31),
                                          sid, [&](int done, int steps) {
                                              QCOMPARE(steps, PeriodReport::steps());
                                              progress << done;
                                          });
    QCOMPARE(rows.columns(), PeriodReport::columns(length));
    // run itself adds no 合计 row: it returns one row per period key.
    QCOMPARE(rows.count(), PeriodReport::periodKeys(length, QDate(2023, 12, 31),
                                                    QDate(2024, 12, 31))
                               .size());
    // Progress must end at the full step count.
    QCOMPARE(progress.last(), PeriodReport::steps());
    const int r = rowOf(rows, key);
    QVERIFY(r >= 0);
    QCOMPARE(rows.number(r, column), expected);
}

// The set-based report and the period-by-period method agree cell by cell.
void tst_periodreport::referenceAgrees() {
    TestDatabase t;
    fixture(t.db());
    // A year's range goes through the documents, a longer one reads the
    // lines in one pass; both must give the same figures as the reference.
    const QList<QPair<QDate, QDate>> ranges = {{QDate(2023, 12, 30), QDate(2024, 12, 31)},
                                               {QDate(2023, 1, 1), QDate(2025, 6, 30)}};
    // These checks keep each range on its own side of scanAfterDays, so both reading paths of run
    // stay covered if the threshold changes.
    QVERIFY(ranges[0].first.daysTo(ranges[0].second) <= PeriodReport::scanAfterDays);
    QVERIFY(ranges[1].first.daysTo(ranges[1].second) > PeriodReport::scanAfterDays);
    for (const auto& [from, to] : ranges) {
        for (L length : {L::Day, L::Month, L::Year}) {
            for (const qint64 warehouse : {0, 1}) { // every warehouse, 物品仓库
                const RowSet fast = PeriodReport::run(t.db(), length, from, to, warehouse);
                const RowSet slow = PeriodReportReference::run(t.db(), length, from, to, warehouse);
                QCOMPARE(fast.count(), slow.count());
                QCOMPARE(fast.columns(), slow.columns());
                for (int r = 0; r < fast.count(); ++r)
                    for (int c = 0; c < fast.columns().size(); ++c)
                        QCOMPARE(fast.text(r, c), slow.text(r, c));
            }
        }
    }
}

void tst_periodreport::defaultRanges() {
    const QDate work(2024, 3, 15);
    using R = QPair<QDate, QDate>;
    // For 2024-03-15: the day range ends on that date, the month range covers the twelve whole
    // months up to March 2024, and the year range covers 2023 and 2024.
    QCOMPARE(PeriodReport::defaultRange(L::Day, work), R(QDate(2024, 2, 16), work));
    QCOMPARE(PeriodReport::defaultRange(L::Month, work), R(QDate(2023, 4, 1), QDate(2024, 3, 31)));
    QCOMPARE(PeriodReport::defaultRange(L::Year, work), R(QDate(2023, 1, 1), QDate(2024, 12, 31)));
}

void tst_periodreport::window() {
    // Work date 2024-03-15 gives the month range 2023-04-01 to 2024-03-31 shown in the window.
    TestDatabase t("2024-03-15");
    fixture(t.db());
    auto* prompt = ScriptedPrompt::install();
    QStringList opened;
    Desktop::setOpener([&](const QUrl& u) {
        opened << u.toLocalFile();
        return true;
    });
    TfrmBB_M w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("月报表"));
    QCOMPARE(w.fromEdit()->date(), QDate(2023, 4, 1));
    QVERIFY(!w.exportButton()->isEnabled());
    QCOMPARE(w.model()->rowCount(), 0);

    w.runButton()->click();
    QVERIFY(prompt->shown.isEmpty());
    // Twelve months and the 合计 row under them.
    QCOMPARE(w.model()->rowSet().count(), 13);
    QCOMPARE(w.model()->rowSet().text(0, "操作月份"), QStringLiteral("2023-04"));
    QCOMPARE(w.model()->rowSet().text(11, "操作月份"), QStringLiteral("2024-03"));
    const int total = 12;
    QCOMPARE(w.model()->rowSet().text(total, "操作月份"), QStringLiteral("合计"));
    // April 2023 to March 2024 includes B1 (2023-12) but not J1 (2024-12). So 借用单数 is 0 and 报损数量
    // is 1.
    const QPair<const char*, const char*> sums[] = {
        {"申请单数", "1"}, {"申请数量", "3"}, {"申请金额", "6"}, {"采购单数", "2"},
        {"采购数量", "6"}, {"采购金额", "16"}, {"领用数量", "2"}, {"领用金额", "5"},
        {"借用单数", "0"}, {"归还单数", "2"}, {"归还金额", "2"}, {"报损数量", "1"}};
    for (const auto& [column, sum] : sums)
        QCOMPARE(w.model()->rowSet().text(total, column), QString::fromUtf8(sum));
    QCOMPARE(w.progressBar()->value(), w.progressBar()->maximum());
    QVERIFY(w.exportButton()->isEnabled());

    // A warehouse leaves out the other warehouse's purchase.
    w.warehouseBox()->setCurrentIndex(w.warehouseBox()->findText("物品仓库"));
    w.warehouseTick()->setChecked(true);
    w.runButton()->click();
    // Row 0 is 2023-04, so row 10 is 2024-02. Only C2 was purchased that month, and it belongs to
    // the other warehouse.
    const int feb = 10;
    QCOMPARE(w.model()->rowSet().text(feb, "操作月份"), QStringLiteral("2024-02"));
    QCOMPARE(w.model()->rowSet().text(feb, "采购单数"), QStringLiteral("0"));
    QCOMPARE(w.model()->rowSet().text(feb, "申请单数"), QStringLiteral("1"));

    // From after to: the message, and the rows shown stay.
    w.fromEdit()->setDate(QDate(2024, 4, 1));
    w.toEdit()->setDate(QDate(2024, 3, 1));
    w.runButton()->click();
    // The date check refuses before running, so the previous 13 rows stay.
    QCOMPARE(prompt->lastText(), QStringLiteral("日期选择错误，请重新选择日期！"));
    QCOMPARE(w.model()->rowSet().count(), 13);

    // The export keeps the period keys as text and ends in its own 合计 row:
    // title, headers, twelve months, 合计.
    LoginContext::current().RightExport = QStringLiteral("是");
    // Exporting needs the export right set just above. The return value is the written file's
    // path.
    const QString file = w.BitBtn3Click(t.dir() + "/bb.xlsx");
    QVERIFY(!file.isEmpty());
    fixtures::JudgedSheet sheet;
    QString error;
    QVERIFY2(fixtures::judgeXlsx(file, sheet, &error), qPrintable(error));
    // Sheet rows: 0 is the title, 1 the headers, 2 to 13 the months, and 14 合计.
    QCOMPARE(sheet.size(), 15);
    // Type "s" keeps 2023-04 as text rather than a date or number.
    QCOMPARE(sheet[2].value(1).type, QStringLiteral("s"));
    QCOMPARE(sheet[2].value(1).value, QStringLiteral("2023-04"));
    QCOMPARE(sheet[14].value(0).value, QStringLiteral("合计"));
    // On the 合计 row, the label fills the first column and the period-key column is empty.
    QVERIFY(sheet[14].value(1).isEmpty());
    // With the warehouse chosen: the purchases of 物品仓库 only.
    QCOMPARE(sheet[1].value(5).value, QStringLiteral("采购单数"));
    QCOMPARE(sheet[14].value(5).type, QStringLiteral("n"));
    // Only C1 was purchased in 物品仓库 during these months. The total is stored as a number.
    QCOMPARE(sheet[14].value(5).value, QStringLiteral("1"));
    // The lambda captures opened by reference, so the opener is reset before opened goes out of
    // scope.
    Desktop::setOpener(nullptr);
}

QTEST_MAIN(tst_periodreport)
#include "tst_periodreport.moc"
