/*
 * Exercises EntryLines, the cell model behind a document's line table, with no widget at all. Each
 * test builds it for one EntryKind, places the cursor with setCurrent, and feeds characters
 * through accepts or type. It then calls release wherever derived cells must be refreshed. Row 0
 * holds the column titles and column 0 the line numbers, so data lives in rows 1 to 99 from column
 * 1 on. The table-driven tests list, per kind and column, which keys pass and where Enter moves,
 * so a change to the kind table or to navigate shows up here.
 */
#include "documents/EntryLines.h"

#include <QtTest>

// The line grid without a window: keys, Enter, amounts, emptying.
class TestEntryLines : public QObject {
    Q_OBJECT
private slots:
    // setUp is an ordinary test slot in QtTest, not a fixture hook. It checks the title row, the
    // line-number column and the grid width for jy, then checks what reset undoes.
    void setUp() {
        EntryLines lines(EntryKind::of("jy"));
        QCOMPARE(lines.cell(0, 1), QStringLiteral("物品编码"));
        QCOMPARE(lines.cell(0, 9), QStringLiteral("归还天数"));
        QCOMPARE(lines.cell(99, 0), QStringLiteral("99"));
        QCOMPARE(lines.columnCount(), 13);
        // Line 99 is the last one: there is no line 100.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines.cell(100, 1));
        lines.setCell(5, 12, "7");
        lines.setCurrent(5, 6);
        lines.reset();
        QCOMPARE(lines.cell(5, 12), QString());
        QCOMPARE(lines.row(), 1);
        QCOMPARE(lines.column(), 1);
    }

    // Each row gives the kind, the column the cursor sits in, and whether the line already has an
    // item. The expected value is the subset of the tried keys that accepts lets through, in their
    // original order.
    void keyFilter_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<QString>("keys");     // typed one by one
        QTest::addColumn<QString>("accepted"); // the ones that pass
        // One letter, one digit, a dot, Enter and backspace are enough to tell apart free text,
        // decimals, whole numbers and cells that only allow navigation.
        const QString all = QStringLiteral("a1.\r\b");
        // Code: anything, but once the line has an item only backspace and Enter,
        // except in the catalogue kinds.
        QTest::newRow("cg code with item") << "cg" << 1 << true << all << all;
        QTest::newRow("sq code with item") << "sq" << 1 << true << all << all;
        QTest::newRow("ly code free") << "ly" << 1 << false << all << all;
        QTest::newRow("ly code with item") << "ly" << 1 << true << all << "\r\b";
        QTest::newRow("th code with item") << "th" << 1 << true << all << "\r\b";
        // Name, specification, unit typed only in purchase-in.
        QTest::newRow("cg name") << "cg" << 2 << true << all << all;
        QTest::newRow("sq name") << "sq" << 2 << true << all << "";
        QTest::newRow("bs unit") << "bs" << 4 << true << all << "";
        // Price typed in purchase-in and return to supplier only.
        QTest::newRow("cg price") << "cg" << 5 << true << all << "1.\r\b";
        QTest::newRow("th price") << "th" << 5 << true << all << "1.\r\b";
        QTest::newRow("ly price") << "ly" << 5 << true << all << "";
        QTest::newRow("db count") << "db" << 6 << true << all << "1.\r\b";
        // The amount is derived from other cells, so only Enter and backspace pass here.
        QTest::newRow("gh amount") << "gh" << 7 << true << all << "\r\b";
        QTest::newRow("by remark") << "by" << 8 << true << all << all;
        // Days are whole numbers, so the dot is dropped as well as the letter.
        QTest::newRow("jy days") << "jy" << 9 << true << all << "1\r\b";
        // Hidden columns and the line number take nothing.
        QTest::newRow("ly stock") << "ly" << 10 << true << all << "";
        // Column 0 refuses even Enter and backspace.
        QTest::newRow("cg number") << "cg" << 0 << true << all << "";
    }
    void keyFilter() {
        QFETCH(QString, kind);
        QFETCH(int, column);
        QFETCH(bool, withItem);
        QFETCH(QString, keys);
        QFETCH(QString, accepted);
        EntryLines lines(EntryKind::of(kind));
        if (withItem)
            lines.setCell(3, lines.kind().itemColumn, "12");
        lines.setCurrent(3, column);
        QString passed;
        // Keys are only offered to accepts, one at a time, and the approved ones are collected;
        // nothing is typed into the cell.
        for (const QChar ch : keys)
            if (lines.accepts(ch))
                passed += ch;
        QCOMPARE(passed, accepted);
    }

    // Each row starts from a line whose code cell holds the given code, optionally with an item.
    // It checks where navigate leaves the cursor when Enter is pressed in the given column.
    void enterNavigation_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("withItem");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        // Purchase-in and return to supplier: code -> price -> count -> next line,
        // each move needing a code.
        QTest::newRow("cg code") << "cg"
                                 << "X1" << false << 1 << 4 << 4 << 5;
        QTest::newRow("cg price") << "cg"
                                  << "X1" << false << 5 << 4 << 4 << 6;
        QTest::newRow("th count") << "th"
                                  << "X1" << true << 6 << 4 << 5 << 1;
        // Without a code the cursor stays on the code cell of the same line.
        QTest::newRow("cg no code") << "cg"
                                    << "" << false << 1 << 4 << 4 << 1;
        // The others: code -> count -> next line, each move needing an item.
        QTest::newRow("ly code") << "ly"
                                 << "X1" << true << 1 << 4 << 4 << 6;
        QTest::newRow("ly count") << "ly"
                                  << "X1" << true << 6 << 4 << 5 << 1;
        QTest::newRow("ly code without item") << "ly"
                                              << "X1" << false << 1 << 4 << 4 << 1;
        QTest::newRow("sq count") << "sq"
                                  << "X1" << true << 6 << 4 << 5 << 1;
        // Column 8 is not on the Enter path, so Enter leaves the cursor where it was.
        QTest::newRow("bs remark") << "bs"
                                   << "X1" << true << 8 << 4 << 4 << 8;
        QTest::newRow("ly last line") << "ly"
                                      << "X1" << true << 6 << 99 << 99 << 6;
    }
    void enterNavigation() {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        QFETCH(bool, withItem);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        EntryLines lines(EntryKind::of(kind));
        // The code is always written into column 1 of the tested row, even when it is empty, so
        // the no-code rows start from an empty code cell.
        lines.setCell(row, 1, code);
        if (withItem)
            lines.setCell(row, lines.kind().itemColumn, "12");
        lines.setCurrent(row, column);
        // navigate is given the column explicitly rather than reading it from the cursor.
        lines.navigate(column);
        QCOMPARE(lines.row(), toRow);
        QCOMPARE(lines.column(), toColumn);
    }

    // In cg, column 5 is price, 6 is count and 7 is amount. Calling release is what recomputes the
    // amount as price times count.
    void amountFollowsEveryKey() {
        EntryLines lines(EntryKind::of("cg"));
        lines.setCell(2, 1, "X1");
        lines.setCurrent(2, 5);
        QStringList amounts;
        // Each key of "12.5" goes into the price cell, and the amount is read back after each
        // release.
        for (const QChar ch : QStringLiteral("12.5")) {
            lines.type(ch);
            lines.release();
            amounts << lines.cell(2, 7);
        }
        // The empty count became "0" on the first key.
        QCOMPARE(amounts, QStringList({"0", "0", "0", "0"}));
        // From the count cell, backspace removes the "0" and the 3 makes the count 3, so 12.5 × 3
        // gives "37.5".
        lines.setCurrent(2, 6);
        lines.type('\b'); // "0" -> ""
        lines.type('3');
        lines.release();
        QCOMPARE(lines.cell(2, 7), QStringLiteral("37.5"));
        // 0.1 × 3 reads "0.3", so the amount is not written with the binary rounding tail of the
        // raw double product.
        lines.setCell(2, 5, "0.1");
        lines.release();
        QCOMPARE(lines.cell(2, 7), QStringLiteral("0.3"));
        // An invalid price counts as 0.
        lines.setCell(2, 5, "1.2.3");
        lines.release();
        QCOMPARE(lines.cell(2, 7), QStringLiteral("0"));
    }

    // After release on a line with a code, the count always becomes "0". The price becomes "0"
    // only in cg and stays empty in ly, and the days cell becomes "0" only in jy.
    void emptyCellsOnRelease_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("days");
        QTest::newRow("purchase-in prices") << "cg"
                                            << "0"
                                            << "";
        QTest::newRow("requisition keeps price") << "ly"
                                                 << ""
                                                 << "";
        QTest::newRow("borrow days") << "jy"
                                     << ""
                                     << "0";
    }
    void emptyCellsOnRelease() {
        QFETCH(QString, kind);
        QFETCH(QString, price);
        QFETCH(QString, days);
        EntryLines lines(EntryKind::of(kind));
        lines.setCell(1, 1, "X1");
        lines.release();
        QCOMPARE(lines.cell(1, 6), QStringLiteral("0"));
        QCOMPARE(lines.cell(1, 5), price);
        // Only kinds with a days column (daysColumn greater than 0) have column 9 checked.
        if (lines.kind().daysColumn > 0)
            QCOMPARE(lines.cell(1, 9), days);
    }

    // The first key in a freshly entered cell replaces its text, and later keys append. For
    // example, "12" then 3, dot, 5, backspace, 7 leaves "3.7".
    void typingReplacesThenAppends() {
        EntryLines lines(EntryKind::of("cg"));
        lines.setCell(1, 5, "12");
        lines.setCurrent(1, 5);
        for (const QChar ch : QStringLiteral("3.5\b7"))
            lines.type(ch);
        QCOMPARE(lines.cell(1, 5), QStringLiteral("3.7"));
        // Coming back to the cell: the first key replaces again.
        lines.setCurrent(1, 6);
        lines.setCurrent(1, 5);
        lines.type('9');
        QCOMPARE(lines.cell(1, 5), QStringLiteral("9"));
    }

    void emptyCodeEmptiesTheLine() {
        EntryLines lines(EntryKind::of("gh"));
        for (int c = 1; c < lines.columnCount(); ++c)
            lines.setCell(7, c, QStringLiteral("v%1").arg(c));
        lines.setCurrent(7, 1);
        lines.type('\b');
        lines.release();
        for (int c = 1; c < lines.columnCount(); ++c)
            QCOMPARE(lines.cell(7, c), QString());
        QCOMPARE(lines.cell(7, 0), QStringLiteral("7"));
    }

    void addOneRecomputes() {
        EntryLines lines(EntryKind::of("ly"));
        lines.fill(3, {{5, "2.5"}, {6, "1.5"}});
        lines.addOne(3);
        QCOMPARE(lines.cell(3, 6), QStringLiteral("2.5"));
        QCOMPARE(lines.cell(3, 7), QStringLiteral("6.25"));
    }
};

// Runs without a GUI application, since no widget is created.
QTEST_GUILESS_MAIN(TestEntryLines)
#include "tst_entrylines.moc"
