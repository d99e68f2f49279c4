/*
 * Tests SheetImport, which writes rows read by SheetReader from .xlsx or .xls files into the
 * database as items, persons or suppliers, and tests the TfrmIn_A window built on it. Sheets are
 * made with fixtures::writeXlsx or writeXls. When the reader must meet input that no writer would
 * produce, the sheet XML is zipped by hand with writeRawXlsx instead. read() maps a file to the
 * headers of the Items ImportKind. ImportResult reports imported, existing and booked counts, plus
 * refusals with their sheet line and reason. After booking stock, the tests check the ledger with
 * StockLedgerCheck and confirm that cancelled or failing runs leave no rows behind.
 */
#include "ScriptedPrompt.h"
#include "SheetFiles.h"
#include "TestDatabase.h"
#include "catalogue/SheetImport.h"
#include "catalogue/TfrmIn_A.h"
#include "catalogue/TfrmIn_P.h"
#include "data/Database.h"
#include "data/GbkText.h"
#include "data/StockLedgerCheck.h"
#include "platform/sheet/SheetReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

namespace {
// An invalid QVariant, written as an empty cell.
const QVariant none;

// Headers in another order than the window's hint, with a column of its own.
fixtures::Rows itemSheet() {
    return {
        {"物品名称", "库存数量", "多余列", "物品编码", "单价", "物品分类", "单位", "规格型号",
         "备注"},
        {"订书机", 3, "x", "A-01", 12.5, "文具", "个", "大号", "办公用"},
        {"长尾夹)?", "10", none, none, "0.35", "新分类", "盒", none, none}, // numbers as text
        {"回形针", 5, none, "OLD-1", 1, "文具", "盒", none, none},          // in the database
        {none, 1, none, "B-02", 1, none, none, none, none},                 // no name
        {"档案盒", 2, none, "B-03", "十元", none, none, none, none},        // price no number
        {"订书机（二）", 4, none, "A-01", 20, none, none, none, none},      // code again
        {"打印纸", "", none, none, "", "新分类", "包", "A4", none},         // empty count and price
    };
}

// readAll returns an empty optional and fills error on failure. qFatal stops the run, since no
// test can go on without the rows.
QList<SheetRow> read(const QString& path) {
    QString error;
    const auto rows = SheetReader::readAll(path, ImportKind::of(ImportKind::Items).headers, &error);
    if (!rows)
        qFatal("cannot read %s: %s", qPrintable(path), qPrintable(error));
    return *rows;
}

int count(Database& db, const QString& sql, const Params& p = {}) {
    return db.scalar(sql, p).toInt();
}

// An .xlsx of one sheet "Sheet1" holding the given rows of sheet XML as they
// stand: what no writer would make.
bool writeRawXlsx(const QString& file, const QByteArray& rows) {
    // ZIP_TRUNCATE makes a rerun overwrite an older archive instead of adding to it.
    zip_t* zip = zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
    if (!zip)
        return false;
    // The rows are placed verbatim inside sheetData, so row numbers and cells reach the reader
    // exactly as the caller wrote them.
    const QList<QPair<const char*, QByteArray>> parts = {
        {"_rels/.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/>"
         "</sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
         "2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"},
    };
    for (const auto& [name, body] : parts) {
        // The source is read when the archive is closed: keep the bytes
        // until then.
        zip_source_t* source = zip_source_buffer(zip, body.constData(), zip_uint64_t(body.size()), 0);
        // When zip_file_add fails it has not taken the source, so the source is freed here.
        // zip_discard then drops the archive without writing anything.
        if (zip_file_add(zip, name, source, 0) < 0) {
            zip_source_free(source);
            zip_discard(zip);
            return false;
        }
    }
    // zip_close writes the archive, reading each buffer only now, and returns 0 on success.
    return zip_close(zip) == 0;
}
} // namespace

class TestSheetImport : public QObject {
    Q_OBJECT
    QTemporaryDir dir_;

    // Any earlier file of the same name is removed first so the writer starts fresh. Any format
    // other than "xlsx" is written as .xls.
    QString sheetFile(const QString& format, const fixtures::Rows& rows,
                      const QString& name = "items") {
        const QString path = dir_.filePath(name + "." + format);
        QFile::remove(path);
        const bool written = format == "xlsx" ? fixtures::writeXlsx(path, {{"Sheet1", rows}})
                                              : fixtures::writeXls(path, "Sheet1", rows);
        if (!written)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Each row runs items() once, first against an .xlsx and then against an .xls file of the same
    // rows.
    void items_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("xlsx") << "xlsx";
        QTest::newRow("xls") << "xls";
    }
    void items() {
        QFETCH(QString, format);
        // The working date given here becomes each new item's theDate. Its digits also begin the
        // numbers generated for rows without a code.
        TestDatabase t("2024-04-19");
        Database& db = t.db();
        // OLD-1 exists before the import with another name, so the sheet's 回形针 row counts as
        // existing and the name is left unchanged.
        db.exec(
            "INSERT INTO UArticle(theNum, AName, APrice, theDate) VALUES('OLD-1', '旧回形针', 2, "
            "'2024-01-01')");
        // 文具 already exists as a category, so only 新分类 is added and the total is 2.
        db.exec("INSERT INTO UAType(theName, Remark) VALUES('文具', '')");
        const qint64 oldId = db.lastInsertId();
        Q_UNUSED(oldId);

        SheetImport import(db, ImportKind::of(ImportKind::Items));
        import.setStockWarehouse(1);
        const ImportResult r = import.run(read(sheetFile(format, itemSheet())));

        QCOMPARE(r.imported, 3);
        QCOMPARE(r.existing, 2);
        QCOMPARE(r.booked, 4); // 打印纸's empty count books nothing
        QCOMPARE(r.refused.size(), 2);
        QCOMPARE(r.refused[0].line, 5);
        QCOMPARE(r.refused[0].reason, QStringLiteral("物品名称为空"));
        QCOMPARE(r.refused[1].line, 6);
        QCOMPARE(r.refused[1].reason,
                 QStringLiteral("单价不是数字（可导入 0 至 999999999.9999，最多 4 位小数）：十元"));

        // The new item with its pinyin code, the working date and the defaults.
        RowSet a =
            db.query("SELECT AName, AType, AStandard, AUnit, APrice, Remark, thePY, theDate, "
                     "YJMin, YJMax, theYJ FROM UArticle WHERE theNum = 'A-01'");
        QCOMPARE(a.count(), 1);
        QCOMPARE(a.text("AName"), QStringLiteral("订书机"));
        // thePY holds the initials of the name's pinyin: 订书机 gives DSJ.
        QCOMPARE(a.text("thePY"), QStringLiteral("DSJ"));
        QCOMPARE(a.text("APrice"), QStringLiteral("12.5"));
        QCOMPARE(a.text("theDate"), QStringLiteral("2024-04-19"));
        QCOMPARE(a.text("YJMax"), QStringLiteral("99"));
        QCOMPARE(a.text("theYJ"), QStringLiteral("否"));
        // Rows without a code get consecutive numbers of the working date;
        // ")" and "?" leave the name.
        // (A-01 was the day's first item.)
        QCOMPARE(db.scalar("SELECT AName FROM UArticle WHERE theNum = '2404190002'").toString(),
                 QStringLiteral("长尾夹"));
        QCOMPARE(db.scalar("SELECT AName FROM UArticle WHERE theNum = '2404190003'").toString(),
                 QStringLiteral("打印纸"));
        // The existing item is left as it was.
        QCOMPARE(db.scalar("SELECT AName FROM UArticle WHERE theNum = 'OLD-1'").toString(),
                 QStringLiteral("旧回形针"));
        // A new category once, however many rows name it.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UAType WHERE theName = '新分类'"), 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UAType"), 2);

        // Stock booked for new and existing items alike, with ledger rows.
        const RowSet stock = db.query("SELECT a.theNum, w.WCount FROM UWare w JOIN UArticle a ON "
                                      "a.ID = w.AID WHERE w.SID = 1 ORDER BY a.theNum");
        QStringList got;
        for (int i = 0; i < stock.count(); ++i)
            got << stock.text(i, "theNum") + "=" + stock.text(i, "WCount");
        // 2404190002 holds 10, parsed from the text "10". A-01 holds 3 plus 4 from its two rows.
        // OLD-1's 5 is booked onto the existing item. 打印纸 has no stock row.
        QCOMPARE(got, QStringList({"2404190002=10", "A-01=7", "OLD-1=5"}));
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UWList WHERE theType = '物品导入'"), 4);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void importingTwiceCreatesNothingButBooksAgain() {
        TestDatabase t;
        Database& db = t.db();
        // Rows without a code get a new number each time: leave them out.
        fixtures::Rows sheet;
        // Index 3 is 物品编码 in itemSheet's header order. Rows with an empty code are dropped, and
        // the header row stays because it holds text there.
        for (const QVariantList& row : itemSheet())
            if (row.at(3).isValid())
                sheet.append(row);
        const QList<SheetRow> rows = read(sheetFile("xlsx", sheet, "coded"));
        SheetImport import(db, ImportKind::of(ImportKind::Items));
        import.setStockWarehouse(1);
        import.run(rows);
        // The first run booked 3 plus 4 on A-01. Every code now exists, so the second run imports
        // nothing but books the same 7 again, making 14.
        const ImportResult again = import.run(rows);
        QCOMPARE(again.imported, 0);
        QCOMPARE(again.summary(ImportKind::of(ImportKind::Items)).section('\n', 0, 0),
                 QStringLiteral("成功导入物品数据 0 条！"));
        QCOMPARE(db.scalar("SELECT WCount FROM UWare w JOIN UArticle a ON a.ID = w.AID "
                           "WHERE a.theNum = 'A-01'")
                     .toDouble(),
                 14.0);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void cancelOrFailureWritesNothing() {
        TestDatabase t;
        Database& db = t.db();
        fixtures::Rows rows = {
            {"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价", "库存数量", "备注"}};
        for (int i = 0; i < 250; ++i)
            rows.append(
                {QString("C%1").arg(i), "类", QString("物品%1").arg(i), none, "个", 1, 2, none});
        const QList<SheetRow> sheet = read(sheetFile("xlsx", rows, "many"));
        const int before = count(db, "SELECT COUNT(*) FROM UArticle");

        SheetImport import(db, ImportKind::of(ImportKind::Items));
        import.setStockWarehouse(1);
        // The callback gets the number of rows done, and the second argument is ignored here.
        // Returning false once 200 are done cancels the run, and everything done so far is undone,
        // categories included.
        const ImportResult cancelled = import.run(sheet, [](int done, int) { return done < 200; });
        QVERIFY(cancelled.cancelled);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UArticle"), before);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UWare"), 0);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UAType"), 0);

        // The engine refusing row 150 undoes rows 1 to 149 as well.
        db.exec("CREATE TRIGGER refuse BEFORE INSERT ON UArticle WHEN NEW.theNum = 'C149' "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        // The engine's error comes out of run() as an exception, not as a refusal in ImportResult,
        // and no transaction is left open.
        QVERIFY_THROWS_EXCEPTION(std::exception, import.run(sheet));
        QVERIFY(!db.inTransaction());
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UArticle"), before);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UWList"), 0);
    }

    void persons() {
        TestDatabase t;
        Database& db = t.db();
        // One person already holds number 007, and one has no number but the name 无号.
        db.exec("INSERT INTO SPerson(theNum, DName, PName) VALUES('007', '后勤部', '旧名')");
        db.exec("INSERT INTO SPerson(theNum, DName, PName) VALUES('', '后勤部', '无号')");
        const int departments = count(db, "SELECT COUNT(*) FROM SDepartment");
        const fixtures::Rows rows = {
            {"人员姓名", "工号", "部门名称", "职务", "联系方式", "身份证号", "住址", "备注"},
            {"张三", "007", "后勤部", none, none, none, none, none}, // number in use
            {"无号", none, "后勤部", none, none, none, none, none},  // same name, no number
            {"李四", "008", "采购部", "采购员", "139", none, none, none},
            {"王五", none, "采购部", none, none, none, none, none},
            {none, "009", "采购部", none, none, none, none, none},
            {"赵六", "010", none, none, none, none, none, none}, // no department
        };
        QString error;
        const auto sheet =
            SheetReader::readAll(sheetFile("xlsx", rows, "persons"),
                                 ImportKind::of(ImportKind::Persons).headers, &error);
        QVERIFY2(sheet, qPrintable(error));
        const ImportResult r = SheetImport(db, ImportKind::of(ImportKind::Persons)).run(*sheet);
        QCOMPARE(r.imported, 2);
        QCOMPARE(r.existing, 2);
        QCOMPARE(r.refused.size(), 2);
        QCOMPARE(r.refused[0].reason, QStringLiteral("人员姓名为空"));
        QCOMPARE(r.refused[1].line, 7);
        QCOMPARE(r.refused[1].reason, QStringLiteral("部门名称为空"));
        // The row refused for having no department creates no empty department.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM SDepartment WHERE DName = '' OR DName IS NULL"),
                 0);
        QCOMPARE(db.scalar("SELECT PName FROM SPerson WHERE theNum = '007'").toString(),
                 QStringLiteral("旧名"));
        QCOMPARE(db.scalar("SELECT thePY FROM SPerson WHERE PName = '李四'").toString(),
                 QStringLiteral("LS"));
        // The new department once, for both of its people.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM SDepartment"), departments + 1);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM SDepartment WHERE DName = '采购部'"), 1);
    }

    // Quantities and prices outside what is kept are refused and listed;
    // a quantity of 0 creates the item but moves no stock.
    void itemNumbers_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("refusal"); // empty: imported
        QTest::addColumn<QString>("stored");  // price and stock as stored ("" for no stock row)
        // The range text is shared by every refusal message and is followed by the offending cell
        // text.
        const QString range = "（可导入 0 至 999999999.9999，最多 4 位小数）：";
        QTest::newRow("ordinary") << "1.2345" << "2.5" << "" << "1.2345 2.5";
        // Stored values are "price count". "3 " with a trailing space means no stock row exists,
        // because WCount reads as empty.
        QTest::newRow("zero quantity") << "3" << "0" << "" << "3 ";
        QTest::newRow("largest") << "999999999.9999" << "999999999" << ""
                                 << "999999999.9999 999999999";
        // The price is kept to 4 decimals, so 0.30000000000000004 is stored as 0.3.
        QTest::newRow("binary remainder") << "0.30000000000000004" << "1" << "" << "0.3 1";
        QTest::newRow("negative quantity") << "1" << "-3" << "库存数量不能为负数" + range + "-3"
                                           << "";
        QTest::newRow("negative price") << "-0.5" << "1" << "单价不能为负数" + range + "-0.5" << "";
        QTest::newRow("huge price") << "1e300" << "1" << "单价超出范围" + range + "1e300" << "";
        QTest::newRow("huge negative quantity")
            << "1" << "-1e300" << "库存数量不能为负数" + range + "-1e300" << "";
        // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold exactly, so it is
        // refused rather than rounded.
        QTest::newRow("past exact integers")
            << "1" << "9007199254740993" << "库存数量超出范围" + range + "9007199254740993" << "";
        QTest::newRow("five decimals") << "1.23456" << "1" << "单价小数位太多" + range + "1.23456"
                                       << "";
        QTest::newRow("tiny quantity") << "1" << "0.00001" << "库存数量小数位太多" + range + "0.00001"
                                       << "";
    }
    void itemNumbers() {
        QFETCH(QString, price);
        QFETCH(QString, quantity);
        QFETCH(QString, refusal);
        QFETCH(QString, stored);
        TestDatabase t;
        Database& db = t.db();
        const fixtures::Rows rows = {
            {"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价", "库存数量", "备注"},
            {"N-1", none, "订书机", none, "个", price, quantity, none}};
        SheetImport import(db, ImportKind::of(ImportKind::Items));
        import.setStockWarehouse(1);
        const ImportResult r = import.run(read(sheetFile("xlsx", rows, "numbers")));
        if (!refusal.isEmpty()) {
            QCOMPARE(r.refused.size(), 1);
            QCOMPARE(r.refused[0].line, 2);
            QCOMPARE(r.refused[0].reason, refusal);
            QCOMPARE(count(db, "SELECT COUNT(*) FROM UArticle"), 0);
        } else {
            QVERIFY(r.refused.isEmpty());
            const RowSet a = db.query("SELECT a.APrice, w.WCount FROM UArticle a "
                                      "LEFT JOIN UWare w ON w.AID = a.ID WHERE a.theNum = 'N-1'");
            QCOMPARE(a.count(), 1);
            QCOMPARE(a.text("APrice") + " " + a.text("WCount"), stored);
            // A ledger row is expected only when stock actually moved.
            QCOMPARE(count(db, "SELECT COUNT(*) FROM UWList"), a.text("WCount").isEmpty() ? 0 : 1);
        }
        // A zero quantity books nothing, so the number of stock rows equals r.booked except in the
        // zero case.
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UWare"), stored.endsWith(' ') ? 0 : r.booked);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    // Row numbers past any int are counted on, not wrapped: a refusal names
    // the row the sheet means.
    // Row numbers past any real sheet (and past int) mark the file as
    // damaged: refused whole, never counted on into an overflow.
    void rowNumbersPastInt() {
        const QString file = dir_.filePath("rows.xlsx");
        const auto cell = [](const QString& text) {
            return "<c t=\"inlineStr\"><is><t>" + text.toUtf8() + "</t></is></c>";
        };
        // Cell order follows the Items headers: code, category, name, spec, unit, price, count.
        // Only name, unit and count are filled.
        QByteArray header = "<row r=\"1\">";
        for (const QString& h : ImportKind::of(ImportKind::Items).headers)
            header += cell(h);
        const QByteArray row = cell("") + cell("") + cell("订书机") + cell("") + cell("个") +
                               cell("") + cell("1") + "</row>";
        // The row numbered 2147483647 is followed by one without r, whose implied number would be
        // one past the largest int. Then comes the largest 64-bit value, followed by another
        // unnumbered row whose implied number cannot be held at all.
        QVERIFY(writeRawXlsx(file, header + "</row><row r=\"2147483647\">" + row + "<row>" + row +
                                       "<row r=\"9223372036854775807\">" + row + "<row>" + row));
        QString error;
        const auto sheet =
            SheetReader::readAll(file, ImportKind::of(ImportKind::Items).headers, &error);
        QVERIFY(!sheet);
        QVERIFY2(error.contains("损坏"), qPrintable(error));
    }

    void suppliersCompareTheCutName() {
        TestDatabase t;
        Database& db = t.db();
        // Each U+5546 character is 2 bytes in GBK, so cutting to 40 bytes keeps 20 characters.
        const QString longName = QString(25, QChar(0x5546)); // 50 bytes
        const QString stored = GbkText::cut(longName, 40);
        QCOMPARE(stored.size(), 20);
        db.exec("INSERT INTO UMerchant(MName) VALUES(?)", {stored});
        const fixtures::Rows rows = {
            {"商家名称", "电话号码", "联系人", "地址", "备注"},
            {longName, "1", none, none, none},
            {"O'Brien 文具", "2", "张", none, none},
            {"O'Brien 文具", "3", none, none, none},
        };
        QString error;
        const auto sheet =
            SheetReader::readAll(sheetFile("xlsx", rows, "suppliers"),
                                 ImportKind::of(ImportKind::Suppliers).headers, &error);
        QVERIFY2(sheet, qPrintable(error));
        const ImportResult r = SheetImport(db, ImportKind::of(ImportKind::Suppliers)).run(*sheet);
        // The long name matches the stored cut name, so it counts as existing. The first O'Brien
        // row is imported and the second matches it, which gives 1 imported and 2 existing, with
        // only one O'Brien row in UMerchant.
        QCOMPARE(r.imported, 1);
        QCOMPARE(r.existing, 2);
        QCOMPARE(count(db, "SELECT COUNT(*) FROM UMerchant WHERE MName = ?", {"O'Brien 文具"}), 1);
    }

    void gbkCut_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("cut");
        // bytes is a GBK byte budget, and only whole characters are kept. For example, 订书机 uses 2
        // bytes per character, so a third character would need 6 bytes against a budget of 5,
        // leaving 订书.
        QTest::newRow("ascii") << "abcdef" << 4 << "abcd";
        QTest::newRow("never half a character") << "订书机" << 5 << "订书";
        QTest::newRow("mixed") << "A4纸张" << 4 << "A4纸";
        QTest::newRow("euro is one byte") << "€€€" << 2 << "€€";
        QTest::newRow("surrogate pair stays whole") << "a😀b" << 2 << "a";
        QTest::newRow("fits") << "物品" << 4 << "物品";
    }
    void gbkCut() {
        QFETCH(QString, text);
        QFETCH(int, bytes);
        QFETCH(QString, cut);
        QCOMPARE(GbkText::cut(text, bytes), cut);
    }

    // The window: what a clerk sees for bad files, a missing column, and the
    // warehouse box.
    void windowRefusesBadFiles() {
        TestDatabase t;
        ScriptedPrompt* p = ScriptedPrompt::install();
        TfrmIn_A w;
        w.show();

        // A missing column names it; nothing is loaded.
        fixtures::Rows missing = itemSheet();
        // Renaming the count column's header removes a required column. The message must name the
        // column that is missing.
        missing[0][1] = "数量";
        QVERIFY(!w.openSheet(sheetFile("xlsx", missing, "missing")));
        QVERIFY(p->lastText().contains("库存数量"));
        QVERIFY(!w.importButton()->isEnabled());

        // Truncated and random files: a message naming the file, no crash.
        const QString good = sheetFile("xlsx", itemSheet());
        QFile in(good);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        // The fixed seed makes the junk the same on every run. Even i takes a random-length prefix
        // of the good file, and odd i is 1 to 4999 random bytes. The i % 4 test gives xlsx for i
        // of 0 and 1 and xls for 2 and 3, so each extension gets both kinds of damage.
        QRandomGenerator random(7);
        for (int i = 0; i < 12; ++i) {
            QByteArray junk = i % 2 == 0 ? bytes.left(int(random.bounded(bytes.size())))
                                         : QByteArray(int(random.bounded(1, 5000)), '\0');
            if (i % 2 == 1)
                for (char& c : junk)
                    c = char(random.bounded(256));
            const QString path =
                dir_.filePath(QString("bad%1.%2").arg(i).arg(i % 4 < 2 ? "xlsx" : "xls"));
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(junk);
            out.close();
            // Clearing first makes the check below mean exactly one message per bad file.
            p->shown.clear();
            QVERIFY(!w.openSheet(path));
            QCOMPARE(p->shown.size(), 1);
            QVERIFY2(p->lastText().contains(path), qPrintable(p->lastText()));
        }
        QCOMPARE(w.rowCount(), 0);

        // A good file: 7 rows; booking stock without a warehouse is refused.
        QVERIFY(w.openSheet(good));
        // All 7 data rows are loaded, refused ones included. Refusal happens only at import.
        QCOMPARE(w.rowCount(), 7);
        QVERIFY(w.importButton()->isEnabled());
        w.bookStockBox()->setChecked(true);
        w.importButton()->click();
        // With booking ticked but no warehouse chosen, the import stops before writing anything.
        QCOMPARE(p->lastText(), QStringLiteral("请选择 仓库名称！"));
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM UArticle"), 0);
        // Choosing a warehouse ticks the box by itself.
        w.bookStockBox()->setChecked(false);
        w.warehouseList()->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so the
        // signal is emitted by hand.
        emit w.warehouseList()->activated(0);
        QVERIFY(w.bookStockBox()->isChecked());
        p->answers = {false}; // no export of the refused rows
        w.importButton()->click();
        // Here the database has no OLD-1, so 回形针 is new. That makes 4 imported, against 3 in
        // items().
        QVERIFY(p->lastText().startsWith(QStringLiteral("成功导入物品数据 4 条！")));
        QVERIFY(p->lastText().contains(QStringLiteral("第 5 行：物品名称为空")));
        QCOMPARE(count(t.db(), "SELECT COUNT(*) FROM UWList"), 4); // 打印纸 has no quantity
    }
};

QTEST_MAIN(TestSheetImport)
#include "tst_sheetimport.moc"
