/*
 * Exercises the line list windows, which show the lines of stock documents with filters, status
 * buttons and a strip of totals. Each test builds documents in a fresh TestDatabase through the
 * correction fixture's document() or the local borrow(), grants the user a warehouse, opens a
 * LineListWindow or the borrowing window TfrmYLB_JC, and drives it as a user would: typing into
 * filter edits, clicking query and status buttons, and clicking a column title. Results are read
 * from the window's ListModel, its totals labels and its list's statement totals. ScriptedPrompt
 * records any message, and a test fails if one was shown.
 */
#include "CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "platform/Clock.h"
#include "queries/LineListWindow.h"
#include "queries/TfrmYLB_JC.h"
#include "queries/TfrmYLB_LY.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SortableGrid.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace corrfixture;

namespace {
// fetchRest loads every remaining page first, so the column covers the whole result rather than
// only the rows fetched so far.
QStringList column(ListModel* m, const QString& name) {
    m->fetchRest();
    QStringList out;
    for (int i = 0; i < m->dataRowCount(); ++i)
        out << m->text(i, name);
    return out;
}

// Sums the stored numbers through rowSet() over all rows after fetching the rest; this is the
// reference the totals strip must match.
double sumOf(ListModel* m, const QString& name) {
    m->fetchRest();
    double total = 0;
    for (int i = 0; i < m->dataRowCount(); ++i)
        total += m->rowSet().number(i, name);
    return total;
}

// A borrowing line: borrowed count items on myDate for days days, of which
// back have come back.
void borrow(Database& db, const Stores& s, const QString& number, const QString& myDate, int days,
            double count, double back, const QString& person = "张三") {
    // Makes a one-line borrowing document of count items dated myDate, then sets the borrow days
    // and returned count on the _Bill rows and the borrower and department on the header.
    document(db, *DocumentKind::byCode("jy"), s, number, count, myDate);
    db.exec("update UOut_JC_Bill set theGH=?, GHCount=? where theNum=?", {days, back, number});
    db.exec("update UOut_JC set theLYPro=?, DName='办公室' where theNum=?", {person, number});
}
} // namespace

class TestLineList : public QObject {
    Q_OBJECT
private slots:
    // Qt calls init before each test function, so every test measures document dates and overdue
    // days from 2024-04-19 10:00.
    void init() { Clock::fix(QDateTime(QDate(2024, 4, 19), QTime(10, 0))); }

    // Every list's statement and totals run, carry the columns its grid,
    // commands and export name, and keep to the user's warehouses.
    void everyKindListsItsLines_data() {
        QTest::addColumn<QString>("code");
        // One row per list kind, named after its window class.
        for (const LineListKind& k : LineListKind::all())
            QTest::newRow(qPrintable(k.windowClass)) << k.code;
    }
    void everyKindListsItsLines() {
        QFETCH(QString, code);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const LineListKind& k = *LineListKind::byCode(code);
        const Stores s = stores(t.db());
        TestDatabase::grantStorages({"总库"});
        document(t.db(), k.kind(), s, "2404180001", 4);
        document(t.db(), k.kind(), s, "2404180002", 3);
        // Quantities 4, 3 and 5; with the third document deleted, the strip must read 2 lines and
        // 4+3 = 7.
        document(t.db(), k.kind(), s, "2404180003", 5);
        // A deleted document's lines are not listed.
        t.db().exec(QStringLiteral("update %1 set theDel=1 where theNum='2404180003'")
                        .arg(k.kind().header));

        LineListWindow w(k);
        w.show();
        // Export is disabled until a query has produced rows.
        QVERIFY(!w.exportButton()->isEnabled());
        w.queryButton()->click();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        QCOMPARE(column(w.model(), "编号").size(), 2);
        // Every column the kind hides, sizes or exports must exist in the statement's result, or
        // that setting would refer to nothing.
        for (const QString& name : k.hidden)
            QVERIFY2(w.model()->columnOf(name) >= 0, qPrintable(name));
        for (const auto& width : k.widths)
            QVERIFY2(w.model()->columnOf(width.first) >= 0, qPrintable(width.first));
        for (const LineListExportColumn& c : k.exportColumns)
            QVERIFY2(w.model()->columnOf(c.source) >= 0, qPrintable(c.source));
        QCOMPARE(w.totalsLabel(0)->text(), k.statusCaptions[0] + "2");
        QCOMPARE(w.totalsLabel(1)->text(), k.statusCaptions[1] + "7");
        // The strip shows each figure once: under the list's own captions.
        QCoreApplication::processEvents();
        // processEvents lets the layout apply visibility before the visible, non-empty labels
        // sharing the strip's parent are counted.
        int shown = 0;
        for (QLabel* label : w.findChildren<QLabel*>())
            if (label->isVisible() && label->parentWidget() == w.totalsLabel(0)->parentWidget() &&
                !label->text().isEmpty())
                ++shown;
        QCOMPARE(shown, int(k.statusCaptions.size()));
        QVERIFY(w.exportButton()->isEnabled());

        // Typing a filter ticks it; Enter runs the query.
        auto* name = w.findChild<QLineEdit*>("nameCheckEdit");
        type(name, "qzb");
        // Typing alone ticks the filter; the fixture item matches these pinyin letters, so both
        // lines stay listed after Enter.
        QVERIFY(w.filterBox()->tick("nameCheck")->isChecked());
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(w.model()->dataRowCount(), 2);

        // No warehouses: the warehouse-bound lists show nothing.
        LoginContext::current().grantStorages({});
        // The grant is emptied on the current login and a new window is opened afterwards.
        LineListWindow none(k);
        none.show();
        none.queryButton()->click();
        QCOMPARE(none.model()->dataRowCount(), k.storageRestriction ? 0 : 2);
    }

    // Overdue: open lines borrowed more than their borrow days before the
    // working date (2024-04-19), counted in days between dates.
    void overdueSelectsLinesPastTheirDays() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const Stores s = stores(t.db());
        TestDatabase::grantStorages({"总库"});
        borrow(t.db(), s, "2404120001", "2024-04-12", 7, 2, 0);  // due today
        borrow(t.db(), s, "2404110001", "2024-04-11", 7, 2, 0);  // due yesterday
        borrow(t.db(), s, "2404010001", "2024-04-01", 7, 2, 2);  // returned
        borrow(t.db(), s, "2404020001", "2024-04-02", 7, 3, 1);  // partly returned
        borrow(t.db(), s, "2404100001", "2024-04-10", 10, 2, 0); // 9 days of 10

        // Opened by the start-up alert: selected and listed at once.
        TfrmYLB_JC w(LineListWindow::overdue);
        w.show();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        QVERIFY(w.statusButton(LineListWindow::overdue)->isChecked());
        QStringList listed = column(w.model(), "编号");
        listed.sort();
        // From 2024-04-19: 04-12 + 7 = 04-19 is not yet past; 04-11 + 7 = 04-18 and 04-02 + 7 =
        // 04-09 are past and still open; 04-10 + 10 = 04-20 is not past; the fully returned line
        // is excluded.
        QCOMPARE(listed, (QStringList{"2404020001", "2404110001"}));
        // Unreturned across the two listed lines: (2 − 0) + (3 − 1) = 4.
        QCOMPARE(w.totalsLabel(4)->text(), QString("未还数量：4"));

        // A status button queries by itself; "returned" keeps only the line whose borrowed count
        // has fully come back.
        w.statusButton(LineListWindow::returned)->click();
        QCOMPARE(column(w.model(), "编号"), QStringList{"2404010001"});
        w.statusButton(LineListWindow::allLines)->click();
        QCOMPARE(w.model()->dataRowCount(), 5);
    }

    // The status strip shows the sums of exactly the listed lines.
    void totalsAreTheListedLines_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("rows");
        QTest::newRow("everything") << ""
                                    << ""
                                    << "" << 4;
        QTest::newRow("not returned") << ""
                                      << "" << LineListWindow::notReturned << 3;
        QTest::newRow("pinyin of the name") << "nameCheck"
                                            << "qz"
                                            << "" << 4;
        QTest::newRow("number") << "numberCheck"
                                << "0415"
                                << "" << 2;
        // A quote typed into the remark filter must run as plain text and match nothing, rather
        // than break the statement and raise a prompt.
        QTest::newRow("remark with a quote") << "remarkCheck"
                                             << "O'"
                                             << "" << 0;
    }
    void totalsAreTheListedLines() {
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, status);
        QFETCH(int, rows);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const Stores s = stores(t.db());
        TestDatabase::grantStorages({"总库"});
        // Sums over all four rows: borrowed 2.5+3+4+0.1 = 9.6, returned 0+3+1+0 = 4, unreturned
        // 2.5+0+3+0.1 = 5.6. The fractional counts check that the totals are not rounded.
        borrow(t.db(), s, "2404150001", "2024-04-15", 7, 2.5, 0);
        borrow(t.db(), s, "2404150002", "2024-04-15", 7, 3, 3);
        borrow(t.db(), s, "2404160001", "2024-04-16", 7, 4, 1, "李四");
        borrow(t.db(), s, "2404170001", "2024-04-17", 7, 0.1, 0);
        TfrmYLB_JC w;
        w.show();
        // Typing ticks the filter, and then either the status button or the query button runs the
        // query, so exactly one query runs per row.
        if (!filter.isEmpty())
            type(w.findChild<QLineEdit*>(filter + "Edit"), typed);
        if (!status.isEmpty())
            w.statusButton(status)->click();
        else
            w.queryButton()->click();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        QCOMPARE(w.model()->rowCount(), rows);
        const QStringList names{"借用数量", "金额", "归还数量", "未还数量"};
        QCOMPARE(w.totalsLabel(0)->text(), QString("借用记录：%1").arg(rows));
        for (int i = 0; i < names.size(); ++i) {
            const QString text = w.totalsLabel(i + 1)->text();
            QVERIFY2(text.startsWith(names[i] + "："), qPrintable(text));
            // Each label reads caption, full-width colon, number; the number must equal that
            // column's sum over exactly the listed rows.
            QCOMPARE(text.section("：", 1).toDouble(), sumOf(w.model(), names[i]));
        }
        // A title click sorts; the order changes, not the totals.
        const QString before = w.totalsLabel(2)->text();
        // The signal is emitted directly, as a title click would emit it; label 2 is the amount
        // total, which must not change.
        emit w.grid()->horizontalHeader()->sectionClicked(w.model()->columnOf("金额"));
        QCOMPARE(w.model()->sortColumn(), w.model()->columnOf("金额"));
        QCOMPARE(w.totalsLabel(2)->text(), before);
    }

    // A long list's count and totals summed in memory come out as the
    // list's aggregate statement gives them, whatever side its filters test.
    void memorySumsAreTheStatements_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("status");
        const struct {
            const char* name;
            const char* filter;
            // An empty typed value with a named filter means ticking its check box; the dateCheck
            // case then gets its range below.
            const char* typed;
        } cases[] = {{"everything", "", ""},
                     {"document date", "dateCheck", ""},
                     {"line number", "numberCheck", "0416"},
                     {"item name", "nameCheck", "bjb"}};
        for (const LineListKind& k : LineListKind::all()) {
            // Row names start with the window class followed by a space, so each kind's cases
            // group together.
            const QByteArray w = k.windowClass.toLatin1() + ' ';
            for (const auto& c : cases)
                QTest::newRow(w + c.name) << k.code << c.filter << c.typed << QString();
            // Only kinds with returns get the not-returned case.
            if (k.hasReturn())
                QTest::newRow(w + "not returned")
                    << k.code << "" << "" << LineListWindow::notReturned;
        }
    }
    void memorySumsAreTheStatements() {
        QFETCH(QString, code);
        QFETCH(QString, filter);
        QFETCH(QString, typed);
        QFETCH(QString, status);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const LineListKind& k = *LineListKind::byCode(code);
        Database& db = t.db();
        const Stores s = stores(db);
        TestDatabase::grantStorages({"总库"});
        // A second item without a price and a third that is removed.
        Stores notebook = s, removed = s;
        // The notebook is inserted without APrice, while the pencil is priced but its item row is
        // deleted after its document, leaving lines whose item no longer exists.
        db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, thePY, theDate) "
                "values('0002', '簿册', '笔记本', 'A5', '本', 'BJB', '2024-04-01')");
        notebook.item = db.lastInsertId();
        db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, thePY, "
                "theDate) values('0003', '文具', '铅笔', 'HB', '支', 1, 'QB', '2024-04-01')");
        removed.item = db.lastInsertId();
        // Eight documents over three dates: 0416 numbers three of them for the line-number case,
        // and "bjb" matches the notebook's pinyin.
        document(db, k.kind(), s, "2404150001", 4, "2024-04-15");
        document(db, k.kind(), notebook, "2404150002", 2.5, "2024-04-15");
        document(db, k.kind(), s, "2404160001", 3, "2024-04-16");
        document(db, k.kind(), notebook, "2404160002", 6, "2024-04-16");
        document(db, k.kind(), removed, "2404160003", 7, "2024-04-16");
        document(db, k.kind(), s, "2404170001", 1.5, "2024-04-17");
        document(db, k.kind(), s, "2404170002", 8, "2024-04-17");
        document(db, k.kind(), notebook, "2404170003", 9, "2024-04-17");
        db.exec("delete from UArticle where ID=?", {removed.item});
        const QString h = k.kind().header, b = k.kind().lines();
        // One document is deleted on its header and another on its lines, so the lists must honour
        // theDel on both sides.
        db.exec(QStringLiteral("update %1 set theDel=1 where theNum='2404170001'").arg(h));
        db.exec(QStringLiteral("update %1 set theDel=1 where theNum='2404170002'").arg(b));
        // For warehouse-bound kinds, 2404170003 moves to the other warehouse, on the lines or on
        // the header depending on where the kind keeps it.
        if (k.storageRestriction) {
            // Another warehouse than the user's.
            if (k.storageOnLines)
                db.exec(QStringLiteral("update %1 set SID=? where theNum='2404170003'").arg(b),
                        {s.other});
            else
                db.exec(QStringLiteral("update %1 set SName='分库', SID=? where theNum='2404170003'")
                            .arg(h),
                        {s.other});
        }
        // Fully returning 2404160001 is what the not-returned case must drop.
        if (k.hasReturn())
            db.exec(QStringLiteral("update %1 set GHCount=theCount where theNum='2404160001'").arg(b));

        LineListWindow w(k);
        w.show();
        // A page of one row: the count and the totals come from the
        // statement (the list does not end within its first page).
        w.list().spec().pageSize = 1;
        if (!filter.isEmpty()) {
            if (typed.isEmpty())
                w.filterBox()->tick(filter)->click();
            else
                type(w.findChild<QLineEdit*>(filter + "Edit"), typed);
        }
        // The range is set after the tick, so the query sees only documents dated 2024-04-16.
        if (filter == "dateCheck") {
            w.findChild<QDateEdit*>("dateCheckFrom")->setDate(QDate(2024, 4, 16));
            w.findChild<QDateEdit*>("dateCheckTo")->setDate(QDate(2024, 4, 16));
        }
        if (!status.isEmpty())
            w.statusButton(status)->click();
        else
            w.queryButton()->click();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        // The statement's single totals row: column 0 is the count, and the rest are the summed
        // columns that the in-memory row must reproduce.
        const RowSet& byStatement = w.list().totals();
        QVERIFY(w.list().count() > 0);

        // Passing 0 makes sums compute the row in memory even for this short list; the final check
        // shows that without it no in-memory row is produced.
        const std::optional<RowSet> summed = w.sums(db, 0);
        QVERIFY(summed.has_value());
        QCOMPARE(summed->columns(), byStatement.columns());
        QCOMPARE(qint64(summed->real(0, 0)), qint64(w.list().count()));
        for (int c = 1; c < byStatement.columns().size(); ++c) {
            const QString name = byStatement.columns()[c];
            // Nulls must agree as well, e.g. a column whose every summed value is null gives NULL
            // from SQL SUM rather than 0.
            QCOMPARE(summed->isNull(0, c), byStatement.isNull(0, c));
            // The 1e-9 tolerance allows for floating-point sums that add the same values in a
            // different order.
            QVERIFY2(qAbs(summed->real(0, c) - byStatement.real(0, c)) < 1e-9,
                     qPrintable(name + ": " + summed->text(0, c) + " / " + byStatement.text(0, c)));
        }
        // Few documents: the statement is left to count them.
        QVERIFY(!w.sums(db).has_value());
    }
};

QTEST_MAIN(TestLineList)
#include "tst_linelist.moc"
