/*
 * Tests the list engine. ListQuery runs a ListSpec with a FilterGroup's condition, counts and
 * totals every row, and hands out pages. ListModel pulls those pages as a grid asks and reads the
 * rest in parts for a title sort, reporting progress and allowing a stop. The remaining tests
 * cover QueryCursor after rollbacks and checkpoints, batched reads, export, failures and lists
 * computed by the program. Each test seeds its own TList table in a fresh TestDatabase.
 */
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/QueryCursor.h"
#include "widgets/FilterGroup.h"
#include "widgets/ListModel.h"
#include "widgets/ListQuery.h"

#include <QtTest>

namespace {
// n rows named "物品<i>" with quantity i and price 2 (ID = i).
void seed(Database& db, int n) {
    // Column types and the key column come from Dialect, so the statement follows the database
    // engine in use.
    const QString real = Dialect::columnType("REAL");
    db.exec("CREATE TABLE TList(ID " + Dialect::autoIncrementKey() +
            ", Name VARCHAR(50), Day VARCHAR(10), Qty " + real + ", Price " + real +
            ", theDel INTEGER)");
    // All inserts run in one transaction that is committed at the end.
    Transaction t(db);
    // Day is 1 + i % 28 padded to two digits: i = 1 gives 2024-04-02, i = 2 gives 2024-04-03, i =
    // 28 gives 2024-04-01.
    for (int i = 1; i <= n; ++i)
        // Keys are given out 1, 2, ... on a new table, so ID = i.
        db.exec("INSERT INTO TList(Name, Day, Qty, Price, theDel) VALUES(?, ?, ?, 2, 0)",
                {QStringLiteral("物品%1").arg(i),
                 QStringLiteral("2024-04-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')), i});
    t.commit();
}

// Lists ID, name, day and quantity of rows not marked deleted, newest ID first; totals sum
// quantity and quantity times price.
ListSpec spec(int pageSize = 200) {
    ListSpec s;
    s.select = "SELECT ID AS 序, Name AS 名称, Day AS 日期, Qty AS 数量 ";
    s.from = "FROM TList ";
    s.where = "WHERE (theDel = 0) ";
    s.orderBy = "ORDER BY ID DESC";
    s.totals = "sum(Qty) AS 数量, sum(Qty*Price) AS 金额";
    s.pageSize = pageSize;
    return s;
}

// Three filters under the keys used by the tests: name contains on Name, day range on Day, id
// equal on ID.
FilterGroup filters() {
    FilterGroup g;
    g.add(ListFilter::contains("name", "名称", {"Name"}));
    g.add(ListFilter::range("day", "日期", "Day"));
    g.add(ListFilter::equal("id", "序", "ID"));
    return g;
}

// Collects the 名称 column of every row, in row order.
QStringList names(const RowSet& rows) {
    QStringList out;
    for (int i = 0; i < rows.count(); ++i)
        out << rows.text(i, "名称");
    return out;
}
} // namespace

class TestListEngine : public QObject {
    Q_OBJECT
private slots:
    // The quote, percent and underscore rows check that these characters match only themselves:
    // axb and 100纸 are seeded so that a wildcard reading of _ or % would match them too.
    void filtersBindTheirInput_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("contains") << "name" << QStringList{"物品1"}
                                  << QStringList{"物品1", "物品10", "物品11", "物品12"};
        // A lone quote must reach the database as data; only O'Neil contains it.
        QTest::newRow("quote") << "name" << QStringList{"'"} << QStringList{"O'Neil"};
        QTest::newRow("percent literal") << "name" << QStringList{"100%"} << QStringList{"100%纸"};
        QTest::newRow("underscore literal") << "name" << QStringList{"a_b"} << QStringList{"a_b"};
        QTest::newRow("range inclusive")
            << "day" << QStringList{"2024-04-02", "2024-04-03"} << QStringList{"物品2", "物品1"};
        QTest::newRow("equal") << "id" << QStringList{"3"} << QStringList{"物品3"};
    }
    void filtersBindTheirInput() {
        QFETCH(QString, key);
        QFETCH(QStringList, input);
        QFETCH(QStringList, expected);
        TestDatabase t;
        seed(t.db(), 12);
        // The extra rows are dated in May, outside the April range tested by the day row.
        for (const char* extra : {"O'Neil", "100%纸", "a_b", "axb", "100纸"})
            t.db().exec("INSERT INTO TList(Name, Day, Qty, Price, theDel) "
                        "VALUES(?, '2024-05-01', 1, 1, 0)",
                        {QString::fromUtf8(extra)});
        FilterGroup g = filters();
        // Editing a filter's input ticks it, which the next line checks.
        g.edit(key, input);
        QVERIFY(g.isTicked(key));
        ListQuery q(t.db(), spec());
        // Ascending ID order makes the results comparable; the day row expects the reverse, hence
        // the reversal below.
        q.spec().orderBy = "ORDER BY ID";
        q.run(g.condition());
        QStringList got = names(q.takeFirstPage());
        if (key == "day")
            std::reverse(got.begin(), got.end());
        QCOMPARE(got, expected);
        // The count agrees with the rows returned, not with the whole table.
        QCOMPARE(q.count(), expected.size());
    }

    void onlyTickedFiltersApply() {
        TestDatabase t;
        seed(t.db(), 5);
        FilterGroup g = filters();
        // Filled but not ticked, so the run below still counts all 5 rows.
        g.setInput("name", {"物品2"}); // filled, not ticked
        ListQuery q(t.db(), spec());
        q.run(g.condition());
        QCOMPARE(q.count(), 5);
        g.setTicked("name", true);
        // Editing ticks the id filter and the next call unticks it, so only the name filter
        // applies.
        g.edit("id", "9");
        g.setTicked("id", false);
        q.run(g.condition());
        QCOMPARE(names(q.takeFirstPage()), QStringList{"物品2"});
        // A group that does not tick itself leaves the choice to the user.
        g.setAutoTick(false);
        // With auto tick off, editing the input leaves the filter unticked.
        g.setTicked("name", false);
        g.edit("name", "物品3");
        QVERIFY(!g.isTicked("name"));
    }

    void pagesArriveAsTheGridAsksAndTotalsAreExact() {
        TestDatabase t;
        seed(t.db(), 450);
        ListQuery q(t.db(), spec(200));
        // Quantities are 1 to 450 with price 2, so the quantity total is 450 × 451 / 2 = 101475
        // and the amount total is twice that, 202950.
        q.run();
        QCOMPARE(q.count(), 450);
        // Exact over every row although only the first page is read.
        QCOMPARE(q.statusTexts(), (QStringList{"记录：450", "数量：101475", "金额：202950"}));
        ListModel m;
        m.setQuery(&q);
        // Pages of 200: 200, then 400, then the last 50 make 450, after which nothing more can be
        // fetched.
        QCOMPARE(m.rowCount(), 200);
        QVERIFY(m.canFetchMore({}));
        m.fetchMore({});
        QCOMPARE(m.rowCount(), 400);
        m.fetchMore({});
        QCOMPARE(m.rowCount(), 450);
        QVERIFY(!m.canFetchMore({}));
        // The list runs by ID descending, so row 0 is the newest item and row 449 the first.
        QCOMPARE(m.text(0, "名称"), QString("物品450"));
        QCOMPARE(m.text(449, "名称"), QString("物品1"));
    }

    void titleSortCoversRowsNotYetLoaded() {
        TestDatabase t;
        seed(t.db(), 300);
        ListQuery q(t.db(), spec(100));
        q.run();
        ListModel m;
        m.setQuery(&q);
        // Only 100 of 300 rows are loaded, so sorting first reads the rest and then orders all of
        // them.
        m.toggleSort(m.columnOf("数量")); // ascending
        QCOMPARE(m.rowCount(), 300);
        QVERIFY(m.complete());
        QCOMPARE(m.text(0, "数量"), QString("1"));
        QCOMPARE(m.text(299, "数量"), QString("300"));
    }

    // A list that ends within its first page is counted and summed from
    // its rows, as the statement would; a longer one asks countAndTotals
    // first and falls back to the statement.
    void shortListsAreSummedFromTheirRows() {
        TestDatabase t;
        seed(t.db(), 5);
        // Traced: quantities 1, null, 3, 4, 5 sum to 13; amounts 2, null, 7.5, 8, 10 sum to 27.5.
        t.db().exec("UPDATE TList SET Qty = NULL WHERE ID = 2");
        t.db().exec("UPDATE TList SET Price = 2.5 WHERE ID = 3");
        ListSpec summed = spec(200);
        summed.select += ", Qty*Price AS 金额 ";
        // With 5 rows, pages of 200 end within the first page, so the totals come from the rows;
        // pages of 2 do not, so the statement sums them.
        summed.summedColumns = {"数量", "金额"};
        ListSpec paged = summed;
        paged.pageSize = 2;
        // The second condition keeps only ID 2, whose quantity is null, so whether the total in
        // row 0, column 1 is null must agree too.
        for (const SqlCondition& c : {SqlCondition{}, SqlCondition{"AND (ID = 2) ", {}}}) {
            ListQuery fromRows(t.db(), summed), fromStatement(t.db(), paged);
            fromRows.run(c);
            fromStatement.run(c);
            QCOMPARE(fromRows.count(), fromStatement.count());
            QCOMPARE(fromRows.statusTexts(), fromStatement.statusTexts());
            QCOMPARE(fromRows.totals().isNull(0, 1), fromStatement.totals().isNull(0, 1));
        }
        // No column of a total's name: the statement sums it.
        ListSpec lacking = spec(200);
        // The select has no 金额 column, so the amount total cannot come from the rows.
        lacking.summedColumns = {"数量", "金额"};
        ListQuery q(t.db(), lacking);
        q.run();
        QCOMPARE(q.statusTexts(), (QStringList{"记录：5", "数量：13", "金额：27.5"}));

        int asked = 0;
        // On the first call the hook gives nothing and the statement's 5, 13 and 27.5 are shown;
        // on the second call its own row of 7, 1 and 2 is used.
        paged.countAndTotals = [&asked](Database&) -> std::optional<RowSet> {
            if (++asked == 1)
                return std::nullopt;
            return RowSet({"rowsCounted", "数量", "金额"}, {}, {{qint64(7), 1.0, 2.0}});
        };
        ListQuery hooked(t.db(), paged);
        hooked.run();
        QCOMPARE(hooked.statusTexts(), (QStringList{"记录：5", "数量：13", "金额：27.5"}));
        hooked.run();
        QCOMPARE(hooked.statusTexts(), (QStringList{"记录：7", "数量：1", "金额：2"}));
        QCOMPARE(asked, 2);
    }

    // A title sort reads the rest in parts, saying how far it has come; a
    // stop keeps the rows read and leaves them unsorted, a later sort goes
    // on from there.
    void sortReadsTheRestInPartsAndCanBeStopped() {
        TestDatabase t;
        seed(t.db(), 450);
        ListQuery q(t.db(), spec(100));
        q.run();
        ListModel m;
        m.setQuery(&q);
        // Parts of 150 rows; the progress callback's return value decides whether reading goes on,
        // so while stop is true it halts after one part.
        m.setPartRows(150);
        QList<QPair<int, int>> told;
        bool stop = true;
        m.setProgress([&](int loaded, int total) {
            told.append({loaded, total});
            return !stop;
        });
        m.toggleSort(m.columnOf("数量"));
        // One part moves the loaded rows from 100 to 250, then the stop leaves the list unsorted,
        // with sort column -1.
        QCOMPARE(told, (QList<QPair<int, int>>{{250, 450}}));
        QCOMPARE(m.sortColumn(), -1);
        QCOMPARE(m.rowCount(), 250);
        QCOMPARE(m.text(0, "名称"), QString("物品450")); // the list's own order

        stop = false;
        told.clear();
        m.toggleSort(m.columnOf("数量"));
        // Reading resumes at 250: one part to 400, then the last 50.
        QCOMPARE(told, (QList<QPair<int, int>>{{400, 450}, {450, 450}}));
        QVERIFY(m.complete());
        QCOMPARE(m.rowCount(), 450);
        QCOMPARE(m.text(0, "数量"), QString("1"));
        QCOMPARE(m.text(449, "数量"), QString("450"));
    }

    void emptyResultKeepsColumnsAndZeroTotals() {
        TestDatabase t;
        seed(t.db(), 3);
        FilterGroup g = filters();
        // No name matches, yet the totals read 0 rather than being empty, and the model keeps the
        // four selected columns.
        g.edit("name", "无此物品");
        ListQuery q(t.db(), spec());
        q.run(g.condition());
        QCOMPARE(q.statusTexts(), (QStringList{"记录：0", "数量：0", "金额：0"}));
        ListModel m;
        m.setQuery(&q);
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(m.columnCount(), 4);
    }

    // A rollback or checkpoint between two pages takes the statement away;
    // the next page continues where the last one ended.
    void cursorResumesAfterTheConnectionNeededIt() {
        TestDatabase t;
        seed(t.db(), 50);
        // The cursor reads 50 IDs in ascending order.
        QueryCursor c(t.db(), "SELECT ID FROM TList ORDER BY ID");
        QCOMPARE(c.fetch(20).count(), 20);
        {
            Transaction tx(t.db());
            t.db().exec("UPDATE TList SET Qty = 0");
        } // rolled back
        RowSet next = c.fetch(10);
        // After the rollback, reading resumes at the 21st row.
        QCOMPARE(next.integer(0, "ID"), 21);
        {
            // A write committed while the statement is open.
            Transaction tx(t.db());
            t.db().exec("UPDATE TList SET Qty = Qty + 1 WHERE ID = 45");
            tx.commit();
        }
        // 30 rows delivered so far, so the next one is ID 31.
        QCOMPARE(c.fetch(1).integer(0, "ID"), 31);
        t.db().checkpoint();
        RowSet rest = c.fetchAll();
        // 50 − 31 leaves 19 rows, starting at ID 32.
        QCOMPARE(rest.count(), 19);
        QCOMPARE(rest.integer(0, "ID"), 32);
        QVERIFY(c.atEnd());
        // Delivered counts every row handed out: 20 + 10 + 1 + 19 = 50.
        QCOMPARE(c.delivered(), 50);
    }

    void failureEndsFetchingWithoutThrowing() {
        TestDatabase t;
        seed(t.db(), 30);
        ListQuery q(t.db(), spec(10));
        q.run();
        ListModel m;
        m.setQuery(&q);
        // A sort's reading that fails ends with a last report (loaded = total).
        ListQuery sorted(t.db(), spec(10));
        sorted.run();
        ListModel n;
        n.setQuery(&sorted);
        QList<QPair<int, int>> told;
        n.setProgress([&](int loaded, int total) {
            told.append({loaded, total});
            return true;
        });
        // Dropping the table makes every later read fail.
        t.db().exec("DROP TABLE TList");
        // The failure is recorded in fetchError rather than thrown, further fetching ends, and the
        // 10 rows already loaded stay.
        m.fetchMore({});
        QVERIFY(!m.fetchError().isEmpty());
        QVERIFY(!m.canFetchMore({}));
        QCOMPARE(m.rowCount(), 10);
        // The sort's reading fails at once, so its one report has loaded and total both equal to
        // the 10 rows held.
        n.toggleSort(0);
        QVERIFY(!n.fetchError().isEmpty());
        QCOMPARE(told, (QList<QPair<int, int>>{{10, 10}}));
    }

    void exportReadsEveryRowInListOrder() {
        TestDatabase t;
        // 1205 rows with pages of 100, so the export must read well beyond one page.
        seed(t.db(), 1205);
        ListQuery q(t.db(), spec(100));
        q.run();
        // 没有 names no column, so that position of each row stays invalid.
        auto source = q.exportRows({"名称", "数量", "没有"});
        QVariantList row;
        int n = 0;
        QVariantList first, last;
        // Each call fills row with the next record and returns false when none are left.
        while (source(row)) {
            if (n == 0)
                first = row;
            last = row;
            ++n;
        }
        QCOMPARE(n, 1205);
        QCOMPARE(first.value(0).toString(), QString("物品1205"));
        QCOMPARE(last.value(1).toDouble(), 1.0);
        QVERIFY(!last.value(2).isValid());
    }

    void badStatementFailsRunAndLeavesNothing() {
        TestDatabase t;
        seed(t.db(), 3);
        ListSpec s = spec();
        s.from = "FROM NoSuchTable ";
        ListQuery q(t.db(), s);
        // run throws, and the query is left at its end with a count of 0.
        QVERIFY_THROWS_EXCEPTION(DatabaseError, q.run());
        QVERIFY(q.atEnd());
        QCOMPARE(q.count(), 0);
    }

    // A long result read piece by piece gives every row once, in order, and
    // the pieces are no longer than asked.
    void batchesCoverTheResultOnce() {
        TestDatabase t;
        seed(t.db(), 7);
        QStringList got;
        QList<int> sizes;
        // Pieces of at most 4 rows; Qty >= 2 keeps 6 of the 7 rows, so locally they arrive as 4
        // and then 2. Each string is the name followed by its quantity.
        t.db().forEachBatch("SELECT Name, Qty FROM TList WHERE Qty >= ? ORDER BY ID", {2},
                            [&](const RowSet& rows) {
                                sizes << rows.count();
                                for (int r = 0; r < rows.count(); ++r)
                                    got << QString::fromUtf8(rows.utf8(r, 0)) +
                                               QString::number(rows.real(r, 1));
                            },
                            4);
        QCOMPARE(got, (QStringList{"物品22", "物品33", "物品44", "物品55", "物品66", "物品77"}));
        // On a server the piece sizes are not checked, only the rows and their order.
        if (!TestDatabase::onServer())
            QCOMPARE(sizes, (QList<int>{4, 2}));
        QVERIFY_THROWS_EXCEPTION(
            DatabaseError, t.db().forEachBatch("SELECT Nope FROM TList", {}, [](const RowSet&) {}));
    }

    // A list worked out by the program is handed out like one read from the
    // engine: count and totals at once, pages as the grid asks, the rest for
    // a sort, and an export of every row.
    void computedListsPageLikeReadOnes() {
        // Five rows named 物品1 to 物品5 with quantities 1 to 5; rows() stops at the fifth row
        // whatever count is asked, and the quantity total is 15.
        class Five : public ComputedList {
        public:
            int count() const override { return 5; }
            RowSet rows(int first, int count) const override {
                QVector<QVector<QVariant>> out;
                for (int i = first; i < std::min(5, first + count); ++i)
                    out.append({QStringLiteral("物品%1").arg(i + 1), double(i + 1)});
                return RowSet({"名称", "数量"}, {}, out);
            }
            RowSet totals() const override { return RowSet({"数量"}, {}, {{15.0}}); }
        };
        TestDatabase t;
        ListSpec s = spec(2);
        QString whereSeen;
        // The list is computed from the where clause and parameters the query passes in; both are
        // kept here to check what reached it.
        s.compute = [&](Database&, const QString& where, const QVariantList& params) {
            whereSeen = where + params.value(0).toString();
            return std::make_shared<const Five>();
        };
        ListQuery q(t.db(), s);
        FilterGroup g = filters();
        g.edit("id", QStringList{"9"});
        q.run(g.condition());
        QVERIFY(q.hasRun());
        // The spec's own where comes first, the ticked filter is appended after AND, and its input
        // 9 is passed as the parameter.
        QVERIFY(whereSeen.startsWith("WHERE (theDel = 0) AND"));
        QVERIFY(whereSeen.endsWith("9"));
        QCOMPARE(q.count(), 5);
        QCOMPARE(q.statusTexts(), (QStringList{"记录：5", "数量：15"}));
        // With pages of 2: items 1 and 2, then 3 and 4, and the rest is item 5; fetchMore after
        // the end gives no rows.
        QCOMPARE(names(q.takeFirstPage()), (QStringList{"物品1", "物品2"}));
        QVERIFY(!q.atEnd());
        QCOMPARE(names(q.fetchMore()), (QStringList{"物品3", "物品4"}));
        QCOMPARE(names(q.fetchRest()), (QStringList{"物品5"}));
        QVERIFY(q.atEnd());
        QCOMPARE(q.fetchMore().count(), 0);

        // Columns are exported in the order asked, so quantity is at position 0 and name at
        // position 1.
        auto source = q.exportRows({"数量", "名称"});
        QStringList exported;
        QVariantList row;
        while (source(row))
            exported << row.value(1).toString() + "=" + row.value(0).toString();
        QCOMPARE(exported.size(), 5);
        QCOMPARE(exported.last(), QString("物品5=5"));
    }
};

// QTEST_MAIN creates the application and runs each private slot.
QTEST_MAIN(TestListEngine)
#include "tst_listengine.moc"
