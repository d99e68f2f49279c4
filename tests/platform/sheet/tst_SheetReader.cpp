/*
 * Checks SheetReader against .xlsx files written by fixtures and .xls files made by a Python
 * script; the script runs only when a suitable interpreter is found, and those rows are skipped
 * otherwise. The tests cover header lookup by name, skipped empty rows, the exact error text for
 * damaged, encrypted, foreign and missing files, the .xls helper's time and memory limits, the
 * .xlsx size and count limits, and CellText's number and date formatting. The helper path and
 * limits of XlsSheetSource and XlsxSheetSource are static and shared, so tests that change them
 * restore the defaults before asserting.
 */
#include "SheetFixtures.h"

#include "platform/sheet/CellText.h"
#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/XlsSheetSource.h"
#include "platform/sheet/XlsxSheetSource.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// In a different order from the one required later, with a column nobody asks for.
const QStringList kHeaders = {"物品名称", "备注", "多余列", "单价", "物品编码", "数量", "入库日期"};

// The same cells as fixtures/make_xls.py writes.
fixtures::Rows itemRows() {
    // A null QVariant leaves its cell empty. The empty list becomes sheet row 4, which the reader
    // skips while keeping sheet row numbers.
    const QVariant none;
    return {
        {kHeaders.begin(), kHeaders.end()},
        {"铅笔（HB）", "办公用", "x", 1.5, "0012", 10, QDate(2024, 1, 5)},
        {"订书机", none, "y", 12.25, "A-07", 2, none},
        {},
        {"长尾夹 25mm", "盒装", none, 0.35, "000123", 100, QDate(2024, 2, 29)},
    };
}


// An encrypted .xlsx in miniature: a compound file whose directory holds the
// EncryptionInfo and EncryptedPackage streams (empty here).
QByteArray encryptedPackage() {
    // Three 512-byte sectors: the header, then a FAT at offset 512 and a directory at 1024.
    QByteArray file(512 * 3, '\0');
    // Writes v least significant byte first.
    auto put = [&](int at, quint32 v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            file[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    auto put32 = [&](int at, quint32 v) { put(at, v, 4); };
    auto put16 = [&](int at, quint16 v) { put(at, v, 2); };
    file.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    put16(24, 0x3E);
    put16(26, 3);
    put16(28, 0xFFFE);
    put16(30, 9);
    put16(32, 6);
    put32(44, 1); // one FAT sector
    put32(48, 1); // directory in sector 1
    put32(56, 0x1000);
    put32(60, 0xFFFFFFFE); // no mini FAT
    put32(68, 0xFFFFFFFE); // no DIFAT sectors
    for (int i = 0; i < 109; ++i)
        put32(76 + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    const int fat = 512, dir = 1024;
    for (int i = 0; i < 128; ++i)
        put32(fat + 4 * i, i == 0 ? 0xFFFFFFFD : i == 1 ? 0xFFFFFFFE : 0xFFFFFFFF);
    // Directory entries are 128 bytes: the name in 16-bit units, its byte length including one
    // terminating unit at +64, the type at +66, and the right-sibling and child links at +72 and
    // +76.
    auto entry = [&](int n, const QString& name, quint8 type, quint32 right, quint32 child) {
        const int at = dir + 128 * n;
        for (int i = 0; i < name.size(); ++i)
            put16(at + 2 * i, name[i].unicode());
        put16(at + 64, quint16((name.size() + 1) * 2));
        file[at + 66] = char(type);
        file[at + 67] = 1;
        put32(at + 68, 0xFFFFFFFF);
        put32(at + 72, right);
        put32(at + 76, child);
        put32(at + 116, 0xFFFFFFFE);
    };
    // The root's child is entry 1, whose right sibling is entry 2, so both streams hang under the
    // root.
    entry(0, "Root Entry", 5, 0xFFFFFFFF, 1);
    entry(1, "EncryptionInfo", 2, 2, 0xFFFFFFFF);
    entry(2, "EncryptedPackage", 2, 0xFFFFFFFF, 0xFFFFFFFF);
    return file;
}

// True only when the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// An .xlsx whose shared strings unpack to more than bytes, from a few
// hundred kilobytes of file.
bool writeStringsBomb(const QString& file, qint64 bytes) {
    // Every item is the same short string, so the part compresses to far less than it unpacks to.
    const QByteArray item = "<si><t>物品名称物品名称</t></si>";
    QByteArray strings = "<sst>";
    // Reserved once so the loop does not keep reallocating the tens of megabytes it builds.
    strings.reserve(bytes + item.size() * 2);
    // Stops only once the size passes bytes, so the part is strictly larger than the limit under
    // test.
    while (strings.size() <= bytes)
        strings += item;
    // The one cell points at string 0; the other strings exist only for size.
    return fixtures::writePackage(
        file,
        "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>"
        "</worksheet>",
        strings + "</sst>");
}

class TestSheetReader : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    QString python_;

    QString path(const QString& name) const { return dir_.filePath(name); }

    // The items fixture in the given format, made on first use.
    QString itemsFile(const QString& format) {
        // Cached by file name: the first test to ask makes the file, and later tests reuse it.
        const QString file = path("items." + format);
        if (QFile::exists(file))
            return file;
        if (format == "xlsx") {
            // A note sheet comes first, so Sheet1 is the second sheet and its part is sheet2.xml.
            fixtures::writeXlsx(file,
                                {{"说明", {{"第二张表是要导入的物品"}}}, {"Sheet1", itemRows()}});
        } else if (!python_.isEmpty()) {
            // Without python_, nothing is written and the path of a file that does not exist is
            // returned. Callers check python_ first.
            QProcess::execute(python_, {xlsScript(), "items", file});
        }
        return file;
    }

    // Depends on LANSUI_SOURCE_DIR pointing at the source tree.
    static QString xlsScript() {
        return qEnvironmentVariable("LANSUI_SOURCE_DIR") +
               "/tests/platform/sheet/fixtures/make_xls.py";
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        // Points the .xls source at the helper built with the tests.
        XlsSheetSource::setHelperPath(QStringLiteral(LANSUI_XLS_HELPER));
        // python_ stays empty unless both the script and an interpreter exist, and the .xls cases
        // check it before running.
        if (QFile::exists(xlsScript()))
            python_ = fixtures::pythonWithXlwt();
    }

    void readsItems_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("xlsx (libxlsxwriter)") << "xlsx";
        QTest::newRow("xls (xlwt)") << "xls";
    }

    // Headers in another order, an extra column, Chinese text, decimals, codes
    // with leading zeros, dates, an empty row and a sheet before Sheet1.
    void readsItems() {
        QFETCH(QString, format);
        if (format == "xls" && python_.isEmpty())
            QSKIP("python3-xlwt is not installed");
        const QString file = itemsFile(format);

        SheetReader reader;
        QVERIFY2(reader.open(file), qPrintable(reader.errorText()));
        // Headers come back in sheet order, the extra column included.
        QCOMPARE(reader.headers(), kHeaders);
        // requireHeaders only needs the names to be present, in any order.
        QVERIFY(reader.requireHeaders({"物品编码", "物品名称", "单价", "数量", "备注"}));

        struct Expected {
            int line;
            QString code, name, price, count, remark, date;
        };
        const QList<Expected> expected = {
            {2, "0012", "铅笔（HB）", "1.5", "10", "办公用", "2024-01-05"},
            {3, "A-07", "订书机", "12.25", "2", "", ""},
            {5, "000123", "长尾夹 25mm", "0.35", "100", "盒装", "2024-02-29"},
        };
        SheetRow row;
        for (const Expected& e : expected) {
            QVERIFY2(reader.next(row), qPrintable(reader.errorText()));
            QCOMPARE(row.line(), e.line);
            QCOMPARE(row.value("物品编码"), e.code);
            QCOMPARE(row.value("物品名称"), e.name);
            QCOMPARE(row.value("单价"), e.price);
            QCOMPARE(row.value("数量"), e.count);
            QCOMPARE(row.value("备注"), e.remark);
            QCOMPARE(row.value("入库日期"), e.date);
            // An unknown header reads as empty text, not as an error.
            QCOMPARE(row.value("不存在的列"), QString());
        }
        // Reaching the end of the data sets no error text.
        QVERIFY(!reader.next(row));
        QCOMPARE(reader.errorText(), QString());

        QString error;
        // readAll applies the same header check and returns every data row.
        const auto all = SheetReader::readAll(file, {"物品编码"}, &error);
        QVERIFY2(all.has_value(), qPrintable(error));
        QCOMPARE(all->size(), 3);
        QCOMPARE(all->last().value("物品编码"), "000123");
    }

    void namesMissingHeaders() {
        SheetReader reader;
        QVERIFY(reader.open(itemsFile("xlsx")));
        // Two of the four required headers are missing.
        QVERIFY(!reader.requireHeaders({"物品编码", "规格型号", "单价", "金额"}));
        // The message lists the missing headers in the order they were requested.
        QCOMPARE(reader.errorText(),
                 sheetreaderror::missingHeaders("Sheet1", {"规格型号", "金额"}));
        SheetRow row;
        // Once the header check fails, no row can be read.
        QVERIFY(!reader.next(row));

        QString error;
        QVERIFY(!SheetReader::readAll(itemsFile("xlsx"), {"规格型号"}, &error));
        QCOMPARE(error, sheetreaderror::missingHeaders("Sheet1", {"规格型号"}));
    }

    void rejectsBadFiles_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const QString damaged = sheetreaderror::damaged();
        const QString notSheet = sheetreaderror::notSpreadsheet();
        QTest::newRow("text file") << "text" << notSheet;
        QTest::newRow("empty file") << "empty" << notSheet;
        QTest::newRow("zip without workbook") << "otherzip" << notSheet;
        QTest::newRow("truncated zip") << "truncated" << damaged;
        QTest::newRow("damaged sheet data") << "corrupt" << damaged;
        QTest::newRow("encrypted xlsx") << "encrypted" << sheetreaderror::passwordProtected();
        QTest::newRow("xlsx without Sheet1")
            << "wrongsheet.xlsx" << sheetreaderror::noSheet("Sheet1");
        QTest::newRow("xls without Sheet1")
            << "wrongsheet.xls" << sheetreaderror::noSheet("Sheet1");
        // The expected message embeds the path the test uses.
        QTest::newRow("missing file") << "missing" << sheetreaderror::cannotOpen(path("missing"));
        // The reading library says "fine" and hands back no workbook.
        QTest::newRow("xls with a cell outside its sheet") << "badcell.xls" << damaged;
    }

    void rejectsBadFiles() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        // The file name is the kind, so "missing" names a path that nothing writes.
        const QString file = path(kind);
        if (kind == "text") {
            QVERIFY(writeFile(file, "物品编码,物品名称\n0012,铅笔\n"));
        } else if (kind == "empty") {
            QVERIFY(writeFile(file, QByteArray()));
        } else if (kind == "otherzip") {
            zip_t* zip =
                zip_open(QFile::encodeName(file).constData(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
            QVERIFY(zip);
            // Static, because libzip reads a buffer source only when the archive is closed.
            static const char body[] = "<document/>";
            zip_file_add(zip, "word/document.xml", zip_source_buffer(zip, body, sizeof body - 1, 0),
                         0);
            QCOMPARE(zip_close(zip), 0);
        } else if (kind == "truncated" || kind == "corrupt") {
            QFile good(itemsFile("xlsx"));
            QVERIFY(good.open(QIODevice::ReadOnly));
            QByteArray bytes = good.readAll();
            if (kind == "truncated") {
                // Cutting off half the bytes loses the zip's central directory.
                bytes.truncate(bytes.size() / 2);
            } else {
                // Flip bytes inside the compressed data of Sheet1's part.
                const QByteArray name = "xl/worksheets/sheet2.xml";
                // A local file header is 30 bytes long and precedes its name. The first match of
                // the name is that header, since local headers come before the central directory.
                const qsizetype header = bytes.indexOf(name) - 30;
                QVERIFY(header >= 0);
                auto u16 = [&](qsizetype at) {
                    return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8;
                };
                // The name length and the extra-field length sit at offsets 26 and 28 of the local
                // header, little-endian.
                const int nameLen = u16(header + 26);
                const int extraLen = u16(header + 28);
                zip_stat_t st;
                zip_t* zip =
                    zip_open(QFile::encodeName(good.fileName()).constData(), ZIP_RDONLY, nullptr);
                // The compressed size comes from libzip; zip_discard closes the archive without
                // writing.
                QVERIFY(zip && zip_stat(zip, name.constData(), 0, &st) == 0);
                zip_discard(zip);
                // The compressed data starts after the header, the name and the extra field.
                const qsizetype data = header + 30 + nameLen + extraLen;
                // Only the middle third is changed, so the headers still parse and the damage
                // shows while inflating.
                for (qsizetype i = data + qsizetype(st.comp_size) / 3;
                     i < data + 2 * qsizetype(st.comp_size) / 3; ++i)
                    bytes[i] = char(bytes[i] ^ 0x5A);
            }
            QVERIFY(writeFile(file, bytes));
        } else if (kind == "encrypted") {
            QVERIFY(writeFile(file, encryptedPackage()));
        } else if (kind == "wrongsheet.xlsx") {
            QVERIFY(fixtures::writeXlsx(file, {{"数据", itemRows()}}));
        } else if (kind == "wrongsheet.xls") {
            if (python_.isEmpty())
                QSKIP("python3-xlwt is not installed");
            QCOMPARE(QProcess::execute(python_, {xlsScript(), "wrongsheet", file}), 0);
        } else if (kind == "badcell.xls") {
            if (python_.isEmpty())
                QSKIP("python3-xlwt is not installed");
            QCOMPARE(QProcess::execute(python_, {xlsScript(), "badcell", file}), 0);
        }

        SheetReader reader;
        SheetRow row;
        const bool opened = reader.open(file);
        // Damage past the header row shows up while reading on.
        const bool failed = !opened || [&] {
            while (reader.next(row)) {
            }
            return !reader.errorText().isEmpty();
        }();
        QVERIFY(failed);
        // Whichever way it failed, the text must be the expected one.
        QCOMPARE(reader.errorText(), message);

        QString error;
        // readAll, with no headers required, must fail the same way.
        QVERIFY(!SheetReader::readAll(file, {}, &error));
        QCOMPARE(error, message);
    }

    // Yes/no cells read as in .xlsx files, numbers 1 and 0 stay numbers.
    void xlsBooleans() {
        if (python_.isEmpty())
            QSKIP("python3-xlwt is not installed");
        const QString file = path("booleans.xls");
        QCOMPARE(QProcess::execute(python_, {xlsScript(), "booleans", file}), 0);
        QString error;
        const auto rows = SheetReader::readAll(file, {"是否在用"}, &error);
        QVERIFY2(rows, qPrintable(error));
        QCOMPARE(rows->size(), 2);
        const auto texts = [](const SheetRow& row) {
            // Cells are read by position: the code, the yes/no cell and a number 1 or 0.
            return QStringList{row.cell(0), row.cell(1), row.cell(2)};
        };
        QCOMPARE(texts(rows->at(0)), (QStringList{"A-1", "TRUE", "1"}));
        QCOMPARE(texts(rows->at(1)), (QStringList{"A-2", "FALSE", "0"}));
    }

    // The helper that reads .xls files may hang or crash on a strange file;
    // the program only hears about it.
    void xlsHelperIsContained_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("message");
        // tooSlow names the one-second limit this test sets.
        QTest::newRow("hangs") << "exec sleep 30" << sheetreaderror::tooSlow(1);
        // The helper closes its output before hanging; the expected message is still tooSlow, not
        // damaged.
        QTest::newRow("hangs silent") << "exec >&-; exec sleep 30" << sheetreaderror::tooSlow(1);
        // The shell kills itself with SIGSEGV.
        QTest::newRow("crashes") << "kill -SEGV $$" << sheetreaderror::damaged();
        // Exits cleanly without writing anything.
        QTest::newRow("says nothing") << "exit 0" << sheetreaderror::damaged();
        // No script: the helper file is removed and not recreated.
        QTest::newRow("missing") << QString() << sheetreaderror::helperMissing(path("helper"));
#if !defined(__SANITIZE_ADDRESS__)
        // Under the limits it quits at once; without them it would hang.
        QTest::newRow("limited") << "[ \"$(ulimit -v)\" = 204800 ] && [ \"$(ulimit -t)\" = 1 ] "
                                    "&& exit 0; exec sleep 30"
                                 << sheetreaderror::damaged();
#endif
    }

    void xlsHelperIsContained() {
        QFETCH(QString, script);
        QFETCH(QString, message);
        const QString helper = path("helper");
        // Removed first so that the missing case really has no helper.
        QFile::remove(helper);
        if (!script.isEmpty()) {
            QVERIFY(writeFile(helper, "#!/bin/sh\n" + script.toUtf8() + "\n"));
            // Read and execute for the owner only, which is enough to run it.
            QVERIFY(QFile::setPermissions(helper, QFile::ReadOwner | QFile::ExeOwner));
        }
        const QString file = path("contained.xls");
        // Starts with the same eight bytes as encryptedPackage's header, then zeros up to 512
        // bytes, so the file is handed to the .xls helper and the helper's behaviour decides the
        // result.
        QVERIFY(writeFile(file, QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(504, '\0')));
        XlsSheetSource::setHelperPath(helper);
        XlsSheetSource::limits().seconds = 1;
        // 200 << 20 bytes is 209715200, which is 204800 KiB, the value the limited script expects
        // from ulimit -v. seconds = 1 matches its ulimit -t check.
        XlsSheetSource::limits().memoryBytes = qint64(200) << 20;
        QElapsedTimer timer;
        timer.start();
        QString error;
        const auto rows = SheetReader::readAll(file, {}, &error);
        // Defaults are restored before the checks, so a failure here cannot leave later tests with
        // the fake helper or the one-second limit.
        XlsSheetSource::setHelperPath(QStringLiteral(LANSUI_XLS_HELPER));
        XlsSheetSource::limits() = XlsSheetSource::Limits();
        QVERIFY(!rows);
        QCOMPARE(error, message);
        // The scripts sleep for 30 seconds, so finishing in under 20 shows the helper was stopped.
        QVERIFY(timer.elapsed() < 20000);
    }

    // A small file may unpack to gigabytes or hold millions of strings and
    // cells; past a limit it is refused with the limit named, early.
    void limits_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        const XlsxSheetSource::Limits defaults;
        QTest::newRow("strings part unpacks past 64 MB")
            << "bomb"
            << sheetreaderror::partTooLarge("xl/sharedStrings.xml", defaults.stringsBytes);
        QTest::newRow("sheet part too large")
            << "sheetBytes" << sheetreaderror::partTooLarge("xl/worksheets/sheet2.xml", 200);
        QTest::newRow("too many strings") << "strings" << sheetreaderror::tooManyStrings(5);
        QTest::newRow("too many cells") << "cells" << sheetreaderror::tooManyCells("Sheet1", 12);
    }

    void limits() {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QString file = itemsFile("xlsx");
        // A reference to the shared limits; each case lowers one field.
        XlsxSheetSource::Limits& limits = XlsxSheetSource::limits();
        if (kind == "bomb") {
            file = path("bomb.xlsx");
            // 64 MiB plus 4096 bytes, just past the size named in the row.
            QVERIFY(writeStringsBomb(file, (qint64(64) << 20) + 4096));
        } else if (kind == "sheetBytes") {
            limits.sheetBytes = 200;
        } else if (kind == "strings") {
            limits.strings = 5;
        } else {
            limits.cells = 12; // the header row and one data row fit
        }
        QString error;
        const auto rows = SheetReader::readAll(file, {}, &error);
        // Restored before the checks, so later rows start from the defaults even if this one
        // fails.
        limits = XlsxSheetSource::Limits();
        QVERIFY(!rows);
        QCOMPARE(error, message);
    }

    void cellText_data() {
        QTest::addColumn<QString>("actual");
        QTest::addColumn<QString>("expected");
        // The values are computed when the rows are built, so cellText itself only compares.
        QTest::newRow("1.50") << CellText::number(1.50) << "1.5";
        // 0.1 + 0.2 is not exactly 0.3 as a double; the formatter must still print 0.3.
        QTest::newRow("binary noise") << CellText::number(0.1 + 0.2) << "0.3";
        QTest::newRow("no exponent") << CellText::number(1e20) << "100000000000000000000";
        QTest::newRow("small") << CellText::number(0.00012) << "0.00012";
        QTest::newRow("negative zero") << CellText::number(-0.0) << "0";
        QTest::newRow("integer") << CellText::number(123456789012.0) << "123456789012";
        // Serial 45296 in the 1900 date system.
        QTest::newRow("date") << CellText::dateTime(45296, false) << "2024-01-05";
        // Serial 61 is 1900-03-01 because the 1900 system counts a 29 February 1900 at serial 60.
        QTest::newRow("after 1900-02-29") << CellText::dateTime(61, false) << "1900-03-01";
        // The fraction is the time of day: .5 is noon and .25 is six o'clock. A serial below 1
        // prints the time alone.
        QTest::newRow("date and time")
            << CellText::dateTime(45296.5, false) << "2024-01-05 12:00:00";
        QTest::newRow("time") << CellText::dateTime(0.25, false) << "06:00:00";
        // The 1904 system counts from 1904-01-01, so serial 1 is the day after.
        QTest::newRow("1904 system") << CellText::dateTime(1, true) << "1904-01-02";
        // _xHHHH_ escapes a character by its hexadecimal code; 0009 is a tab.
        QTest::newRow("escaped control") << CellText::unescape("a_x0009_b") << "a\tb";
    }

    void cellText() {
        QFETCH(QString, actual);
        QFETCH(QString, expected);
        QCOMPARE(actual, expected);
    }
};

QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_SheetReader.moc"
