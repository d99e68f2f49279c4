/*
 * Checks that SheetWriter produces a workbook whose first worksheet carries the expected cell
 * values, types, whitespace flags, styles, order and dimension. Each test writes through open, the
 * write calls and close into a file in one shared temporary folder. It then reads back
 * xl/worksheets/sheet1.xml from the archive and streams it with load into a Sheet keyed by cell
 * reference. Cells the writer refuses must make close fail and leave no file, and a 40000-row
 * sheet must read back intact.
 */
#include "SheetFixtures.h"

#include "platform/sheet/SheetWriter.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

using Style = SheetWriter::Style;

// One c element of the sheet together with the text of the t or v element inside it.
struct Cell {
    QString type;  // "inlineStr", or empty for a number or blank
    QString value; // <v> or <t> as XML gives it
    // True when the t or v element carries xml:space="preserve", which keeps leading and trailing
    // whitespace.
    bool preserved = false;
    // The s attribute as an index into the style sheet; a cell without one reads as 0, because
    // toInt on an empty value gives 0.
    int style = 0;
};

// The cells of sheet1.xml by reference, in the order of the file.
struct Sheet {
    // Keyed by references such as "B5"; a reference met twice keeps the later attributes.
    QHash<QString, Cell> cells;
    // References in the order the file lists them, duplicates included, so tests can check column
    // order and cell counts.
    QStringList order;
    // The ref attribute of the dimension element, for example "A2:AB5".
    QString dimension;
    // Set only when the entry had bytes and the XML reader finished without an error.
    bool wellFormed = false;
};

// Streams the XML once. ref remembers the reference of the latest c element, so the t or v element
// nested inside it is stored on that same cell.
Sheet load(const QString& path) {
    Sheet s;
    const QByteArray data = fixtures::zipEntry(path, "xl/worksheets/sheet1.xml");
    QXmlStreamReader xml(data);
    QString ref;
    while (!xml.atEnd()) {
        // Only start elements are examined; element text is pulled with readElementText below.
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto a = xml.attributes();
        if (xml.name() == u"dimension") {
            s.dimension = a.value("ref").toString();
        } else if (xml.name() == u"c") {
            ref = a.value("r").toString();
            s.order << ref;
            // operator[] inserts a default Cell the first time a reference is seen.
            Cell& c = s.cells[ref];
            c.type = a.value("t").toString();
            c.style = a.value("s").toInt();
        } else if (xml.name() == u"t" || xml.name() == u"v") {
            Cell& c = s.cells[ref];
            c.preserved = a.value("xml:space") == u"preserve";
            // readElementText consumes the element up to its end tag, so the loop continues after
            // it.
            c.value = xml.readElementText();
        }
    }
    // An empty entry counts as not well formed, whatever the reader reports for empty input.
    s.wellFormed = !data.isEmpty() && !xml.hasError();
    return s;
}

} // namespace

// dir_ lives as long as the test object, so every test writes its file under one temporary folder
// that is removed at the end.
class TestSheetWriter : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

private slots:
    // Each row gives a value, the exact string expected in the cell, and whether
    // xml:space="preserve" is expected. Control characters other than tab and line feed are stored
    // as _xHHHH_ escapes, so \x01 becomes _x0001_ and \r becomes _x000D_. Only leading or trailing
    // whitespace asks for preserve. A lone surrogate is replaced by U+FFFD. Numbers keep 16
    // significant digits, so 0.1 + 0.2 (0.30000000000000004) is stored as 0.3, and very large or
    // small values use E notation with a signed two-digit exponent.
    void textAndNumbers_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("preserved");
        struct Case {
            const char* name;
            QVariant value;
            const char* stored;
            bool preserved;
        };
        const Case cases[] = {
            {"markup", QStringLiteral("a&b<c>\"d\""), "a&b<c>\"d\"", false},
            {"control characters",
             QStringLiteral("a\x01"
                            "b\tc\nd\re"),
             "a_x0001_b\tc\nd_x000D_e", false},
            {"leading space", QStringLiteral(" 仓库"), " 仓库", true},
            {"trailing line feed", QStringLiteral("仓库\n"), "仓库\n", true},
            {"outside the basic plane", QStringLiteral("𠀀x"), "𠀀x", false},
            {"lone surrogate", QString(QChar(0xD800)) + u'x', "\uFFFDx", false},
            {"integer", 123456789012345.0, "123456789012345", false},
            {"negative fraction", -2.5, "-2.5", false},
            {"binary fraction noise", 0.1 + 0.2, "0.3", false},
            {"sixteen digits", 1.0 / 3, "0.3333333333333333", false},
            {"large", 1e20, "1E+20", false},
            {"small", 1.5e-7, "1.5E-07", false},
        };
        // The expected strings are UTF-8 literals, so they are decoded as UTF-8 to match the
        // Chinese and supplementary-plane characters.
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.value << QString::fromUtf8(c.stored) << c.preserved;
    }
    void textAndNumbers() {
        QFETCH(QVariant, value);
        QFETCH(QString, stored);
        QFETCH(bool, preserved);
        const QString path = dir_.filePath("value.xlsx");
        SheetWriter w;
        QVERIFY(w.open(path));
        // A QString value goes through writeText and every other value through writeNumber; the
        // expected cell type below is chosen the same way.
        if (value.typeId() == QMetaType::QString)
            w.writeText(0, 0, value.toString(), Style::Framed);
        else
            w.writeNumber(0, 0, value.toDouble(), Style::Framed);
        QVERIFY(w.close());
        const Sheet s = load(path);
        QVERIFY(s.wellFormed);
        const Cell c = s.cells.value("A1");
        QCOMPARE(c.value, stored);
        // Text is written as an inline string (t="inlineStr"); numbers have no t attribute at all.
        QCOMPARE(c.type,
                 value.typeId() == QMetaType::QString ? QStringLiteral("inlineStr") : QString());
        QCOMPARE(c.preserved, preserved);
        // Style::Framed is expected to end up as style index 4 in the written file.
        QCOMPARE(c.style, 4);
    }

    // Cells of a row may come in any order; the file lists them in column
    // order, the last value written to a cell winning.  Empty text and
    // unstyled blanks are no cells.
    void cellsOfARowInAnyOrder() {
        // Rows and columns are zero-based, so (1, 0) is A2, (1, 27) is AB2 (A to Z are 0 to 25, AA
        // is 26) and (4, 1) is B5.
        const QString path = dir_.filePath("order.xlsx");
        SheetWriter w;
        QVERIFY(w.open(path));
        w.writeText(1, 2, "c", Style::Framed);
        w.writeNumber(1, 0, 1, Style::FramedCentred);
        w.writeText(1, 27, "AB", Style::None);
        w.writeText(1, 2, "c2", Style::Framed);
        w.writeBlank(1, 1, Style::None);
        w.writeText(1, 3, QString(), Style::None);
        w.writeNumber(4, 1, 5, Style::Framed);
        QVERIFY(w.close());
        const Sheet s = load(path);
        QVERIFY(s.wellFormed);
        // A2 comes before C2 although it was written later. B2, a blank with Style::None, and D2,
        // empty text, are absent.
        QCOMPARE(s.order, (QStringList{"A2", "C2", "AB2", "B5"}));
        QCOMPARE(s.cells["C2"].value, QStringLiteral("c2"));
        // A cell written with Style::None has no s attribute.
        QCOMPARE(s.cells["AB2"].style, 0);
        // The dimension spans the smallest to the largest row and column of the cells actually
        // written.
        QCOMPARE(s.dimension, QStringLiteral("A2:AB5"));
    }

    // A cell above the rows already written, or outside the sheet, cannot be
    // written: the export fails and leaves no file.
    void refusedCellFailsTheFile_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        // Row 0 comes after row 1 has already been written, so it lies above the rows written so
        // far. MaxRows and MaxColumns are one past the last zero-based index allowed.
        QTest::newRow("row above") << 0 << 0;
        QTest::newRow("beyond the last row") << SheetWriter::MaxRows << 0;
        QTest::newRow("beyond the last column") << 2 << SheetWriter::MaxColumns;
    }
    void refusedCellFailsTheFile() {
        QFETCH(int, row);
        QFETCH(int, column);
        const QString path = dir_.filePath("refused.xlsx");
        SheetWriter w;
        QVERIFY(w.open(path));
        w.writeNumber(1, 0, 1, Style::None);
        // The write calls report nothing; a refused cell shows up only when close returns false,
        // sets errorText and removes the file.
        w.writeNumber(row, column, 2, Style::None);
        QVERIFY(!w.close());
        QVERIFY(!w.errorText().isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // A sheet far bigger than one compressed piece reads back whole, with
    // its check sums right (the reader verifies them).
    void bigSheetReadsBack() {
        const QString path = dir_.filePath("big.xlsx");
        const int rows = 40000;
        SheetWriter w;
        QVERIFY(w.open(path));
        w.setColumnWidth(1, 30);
        // The merged title on row 0 spans columns 0 to 2; the count below expects it to contribute
        // three cells, A1 to C1.
        w.merge(0, 0, 2, "标题", Style::Title);
        for (int r = 1; r <= rows; ++r) {
            w.writeNumber(r, 0, r, Style::FramedCentred);
            w.writeText(r, 1, QStringLiteral("物品%1").arg(r), Style::Framed);
            w.writeNumber(r, 2, r * 0.25, Style::Framed);
        }
        QVERIFY(w.close());
        const Sheet s = load(path);
        QVERIFY(s.wellFormed);
        // Three title cells plus three cells for each of the 40000 data rows.
        QCOMPARE(s.order.size(), 3 + rows * 3);
        QCOMPARE(s.dimension, QStringLiteral("A1:C%1").arg(rows + 1));
        QCOMPARE(s.cells["A1"].value, QStringLiteral("标题"));
        // Loop row r is written to sheet row r + 1, so r = 20000 lands in B20001.
        QCOMPARE(s.cells["B20001"].value, QStringLiteral("物品20000"));
        // The last row holds 40000 * 0.25 = 10000, which is stored without a fraction.
        QCOMPARE(s.cells[QStringLiteral("C%1").arg(rows + 1)].value, QStringLiteral("10000"));
        // The style sheet must name the font set by the writer.
        QVERIFY(fixtures::zipEntry(path, "xl/styles.xml").contains("宋体"));
    }
};

QTEST_MAIN(TestSheetWriter)
#include "tst_SheetWriter.moc"
