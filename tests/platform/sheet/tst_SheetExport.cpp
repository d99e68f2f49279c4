/*
 * Round-trips SheetExport output through its own XML. Each test writes a workbook into a temporary
 * folder, and load() unzips styles.xml and sheet1.xml, resolving every cell's font, border and
 * alignment so the checks see what a spreadsheet application would show. The tests cover the
 * framed list layout, empty lists, the plain layout read back through SheetReader, which values
 * become numbers, and SheetLauncher's naming, opening and error prompts. initTestCase points
 * PrivateFiles at the temporary folder and replaces the desktop opener with a recorder. init gives
 * each test a fresh ScriptedPrompt and clears what was opened, so every test starts from the same
 * state.
 */
#include "SheetFixtures.h"

#include "ScriptedPrompt.h"
#include "platform/Desktop.h"
#include "platform/PrivateFiles.h"
#include "platform/sheet/SheetExport.h"
#include "platform/sheet/SheetLauncher.h"
#include "platform/sheet/SheetReader.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// The cells and page set-up of sheet1.xml, with each cell's style resolved
// through styles.xml.
struct Cell {
    // The sheet's t attribute; load() stores "n" when the cell has none, and the tests treat that
    // as a number.
    QString type; // "n" for numbers, "inlineStr", "s", ...
    QString value;
    QString font;
    double size = 0;
    bool bold = false;
    bool bordered = false;
    QString horizontal;
    QString vertical;
};

struct Workbook {
    // A cell with no <v> or <t> text still gets an entry here, with an empty value.
    QHash<QString, Cell> cells; // by reference, "A1"
    QStringList merges;
    // Every column from a <col> element's min to its max gets that element's width, so unlisted
    // columns are absent rather than zero.
    QHash<int, double> widths; // by 1-based column
    QString orientation;
    QString footer;
    // The r attribute of the last <row> element read, not a count of rows.
    int lastRow = 0;
};

// One cellXfs entry: indexes into the font and border lists, with the alignment copied in.
struct Style {
    int font = 0;
    int border = 0;
    QString horizontal, vertical;
};
struct Font {
    QString name;
    double size = 0;
    bool bold = false;
};

// Parses styles.xml first because sheet cells refer to styles by index. Fonts, borders and cellXfs
// are lists in file order, so a cell's s attribute picks an xf, and that xf's fontId and borderId
// pick the rest. Indexes out of range fall back to default entries through QList::value, which
// gives an empty font and no border.
Workbook load(const QString& path) {
    Workbook wb;
    QList<Font> fonts;
    QList<bool> borders;
    QList<Style> xfs;
    {
        QXmlStreamReader xml(fixtures::zipEntry(path, "xl/styles.xml"));
        // Holds the last of the four section elements started and never resets, so children go to
        // whichever section opened most recently. cellStyleXfs is tracked only so that its xf
        // elements are not counted as cellXfs.
        QString section;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // Within borders, any side element with style="thin" marks the current border as
            // framed, whichever side it is.
            const auto a = xml.attributes();
            const auto name = xml.name();
            if (name == u"fonts" || name == u"borders" || name == u"cellXfs" ||
                name == u"cellStyleXfs")
                section = name.toString();
            else if (name == u"font" && section == "fonts")
                fonts << Font();
            else if (name == u"b" && section == "fonts")
                fonts.last().bold = true;
            else if (name == u"sz" && section == "fonts")
                fonts.last().size = a.value("val").toDouble();
            else if (name == u"name" && section == "fonts")
                fonts.last().name = a.value("val").toString();
            else if (name == u"border" && section == "borders")
                borders << false;
            else if (section == "borders" && a.value("style") == u"thin")
                borders.last() = true;
            else if (name == u"xf" && section == "cellXfs")
                xfs << Style{a.value("fontId").toInt(), a.value("borderId").toInt(), {}, {}};
            else if (name == u"alignment" && section == "cellXfs") {
                // The alignment belongs to the xf just appended; an xf without an alignment keeps
                // empty strings.
                xfs.last().horizontal = a.value("horizontal").toString();
                xfs.last().vertical = a.value("vertical").toString();
            }
        }
    }
    QXmlStreamReader xml(fixtures::zipEntry(path, "xl/worksheets/sheet1.xml"));
    QString ref;
    // True between the start and end of a <v> or an inline <t>. Text can arrive as several
    // Characters tokens, hence the += below.
    bool inValue = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        const auto a = xml.attributes();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            if (name == u"row") {
                wb.lastRow = a.value("r").toInt();
            } else if (name == u"c") {
                // Kept after the <c> start so that the later <v> or <t> text lands in this cell.
                ref = a.value("r").toString();
                Cell c;
                c.type = a.hasAttribute("t") ? a.value("t").toString() : "n";
                // A missing s attribute reads as 0, so unstyled cells take xf 0.
                const Style& s = xfs.value(a.value("s").toInt());
                const Font& f = fonts.value(s.font);
                c.font = f.name;
                c.size = f.size;
                c.bold = f.bold;
                c.bordered = borders.value(s.border);
                c.horizontal = s.horizontal;
                c.vertical = s.vertical;
                wb.cells.insert(ref, c);
            } else if (name == u"v" || name == u"t") {
                inValue = true;
            } else if (name == u"mergeCell") {
                wb.merges << a.value("ref").toString();
            } else if (name == u"col") {
                for (int c = a.value("min").toInt(); c <= a.value("max").toInt(); ++c)
                    wb.widths.insert(c, a.value("width").toDouble());
            } else if (name == u"pageSetup") {
                wb.orientation = a.value("orientation").toString();
            } else if (name == u"oddFooter") {
                // readElementText consumes through the end tag, so the footer's codes come back as
                // raw text and the EndElement branch never sees that tag.
                wb.footer = xml.readElementText();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Any end tag closes the value, so text that follows </v> is not appended.
            inValue = false;
        } else if (token == QXmlStreamReader::Characters && inValue) {
            // Appends into the cell made by the latest <c>. Inline strings sit in <is><t>, which
            // the "t" test above also catches.
            wb.cells[ref].value += xml.text();
        }
    }
    return wb;
}

// Handles single letters only: column 0 is A, so ref(7, 1) is "H1". A column past 25 would not
// give a valid reference.
QString ref(int column, int row) {
    return QChar(u'A' + column) + QString::number(row);
}

// Seven layout columns; the third member marks a text column. The export adds a leading numbering
// column, so these columns land in B to H. The last column has width 0, and the web address holds
// an & that the footer must escape.
SheetLayout lineList() {
    SheetLayout l;
    l.unitName = "岚穗示范单位";
    l.title = "借用物品一览表";
    l.columns = {{"编号", 8, true}, {"借用日期", 8, true},        {"物品编码", 10, true},
                 {"物品名称", 20},  {"借用数量", 8, false, true}, {"金额", 8, false, true},
                 {"备注", 0}};
    l.totalRow = true;
    l.landscape = true;
    l.webAddress = "www.lansui.example/?a=1&b=2";
    return l;
}

} // namespace

class TestSheetExport : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QStringList opened_;
    bool openerWorks_ = true;
    ScriptedPrompt* prompt_ = nullptr;

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        PrivateFiles::setFolder(dir_.filePath("private"));
        // Every file the launcher opens is recorded instead of launched. The return value lets a
        // test act as if no application handles the file.
        Desktop::setOpener([this](const QUrl& url) {
            opened_ << url.toLocalFile();
            return openerWorks_;
        });
    }
    // Runs before each test: a fresh scripted prompt, so counts of shown messages start at zero,
    // and an opener reset to succeed.
    void init() {
        prompt_ = ScriptedPrompt::install();
        opened_.clear();
        openerWorks_ = true;
    }

    // The common layout: title, header, numbered rows, total row, framing,
    // widths, landscape and footer, cell by cell from the package's XML.
    void framedListRoundTrip() {
        const QString path = dir_.filePath("list.xlsx");
        // The second row passes real numbers and a null while the others pass strings, so both
        // routes to a numeric cell are covered. "'0007" exercises the quote mark that forces text.
        const QList<QVariantList> rows = {
            {"2401050001", "2024-01-05", "0012", "铅笔", "3", "4.5", "备注&<>"},
            {"2401050002", "2024-01-06", "A-01", "订书机", 2, 30.25, QVariant()},
            {"2401050003", "2024-01-07", "'0007", "长尾夹", "0.1", "0.2", "0012"},
        };
        SheetLayout layout = lineList();
        // A summed column holding no number: its sum stays empty.
        layout.columns[6].sum = true;
        QVERIFY(SheetExport::write(path, layout, rows));
        const Workbook wb = load(path);

        // The title spans the eight written columns: seven layout columns plus the numbering
        // column.
        QCOMPARE(wb.merges, QStringList{"A1:H1"});
        const Cell title = wb.cells["A1"];
        QCOMPARE(title.value, "岚穗示范单位借用物品一览表");
        QCOMPARE(title.font, "宋体");
        QCOMPARE(title.size, 16.0);
        QVERIFY(title.bold);
        QCOMPARE(title.horizontal, "center");
        QCOMPARE(title.vertical, "center");
        QVERIFY(!title.bordered);

        const QStringList headers = {"序号",     "编号",     "借用日期", "物品编码",
                                     "物品名称", "借用数量", "金额",     "备注"};
        for (int c = 0; c < headers.size(); ++c) {
            const Cell h = wb.cells[ref(c, 2)];
            QCOMPARE(h.value, headers[c]);
            QVERIFY(h.bold);
            QCOMPARE(h.horizontal, "center");
            QCOMPARE(h.vertical, "center");
        }

        // Row 3 on: 序号 as a centred number, text columns as text, numbers as numbers.
        const QList<QStringList> expected = {
            {"1", "2401050001", "2024-01-05", "0012", "铅笔", "3", "4.5", "备注&<>"},
            {"2", "2401050002", "2024-01-06", "A-01", "订书机", "2", "30.25", ""},
            {"3", "2401050003", "2024-01-07", "0007", "长尾夹", "0.1", "0.2", "0012"},
            {"合计", "", "", "", "", "5.1", "34.95", ""},
        };
        // Totals: quantity 3 + 2 + 0.1 = 5.1 and amount 4.5 + 30.25 + 0.2 = 34.95. The remark
        // column is summed but holds only text ("0012" keeps its zeros), so its total stays empty.
        const QString numeric = "n";
        for (int r = 0; r < expected.size(); ++r) {
            for (int c = 0; c < headers.size(); ++c) {
                const Cell cell = wb.cells[ref(c, r + 3)];
                QCOMPARE(cell.value, expected[r][c]);
                // Numbering is numeric only on data rows; the total row's label is text. Sheet
                // columns 5 and 6, the quantity and the amount, are the only other numbers.
                const bool number = (c == 0 && r < 3) || c == 5 || c == 6;
                // An empty cell has no text to type, so only its value is checked.
                if (!cell.value.isEmpty())
                    QCOMPARE(cell.type == numeric, number);
            }
            QCOMPARE(wb.cells[ref(0, r + 3)].horizontal, "center");
        }
        // Title, header, three data rows and the total row: 1 + 1 + 3 + 1 = 6.
        QCOMPARE(wb.lastRow, 6);

        // Borders and the 9-point font over A2:H6, and nowhere else.
        for (auto it = wb.cells.begin(); it != wb.cells.end(); ++it) {
            // A key is in row 1 only when it is two characters ending in '1', since no row here
            // reaches 11.
            const bool framed = !it.key().endsWith(u'1') || it.key().size() > 2;
            QCOMPARE(it->bordered, framed);
            if (framed)
                QCOMPARE(it->size, 9.0);
        }
        // All 48 cells of eight columns by six rows are written, including B1 to H1 under the
        // merged title.
        QCOMPARE(wb.cells.size(), 8 * 6);

        const QList<double> widths = {4, 8, 8, 10, 20, 8, 8};
        for (int c = 0; c < widths.size(); ++c) {
            // Each width is accepted in [w, w + 1), since the writer may pad it. The numbering
            // column is expected at 4.
            QVERIFY2(wb.widths.value(c + 1) >= widths[c] && wb.widths.value(c + 1) < widths[c] + 1,
                     qPrintable(ref(c, 0)));
        }
        // The last layout column has width 0, so column 8 gets no <col> entry.
        QVERIFY(!wb.widths.contains(8));
        QCOMPARE(wb.orientation, "landscape");
        // &C centres the footer, and &N and &P are the page count and the page number. The & in
        // the address is doubled so that it is not read as a code.
        QCOMPARE(wb.footer, "&C岚穗物品管理软件 www.lansui.example/?a=1&&b=2 共&N页，第&P页");
    }

    // Title, header and (when asked) the total row with empty sums, framed
    // down to the last written row.
    void emptyList_data() {
        QTest::addColumn<bool>("total");
        QTest::newRow("with total row") << true;
        QTest::newRow("without total row") << false;
    }
    void emptyList() {
        QFETCH(bool, total);
        SheetLayout layout = lineList();
        layout.totalRow = total;
        layout.landscape = false;
        layout.webAddress.clear();
        const QString path = dir_.filePath("empty.xlsx");
        // Writing no rows still succeeds and produces the title and the header.
        QVERIFY(SheetExport::write(path, layout, {}));
        const Workbook wb = load(path);
        QCOMPARE(wb.merges, QStringList{"A1:H1"});
        QCOMPARE(wb.cells["A2"].value, "序号");
        // The header sits in row 2 and the optional total row in row 3.
        QCOMPARE(wb.lastRow, total ? 3 : 2);
        QCOMPARE(wb.cells.size(), total ? 8 * 3 : 8 * 2);
        if (total) {
            QCOMPARE(wb.cells["A3"].value, "合计");
            for (int c = 0; c < 8; ++c)
                QVERIFY(wb.cells[ref(c, 3)].bordered);
            // Sums over no rows stay empty rather than showing 0.
            QCOMPARE(wb.cells["F3"].value, QString());
        }
        // Portrait writes no orientation attribute, and an empty webAddress drops the address and
        // its space from the footer.
        QCOMPARE(wb.orientation, QString());
        QCOMPARE(wb.footer, "&C岚穗物品管理软件 共&N页，第&P页");
    }

    // The plain form (ledger, drill-downs): headers in row 1, no title, no
    // framing, no page set-up.  Enough rows that reading back crosses many
    // chunks of the unzipped sheet.
    void plainListReadsBack() {
        SheetLayout layout;
        layout.title = "物品信息";
        layout.plain = true;
        layout.columns = {{"物品编码", 10, true}, {"物品名称", 20}, {"单价", 8}};
        const int count = 5000;
        QList<QVariantList> rows;
        for (int i = 0; i < count; ++i)
            rows << QVariantList{QString("%1").arg(i, 6, 10, QChar('0')),
                                 QString("物品 %1 号").arg(i), QString::number(i * 0.25)};
        const QString path = dir_.filePath("plain.xlsx");
        QVERIFY(SheetExport::write(path, layout, rows));

        const Workbook wb = load(path);
        QVERIFY(wb.merges.isEmpty());
        // The plain layout puts the headers in row 1, without bold or borders; the numbering
        // header still comes first.
        QCOMPARE(wb.cells["A1"].value, "序号");
        QVERIFY(!wb.cells["A1"].bordered && !wb.cells["A1"].bold);
        QCOMPARE(wb.cells["B2"].value, "000000");
        QCOMPARE(wb.orientation, QString());
        QCOMPARE(wb.footer, QString());

        SheetReader reader;
        QVERIFY2(reader.open(path), qPrintable(reader.errorText()));
        QCOMPARE(reader.headers(), (QStringList{"序号", "物品编码", "物品名称", "单价"}));
        SheetRow row;
        int n = 0;
        while (reader.next(row)) {
            QCOMPARE(row.line(), n + 2);
            QCOMPARE(row.value("序号"), QString::number(n + 1));
            QCOMPARE(row.value("物品编码"), rows[n][0].toString());
            QCOMPARE(row.value("物品名称"), rows[n][1].toString());
            QCOMPARE(row.value("单价"), rows[n][2].toString());
            ++n;
        }
        // The end of the data sets no error, so next() returning false means done, not failed.
        QCOMPARE(reader.errorText(), QString());
        QCOMPARE(n, count);
    }

    // What becomes a number and what stays text.
    void values_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("textColumn");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        struct Case {
            const char* name;
            QVariant value;
            bool textColumn;
            const char* type; // "n" number, "inlineStr" text, "" no value
            const char* text;
        };
        // "15 digits" still fits a double exactly and becomes a number. The 18-digit identity
        // number does not fit and stays text, as do values whose text would change on a round
        // trip: leading zeros, separators, exponents, spaces and dates. A quote mark forces text
        // and is stripped. Empty and null have type "", which skips the type check.
        const Case cases[] = {
            {"decimal", "1.50", false, "n", "1.5"},
            {"negative", "-3", false, "n", "-3"},
            {"double", 2.5, false, "n", "2.5"},
            {"int", 7, false, "n", "7"},
            {"15 digits", "123456789012345", false, "n", "123456789012345"},
            {"leading zeros", "0012", false, "inlineStr", "0012"},
            {"quote mark", "'0012", false, "inlineStr", "0012"},
            {"text column", "3", true, "inlineStr", "3"},
            {"text column double", 1.5, true, "inlineStr", "1.5"},
            {"identity card", "110101199001011234", false, "inlineStr", "110101199001011234"},
            {"separators", "1,234.50", false, "inlineStr", "1,234.50"},
            {"exponent", "1e3", false, "inlineStr", "1e3"},
            {"spaces", " 12", false, "inlineStr", " 12"},
            {"date", QDate(2024, 1, 5), false, "inlineStr", "2024-01-05"},
            {"empty text", "", false, "", ""},
            {"null", QVariant(), false, "", ""},
        };
        for (const Case& c : cases)
            QTest::newRow(c.name) << c.value << c.textColumn << QString(c.type) << QString(c.text);
    }
    // The one rule every export follows: columns that name something or
    // give a date stay text, figures and names do not.
    void codeLikeHeaders_data() {
        QTest::addColumn<QString>("header");
        QTest::addColumn<bool>("text");
        // Identifiers, contact numbers, and date, month or year columns count as text.
        for (const char* h : {"编号", "物品编码", "工号", "联系方式", "电话号码", "身份证号",
                              "采购日期", "操作日期", "操作月份", "操作年份"})
            QTest::newRow(h) << QString::fromUtf8(h) << true;
        // Quantities, prices, counts, names and remarks do not.
        for (const char* h : {"数量", "单价", "金额", "申请单数", "物品名称", "规格型号", "备注",
                              "归还天数", "库存数量"})
            QTest::newRow(h) << QString::fromUtf8(h) << false;
    }
    // Each header is checked twice: through SheetColumn::codeLike directly, and through what the
    // export writes for it.
    void codeLikeHeaders() {
        QFETCH(QString, header);
        QFETCH(bool, text);
        QCOMPARE(SheetColumn::codeLike(header), text);
        // A phone number under such a header keeps every digit.
        SheetLayout layout;
        layout.columns = {{header}};
        const QString path = dir_.filePath("code.xlsx");
        // Under a figure header, 13800138000 would become a number. The cell is B3 because column
        // A holds the numbering and rows 1 and 2 hold the title and the header.
        QVERIFY(SheetExport::write(path, layout, {{QVariant(13800138000.0)}}));
        QCOMPARE(load(path).cells.value("B3").type, text ? "inlineStr" : "n");
    }

    // QTest pairs this slot with values_data by name, so codeLikeHeaders sitting between the two
    // changes nothing.
    void values() {
        QFETCH(QVariant, value);
        QFETCH(bool, textColumn);
        QFETCH(QString, type);
        QFETCH(QString, text);
        SheetLayout layout;
        layout.columns = {{"值", 10, textColumn}};
        const QString path = dir_.filePath("value.xlsx");
        QVERIFY(SheetExport::write(path, layout, {{value}}));
        const Cell cell = load(path).cells.value("B3");
        QCOMPARE(cell.value, text);
        if (!type.isEmpty())
            QCOMPARE(cell.type, type);
        // Every data cell is framed, whatever its type.
        QVERIFY(cell.bordered);
    }

    // Written to a new file named by the title and handed to the desktop; a
    // second export does not overwrite the first, which may still be open.
    void launcherOpensFile() {
        SheetLayout layout = lineList();
        // The title holds / and :, which cannot appear in file names.
        layout.title = "借用/归还:表";
        const QList<QVariantList> rows = {{"2401050001", "2024-01-05", "0012", "铅笔", 1, 2}};
        // With no path given, the launcher picks a name in the private folder.
        const QString first = SheetLauncher::exportAndOpen(nullptr, layout, rows);
        const QString second = SheetLauncher::exportAndOpen(nullptr, layout, rows);
        QCOMPARE(opened_, (QStringList{first, second}));
        QVERIFY(first != second);
        // The unit name plus the title, with / and : each turned into _.
        QCOMPARE(QFileInfo(first).fileName(), "岚穗示范单位借用_归还_表.xlsx");
        QCOMPARE(QFileInfo(first).absolutePath(), dir_.filePath("private"));
        // The mask keeps Qt's user, group and other bits and drops the owner bits, so only the
        // user may read and write the file.
        QCOMPARE(QFileInfo(first).permissions() & 0x0777,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);
        QVERIFY(QFileInfo(first).size() > 0 && QFileInfo(second).size() > 0);
        // A successful open shows no message.
        QVERIFY(prompt_->shown.isEmpty());

        // Nothing to open it with: the user learns where the file is.
        openerWorks_ = false;
        const QString chosen = dir_.filePath("chosen.xlsx");
        // With a path given, the file is still written and its path returned even though opening
        // failed.
        QCOMPARE(SheetLauncher::exportAndOpen(nullptr, layout, rows, chosen), chosen);
        QVERIFY(QFile::exists(chosen));
        QCOMPARE(prompt_->shown.size(), 1);
        QVERIFY(prompt_->lastText().contains(QDir::toNativeSeparators(chosen)));
        QFile::remove(first);
        QFile::remove(second);
    }

    void launcherCannotWrite() {
        // The parent folder does not exist, so writing must fail.
        const QString path = dir_.filePath("no-such-folder/list.xlsx");
        QVERIFY(SheetLauncher::exportAndOpen(nullptr, lineList(), QList<QVariantList>{{"1"}}, path)
                    .isEmpty());
        // The real reason, not a guess about the spreadsheet application.
        QCOMPARE(prompt_->shown.size(), 1);
        // The message must name the path in native form and include the system's text for ENOENT.
        QVERIFY2(prompt_->lastText().contains(QDir::toNativeSeparators(path)) &&
                     prompt_->lastText().contains(qt_error_string(ENOENT)),
                 qPrintable(prompt_->lastText()));
        QCOMPARE(prompt_->shown.first().icon, PromptHandler::Icon::Critical);
        QVERIFY(opened_.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // The private folder replaced by a link: nothing is written through it.
    void launcherRefusesLinkedFolder() {
        const QString elsewhere = dir_.filePath("elsewhere");
        QVERIFY(QDir().mkpath(elsewhere));
        // A symbolic link named linked, pointing at elsewhere.
        QVERIFY(QFile::link(elsewhere, dir_.filePath("linked")));
        PrivateFiles::setFolder(dir_.filePath("linked"));
        const QString file =
            SheetLauncher::exportAndOpen(nullptr, lineList(), QList<QVariantList>{{"1"}});
        // Restored before any check, so a failing comparison cannot leave later tests writing
        // through the link.
        PrivateFiles::setFolder(dir_.filePath("private"));
        QCOMPARE(file, QString());
        QCOMPARE(prompt_->shown.size(), 1);
        QVERIFY2(prompt_->lastText().contains("链接"), qPrintable(prompt_->lastText()));
        QVERIFY(opened_.isEmpty());
        // Nothing landed in the link's target.
        QCOMPARE(QDir(elsewhere).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestSheetExport)
#include "tst_SheetExport.moc"
