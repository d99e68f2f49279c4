/*
 * Checks the statistics windows against a small set of documents written straight into the tables.
 * doc and line each insert one header or line row, picking the columns that each document table
 * uses, and fixture builds the shared data that every slot loads into its own TestDatabase. Each
 * slot opens a StatisticsWindow for one kind, sets its date, return and type filters, and runs the
 * query. It then fetches every row from the ListModel and compares groups, status labels or totals
 * with hand-worked figures, or with the window's own grouped SQL. drillDowns swaps in an opener so
 * drill-down dialogs are inspected rather than shown, and clears it at the end.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "reports/StatisticsDrillDown.h"
#include "reports/StatisticsWindow.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Writes one header row, with del giving theDel (0 live, 1 deleted). SID is looked up by warehouse
// name, so a name with no SStorage row leaves SID NULL.
void doc(Database& db, const QString& header, const QString& number, const QString& date,
         const QString& person, const QString& warehouse, const QString& department = QString(),
         int del = 0) {
    // The person column is theCGPro for purchases and theTHPro for returns. UOut_BS and UIn_BY
    // fall through to theLYPro here and are moved to thePZPro just below.
    QString personColumn = header == "UIn_CG" ? "theCGPro" : header == "UOut_TH" ? "theTHPro"
                                                                                 : "theLYPro";
    if (header == "UOut_BS" || header == "UIn_BY")
        personColumn = "thePZPro";
    // Only requisition and borrow headers carry a department, so only they get the extra DName
    // column and parameter; for every other kind the department argument is ignored.
    const bool dept = header == "UOut_LY" || header == "UOut_JC";
    // The warehouse by name and by its key, as a save writes them.
    db.exec(QStringLiteral("INSERT INTO %1(theNum, myDate, theDel, SName, SID, %2%3) "
                           "VALUES(?, ?, ?, ?, (SELECT ID FROM SStorage WHERE SName = ?), ?%4)")
                .arg(header, personColumn, dept ? ", DName" : "", dept ? ", ?" : ""),
            dept ? QVariantList{number, date, del, warehouse, warehouse, person, department}
                 : QVariantList{number, date, del, warehouse, warehouse, person});
}

// price: the line's own price (purchase, return) or entered price; returned:
// the quantity returned against a requisition or borrow line.
void line(Database& db, const QString& header, const QString& number, int item, double count,
          double price, double returned = 0, int del = 0) {
    // A line table is the header table's name plus _Bill, e.g. UIn_CG_Bill.
    const QString l = header + "_Bill";
    // Purchase and return lines keep their price in APrice. Requisition and borrow lines use
    // thePrice and store returned in GHCount. Every other kind uses thePrice and drops returned.
    if (header == "UIn_CG" || header == "UOut_TH")
        db.exec(QStringLiteral("INSERT INTO %1(theNum, AID, theCount, APrice, theDel) "
                               "VALUES(?, ?, ?, ?, ?)")
                    .arg(l),
                {number, item, count, price, del});
    else if (header == "UOut_LY" || header == "UOut_JC")
        db.exec(QStringLiteral("INSERT INTO %1(theNum, AID, theCount, thePrice, GHCount, theDel) "
                               "VALUES(?, ?, ?, ?, ?, ?)")
                    .arg(l),
                {number, item, count, price, returned, del});
    else
        db.exec(QStringLiteral("INSERT INTO %1(theNum, AID, theCount, thePrice, theDel) "
                               "VALUES(?, ?, ?, ?, ?)")
                    .arg(l),
                {number, item, count, price, del});
}

// Working date 2024-04-19.  Items 1 A (工具, unit price 2) and 2 B (文具, 5);
// persons 张三, 李四 (财务部) and 王五 (后勤部); the user's warehouse 物品仓库.
void fixture(Database& db) {
    // Each item's APrice is the price that requisition, borrow, loss and overflow figures are
    // valued at, whatever price the line carries.
    db.exec("INSERT INTO UArticle(theNum, AType, AName, APrice) "
            "VALUES('A', '工具', '扳手', 2), ('B', '文具', '铅笔', 5)");
    db.exec("INSERT INTO SPerson(DName, PName) "
            "VALUES('财务部', '张三'), ('财务部', '李四'), ('后勤部', '王五')");
    const QString w = QStringLiteral("物品仓库");

    // C1's live lines are A 2 at 1.5, A 3 at 2 and B 1 at 5, giving three purchase groups,
    // quantity 6 and amount 3 + 6 + 5 = 14. C2 is deleted and C3 is in another warehouse, so they
    // add nothing.
    doc(db, "UIn_CG", "C1", "2024-04-10", "张三", w);
    line(db, "UIn_CG", "C1", 1, 2, 1.5);
    line(db, "UIn_CG", "C1", 1, 3, 2); // same item, second price
    line(db, "UIn_CG", "C1", 2, 1, 5);
    line(db, "UIn_CG", "C1", 2, 50, 5, 0, 1); // deleted line
    doc(db, "UIn_CG", "C2", "2024-04-10", "张三", w, QString(), 1); // deleted
    line(db, "UIn_CG", "C2", 1, 100, 1);
    doc(db, "UIn_CG", "C3", "2024-04-11", "李四", "别的仓库"); // not the user's
    line(db, "UIn_CG", "C3", 1, 7, 1);

    // L1's live lines are both A: 3 with 1 returned and 2 with 2 returned. Valued at A's price 2
    // they give quantity 5, amount 10 and returned 3 in one group.
    doc(db, "UOut_LY", "L1", "2024-04-05", "张三", w, "财务部");
    line(db, "UOut_LY", "L1", 1, 3, 9, 1);    // partly returned, entered at 9
    line(db, "UOut_LY", "L1", 1, 2, 1, 2);    // fully returned, entered at 1
    line(db, "UOut_LY", "L1", 2, 8, 5, 0, 1); // deleted line
    doc(db, "UOut_LY", "L2", "2024-03-01", "王五", w, "后勤部"); // before the default range
    line(db, "UOut_LY", "L2", 2, 4, 5);

    // J1 holds B 3 at 5 and A 1 at 2, with one of each returned: quantity 4, amount 17, returned
    // 2, unreturned 2, in two groups.
    doc(db, "UOut_JC", "J1", "2024-04-12", "李四", w, "财务部");
    line(db, "UOut_JC", "J1", 2, 3, 5, 1);
    line(db, "UOut_JC", "J1", 1, 1, 2, 1);

    doc(db, "UOut_TH", "T1", "2024-04-15", "张三", w);
    line(db, "UOut_TH", "T1", 1, 1, 1.5);
    // Loss and overflow headers get an empty person. B1's entered 7 and Y1's entered 1 yield
    // amounts 2 and 10 at the items' own prices.
    doc(db, "UOut_BS", "B1", "2024-04-16", "", w);
    line(db, "UOut_BS", "B1", 1, 1, 7);
    doc(db, "UIn_BY", "Y1", "2024-04-17", "", w);
    line(db, "UIn_BY", "Y1", 2, 2, 1);
}

// Returns an empty string when no label has that name, so the comparison fails instead of
// dereferencing null.
QString statusText(const StatisticsWindow& w, int i) {
    const auto* label = w.findChild<QLabel*>(QStringLiteral("statusLabel%1").arg(i));
    return label ? label->text() : QString();
}

} // namespace

// Every slot builds its own TestDatabase and runs fixture on it, so rows one slot adds are not
// seen by another.
class tst_statistics : public QObject {
    Q_OBJECT
private slots:
    void totalsAreTheSumOfTheGroups_data();
    void totalsAreTheSumOfTheGroups();
    void figures_data();
    void figures();
    void drillDowns();
    void groupsMatchTheGroupedStatement_data();
    void groupsMatchTheGroupedStatement();
};

// Columns are the window class, the expected group count and the status label texts in label
// order. The amounts follow fixture: items are priced at APrice, and only documents from
// 2024-04-01 in 物品仓库 count.
void tst_statistics::totalsAreTheSumOfTheGroups_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("groups");
    QTest::addColumn<QStringList>("status");
    // Three purchase groups, because one item at two prices makes two rows; the borrowing row has
    // two groups, for items A and B.
    QTest::newRow("purchase") << "TfrmTJ_CG" << 3 << QStringList{"数量：6", "金额：14"};
    QTest::newRow("return") << "TfrmTJ_TH" << 1 << QStringList{"数量：1", "金额：1.5"};
    QTest::newRow("requisition")
        << "TfrmTJ_LY" << 1 << QStringList{"数量：5", "金额：10", "归还数量：3"};
    QTest::newRow("borrowing")
        << "TfrmTJ_JY" << 2 << QStringList{"数量：4", "金额：17", "归还数量：2", "未还数量：2"};
    QTest::newRow("loss") << "TfrmTJ_BS" << 1 << QStringList{"数量：1", "金额：2"};
    QTest::newRow("overflow") << "TfrmTJ_BY" << 1 << QStringList{"数量：2", "金额：10"};
}

// Over every window with 全部 chosen: the groups, the grand totals, and the
// totals equal to the sum of the groups in every figure column.
void tst_statistics::totalsAreTheSumOfTheGroups() {
    QFETCH(QString, window);
    QFETCH(int, groups);
    QFETCH(QStringList, status);
    TestDatabase t;
    fixture(t.db());
    StatisticsWindow w(*StatisticsKind::byWindow(window));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Starting at 2024-04-01 with the date filter ticked drops L2, dated 2024-03-01. Only
    // requisition and borrow windows offer a return choice, so returnChoice is checked for null
    // before 全部 (choice 2) is set.
    w.fromEdit()->setDate(QDate(2024, 4, 1));
    w.filters().setTicked("dateFilter", true);
    if (w.returnChoice(2))
        w.returnChoice(2)->setChecked(true);
    w.queryButton()->click();
    QVERIFY(w.exportButton()->isEnabled());
    auto* model = static_cast<ListModel*>(w.model());
    // Loads every remaining row so the group count and the column sums cover the whole result.
    model->fetchRest();
    const RowSet& rows = model->rowSet();
    QCOMPARE(rows.columns(), w.statisticsKind().columns());
    QCOMPARE(rows.count(), groups);
    for (int i = 0; i < status.size(); ++i)
        QCOMPARE(statusText(w, i), status[i]);
    const RowSet& totals = w.list().totals();
    // A column the kind lacks, such as 归还数量 outside requisition and borrowing, gives index -1 and
    // is skipped.
    for (const char* c : {"数量", "金额", "归还数量", "未还数量"}) {
        if (rows.columnIndex(c) < 0)
            continue;
        double sum = 0;
        for (int r = 0; r < rows.count(); ++r)
            sum += rows.number(r, c);
        // QCOMPARE on doubles uses Qt's fuzzy comparison, so rounding in the running sum does not
        // fail the check.
        QCOMPARE(sum, totals.number(0, c));
    }
    // A title click sorts the groups; the totals stay.
    const QString before = statusText(w, 0);
    // Emitting sectionClicked acts as a click on the 数量 title. Its section comes from the model by
    // column name, and the status labels must keep their grand totals.
    emit w.grid()->horizontalHeader()->sectionClicked(model->columnOf("数量"));
    QCOMPARE(model->sortColumn(), model->columnOf("数量"));
    QCOMPARE(statusText(w, 0), before);
}

// Each row names one group by item code and unit price text, then the column to read in that group
// and its expected text.
void tst_statistics::figures_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<int>("choice"); // 0 未还, 1 已还, 2 全部, -1 none
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("expected");
    // One item bought at two prices gives two rows.
    QTest::newRow("purchase at 1.5") << "TfrmTJ_CG" << -1 << "A" << "1.5" << "数量" << "2";
    QTest::newRow("purchase at 2") << "TfrmTJ_CG" << -1 << "A" << "2" << "金额" << "6";
    // Requisition valued at the item's price, whatever was entered.
    QTest::newRow("unreturned qty") << "TfrmTJ_LY" << 0 << "A" << "2" << "数量" << "3";
    // Under 未还 only L1's partly returned line counts: quantity 3, amount 3 × 2 = 6 at A's price
    // rather than the entered 9, and 1 returned.
    QTest::newRow("unreturned amount") << "TfrmTJ_LY" << 0 << "A" << "2" << "金额" << "6";
    QTest::newRow("unreturned returned") << "TfrmTJ_LY" << 0 << "A" << "2" << "归还数量" << "1";
    // 已还 keeps only the fully returned line, quantity 2.
    QTest::newRow("returned qty") << "TfrmTJ_LY" << 1 << "A" << "2" << "数量" << "2";
    // 全部 takes both lines: 3 + 2 = 5.
    QTest::newRow("all qty") << "TfrmTJ_LY" << 2 << "A" << "2" << "数量" << "5";
    // Borrowing 3, returned 1: 未还数量 2.
    QTest::newRow("borrow unreturned") << "TfrmTJ_JY" << 0 << "B" << "5" << "未还数量" << "2";
    QTest::newRow("borrow returned") << "TfrmTJ_JY" << 0 << "B" << "5" << "归还数量" << "1";
}

void tst_statistics::figures() {
    QFETCH(QString, window);
    QFETCH(int, choice);
    QFETCH(QString, code);
    QFETCH(QString, price);
    QFETCH(QString, column);
    QFETCH(QString, expected);
    TestDatabase t;
    fixture(t.db());
    StatisticsWindow w(*StatisticsKind::byWindow(window));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // The date filter is left as the window opens it. Kinds with no return choice use -1 and run
    // through the query button instead.
    if (choice >= 0)
        w.returnChoice(choice)->click(); // a choice runs the statistics
    else
        w.queryButton()->click();
    auto* model = static_cast<ListModel*>(w.model());
    model->fetchRest();
    const RowSet& rows = model->rowSet();
    int found = 0;
    // Groups are matched on displayed text, so prices compare as formatted, e.g. 1.5 and 2.
    for (int r = 0; r < rows.count(); ++r) {
        if (rows.text(r, "物品编码") != code || rows.text(r, "单价") != price)
            continue;
        ++found;
        QCOMPARE(rows.text(r, column), expected);
    }
    // Exactly one match is required, which catches both a missing group and a duplicated one.
    QCOMPARE(found, 1);
}

void tst_statistics::drillDowns() {
    TestDatabase t;
    fixture(t.db());
    ScriptedPrompt::install();
    QStringList listed;
    QString caption;
    // Replaces showing the drill-down dialog. It records the caption, refreshes the dialog with
    // myRef, and collects and sorts column 1 of its rows. It also checks that the count label
    // equals that row count. Locals are captured by reference, so the opener is cleared before the
    // slot returns.
    StatisticsWindow::setOpener([&](QWidget*, QDialog* dialog) {
        auto* d = static_cast<StatisticsDrillDown*>(dialog);
        caption = d->windowTitle();
        d->myRef();
        listed.clear();
        for (int r = 0; r < d->model()->rowSet().count(); ++r)
            listed << d->model()->rowSet().text(r, 1);
        listed.sort();
        QCOMPARE(d->countLabel()->text(), QStringLiteral("数量：%1").arg(listed.size()));
    });
    StatisticsWindow w(*StatisticsKind::byWindow("TfrmTJ_LY"));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // Before any query the grid has no custom context menu; running the query switches it on.
    QCOMPARE(w.grid()->contextMenuPolicy() == Qt::CustomContextMenu, false);
    w.queryButton()->click();
    QCOMPARE(w.grid()->contextMenuPolicy(), Qt::CustomContextMenu);
    // A1 and P1 open the unused-items and unused-persons dialogs, as the captions checked below
    // show.
    auto* items = w.contextMenu()->findChild<QAction*>("A1");
    auto* persons = w.contextMenu()->findChild<QAction*>("P1");
    QVERIFY(items && persons);

    // Dates not ticked: items and persons on no valid document at all.
    items->trigger();
    // With no date filter A is used on L1 and B on L2, so no item is listed.
    QCOMPARE(caption, QStringLiteral("未领用物品"));
    QCOMPARE(listed, QStringList{}); // A on L1, B on L2
    persons->trigger();
    QCOMPARE(caption, QStringLiteral("未领用人员"));
    // 李四 appears only on the borrow J1, never on a requisition, so 李四 is the only unused person.
    QCOMPARE(listed, QStringList{"李四"});

    // Within the range 2024-03-19 to 2024-04-19: L1 only; its deleted line
    // does not count.
    w.filters().setTicked("dateFilter", true);
    items->trigger();
    // Only B's type 文具 is listed, because B's line on L1 is deleted and L2 lies outside the range.
    QCOMPARE(listed, QStringList{"文具"});
    persons->trigger();
    // 张三 uses L1 in range, while 王五's only requisition, L2, falls outside it.
    QCOMPARE(listed, (QStringList{"李四", "王五"}));

    // A document without a person leaves the others listed.
    t.db().exec("INSERT INTO UOut_LY(theNum, myDate, theDel) VALUES('L9', '2024-04-01', 0)");
    // The new header names no person; the listing must still show the same two names rather than
    // losing them.
    persons->trigger();
    QCOMPARE(listed, (QStringList{"李四", "王五"}));
    // Clears the global opener so it no longer refers to this slot's locals.
    StatisticsWindow::setOpener(nullptr);
}

// Generates main for these slots; the moc include supplies the Q_OBJECT code for the class defined
// in this file.
QTEST_MAIN(tst_statistics)
#include "tst_statistics.moc"

void tst_statistics::groupsMatchTheGroupedStatement_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("byType"); // a condition on the items
    QTest::addColumn<bool>("allDates"); // the long range: documents, then lines
    // Four rows per kind: plain, with the 工具 type filter, over all dates, and with both.
    for (const StatisticsKind& k : StatisticsKind::all()) {
        QTest::newRow(qPrintable(k.windowClass)) << k.windowClass << false << false;
        QTest::newRow(qPrintable(k.windowClass + " 物品分类")) << k.windowClass << true << false;
        QTest::newRow(qPrintable(k.windowClass + " all dates")) << k.windowClass << false << true;
        QTest::newRow(qPrintable(k.windowClass + " all dates 物品分类"))
            << k.windowClass << true << true;
    }
}

// The groups summed in memory are the grouped statement's rows, value for
// value (in its order on the file), with its totals: also for two items
// whose shown fields are equal (one group), a removed item (its lines drop
// out), documents without a person and a line without a price.
void tst_statistics::groupsMatchTheGroupedStatement() {
    QFETCH(QString, window);
    QFETCH(bool, byType);
    QFETCH(bool, allDates);
    TestDatabase t;
    Database& db = t.db();
    fixture(db);
    // Items 3 and 4 differ only by ID, with NULL codes and equal type, name and price, so they
    // form one group. Item 5 has a code but no price.
    db.exec("INSERT INTO UArticle(ID, theNum, AType, AName, APrice) "
            "VALUES(3, NULL, '工具', '钳子', 4), (4, NULL, '工具', '钳子', 4), "
            "(5, 'E', '工具', '锯', NULL)");
    const QString w = QStringLiteral("物品仓库");
    int n = 0;
    // Each kind gets X n, with person 张三 and department 财务部, and Y n with neither. n runs from 1
    // to 6 in the listed order, so X1 is the purchase.
    for (const char* h : {"UIn_CG", "UOut_TH", "UOut_LY", "UOut_JC", "UOut_BS", "UIn_BY"}) {
        const QString a = QStringLiteral("X%1").arg(++n), b = QStringLiteral("Y%1").arg(n);
        doc(db, h, a, "2024-04-18", "张三", w, "财务部");
        line(db, h, a, 3, 2, 4, 1);
        line(db, h, a, 4, 3, 4);
        line(db, h, a, 5, 1, 3);
        // AID 99 matches no item, so this line must drop out of both results.
        line(db, h, a, 99, 6, 1); // no such item
        doc(db, h, b, "2024-04-18", QString(), w, QString());
        line(db, h, b, 1, 1, 2);
        line(db, h, b, 3, 1, 4);
    }
    // Only the purchase line for item 5 loses its price, which gives the line without a price.
    db.exec("UPDATE UIn_CG_Bill SET APrice = NULL WHERE theNum = 'X1' AND AID = 5");

    StatisticsWindow win(*StatisticsKind::byWindow(window));
    win.show();
    QVERIFY(QTest::qWaitForWindowExposed(&win));
    win.fromEdit()->setDate(QDate(2024, 4, 1));
    // allDates unticks the date filter, so documents of every date count.
    win.filters().setTicked("dateFilter", !allDates);
    // 全部, or over all dates 未还 (the lines' own condition apart).
    if (win.returnChoice(2))
        win.returnChoice(allDates ? 0 : 2)->setChecked(true);
    if (byType) {
        auto* type = win.findChild<QComboBox*>("typeFilterBox");
        QVERIFY(type);
        // 工具 is added to the combo and chosen, then the filter is ticked, which leaves items 1, 3,
        // 4 and 5.
        type->addItem("工具");
        type->setCurrentIndex(type->count() - 1);
        win.filters().setTicked("typeFilter", true);
    }
    win.queryButton()->click();
    auto* model = static_cast<ListModel*>(win.model());
    model->fetchRest();
    const RowSet& rows = model->rowSet();
    // Runs the window's own list SQL and parameters directly on the database to give the reference
    // rows.
    const RowSet grouped = db.query(win.list().listSql(), win.list().listParams());
    QCOMPARE(rows.columns(), grouped.columns());
    // Requiring at least three groups keeps two empty results from passing as equal.
    QVERIFY(grouped.count() >= 3);
    auto texts = [](const RowSet& rs) {
        QStringList out;
        for (int r = 0; r < rs.count(); ++r) {
            // Cells are joined with | into one string per row. NULL cells print as NULL so they
            // are told apart from empty text.
            QStringList row;
            for (int c = 0; c < rs.columns().size(); ++c)
                row << (rs.value(r, c).isNull() ? QStringLiteral("NULL") : rs.text(r, c));
            out << row.join(QLatin1Char('|'));
        }
        return out;
    };
    QStringList mine = texts(rows), theirs = texts(grouped);
    if (TestDatabase::onServer()) {
        // The server orders texts by its collation and NULL last.
        mine.sort();
        theirs.sort();
    }
    QCOMPARE(mine, theirs);

    const QString sql = win.list().listSql();
    // Takes the list SQL's WHERE clause up to GROUP BY and puts the kind's totals expression and
    // from() in front of it. Both statements then run over the same rows with the same parameters.
    const QString totals = QStringLiteral("SELECT ") + win.statisticsKind().totals + QLatin1Char(' ') +
                           win.statisticsKind().from() +
                           sql.mid(sql.indexOf(QStringLiteral("WHERE")))
                               .section(QStringLiteral("GROUP BY"), 0, 0);
    QCOMPARE(texts(win.list().totals()), texts(db.query(totals, win.list().listParams())));
}
