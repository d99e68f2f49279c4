#include "SheetFixtures.h"

#include "platform/sheet/SheetBudget.h"
#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/XlsxSheetSource.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// Files made to take the reader's memory or time: each is read (or refused
// with a message naming the limit) while the reading process stays under
// 200 MB.  The inputs are kept small; each shows a fault that took far more
// than the bound before.
namespace {

constexpr long boundKb = 200 * 1024;
const QString sheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

QByteArray inlineCell(const QByteArray& ref, const QByteArray& text) {
    return "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

QByteArray worksheet(const QByteArray& rows) {
    return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>";
}

// The header row and rows of text cells, text of the given length.
QByteArray textRows(int rows, int columns, int length) {
    const QByteArray text(length, 'x');
    QByteArray out;
    for (int r = 1; r <= rows + 1; ++r) {
        out += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < columns; ++c)
            out += inlineCell(QByteArray(1, char('A' + c)) + QByteArray::number(r),
                              r == 1 ? "h" + QByteArray::number(c) : text);
        out += "</row>";
    }
    return out;
}

// Declares a smaller unpacked size for the entry than it has, in its local
// and its central header.
bool understate(const QString& file, const QByteArray& name, quint32 size) {
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = f.readAll();
    int patched = 0;
    for (qsizetype at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        qsizetype field = -1;
        if (at >= 30 && bytes.mid(at - 30, 4) == "PK\x03\x04")
            field = at - 30 + 22;
        else if (at >= 46 && bytes.mid(at - 46, 4) == "PK\x01\x02")
            field = at - 46 + 24;
        if (field < 0)
            continue;
        for (int i = 0; i < 4; ++i)
            bytes[field + i] = char((size >> (8 * i)) & 0xFF);
        ++patched;
    }
    return patched == 2 && f.seek(0) && f.write(bytes) == bytes.size();
}

struct Outcome {
    int rows = -1; // data rows read; -1 when refused
    QString error;
    long peakKb = 0;
    bool ended = false; // the child ended on its own
};

// Reads the file in a child process, so that the peak memory measured is
// this reading's (plus the small test program it was forked from).
Outcome readInChild(const QString& file) {
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        QByteArray out;
        try {
            QString error;
            const auto rows = SheetReader::readAll(file, {}, &error);
            out = QByteArray::number(rows ? rows->size() : -1) + '\n' + error.toUtf8();
        } catch (const std::bad_alloc&) {
            out = "-1\nstd::bad_alloc";
        }
        for (qsizetype done = 0; done < out.size();) {
            const ssize_t n = write(fds[1], out.constData() + done, size_t(out.size() - done));
            if (n <= 0)
                break;
            done += n;
        }
        _exit(0);
    }
    close(fds[1]);
    QByteArray in;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        in.append(buffer, n);
    close(fds[0]);
    Outcome o;
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return o;
    o.ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    o.peakKb = usage.ru_maxrss;
    const qsizetype newline = in.indexOf('\n');
    o.rows = in.left(newline).toInt();
    o.error = QString::fromUtf8(in.mid(newline + 1));
    return o;
}

} // namespace

class TestHostileSheets : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void cleanup() {
        XlsxSheetSource::limits() = XlsxSheetSource::Limits();
        SheetBudget::defaultLimit() = qint64(120) << 20;
    }

    void boundedReading_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message");
        QTest::newRow("a cell in A and one in XFD per row") << "AandXFD" << 3000 << QString();
        QTest::newRow("16384 headers, one cell per row") << "wideHeader" << 3000 << QString();
        QTest::newRow("cells out of order in a row") << "unordered" << 1 << QString();
        QTest::newRow("elements nested two million deep")
            << "deep" << -1 << sheetreaderror::tooDeep(sheetPart, 64);
        QTest::newRow("one cell of 64 MB")
            << "hugeCell" << -1 << sheetreaderror::pieceTooLarge(sheetPart, qint64(4) << 20);
        QTest::newRow("a cell past 32767 characters")
            << "longCell" << -1 << sheetreaderror::cellTooLong("Sheet1", 2, 32767);
        QTest::newRow("entry larger than it declares")
            << "understated" << -1 << sheetreaderror::partTooLarge(sheetPart, qint64(4) << 20);
        QTest::newRow("entities in a document type") << "dtd" << -1 << sheetreaderror::damaged();
        QTest::newRow("row number past the last row")
            << "farRow" << -1 << sheetreaderror::damaged();
        QTest::newRow("rows past the memory budget")
            << "manyRows" << -1 << sheetreaderror::tooMuchData(qint64(4) << 20);
        QTest::newRow("shared strings past the memory budget")
            << "manyStrings" << -1 << sheetreaderror::tooMuchData(qint64(4) << 20);
    }

    void boundedReading() {
        QFETCH(QString, kind);
        QFETCH(int, rows);
        QFETCH(QString, message);
        const QString file = dir_.filePath(kind + ".xlsx");
        {
            // Made in a scope of its own, so that the child starts small.
            QByteArray sheet, strings;
            if (kind == "AandXFD" || kind == "wideHeader") {
                QByteArray header = "<row r=\"1\">" + inlineCell("A1", "物品编码");
                if (kind == "wideHeader") {
                    for (int c = 1; c < 16384; ++c) {
                        QByteArray ref;
                        for (int n = c + 1; n > 0; n = (n - 1) / 26)
                            ref.prepend(char('A' + (n - 1) % 26));
                        header += inlineCell(ref + "1", "列" + QByteArray::number(c));
                    }
                } else {
                    header += inlineCell("XFD1", "末列");
                }
                sheet = header + "</row>";
                for (int r = 2; r <= rows + 1; ++r) {
                    const QByteArray n = QByteArray::number(r);
                    sheet += "<row r=\"" + n + "\">" + inlineCell("A" + n, "A-" + n);
                    if (kind == "AandXFD")
                        sheet += inlineCell("XFD" + n, "x");
                    sheet += "</row>";
                }
                sheet = worksheet(sheet);
            } else if (kind == "unordered") {
                sheet = worksheet("<row r=\"1\">" + inlineCell("A1", "物品编码") +
                                  inlineCell("B1", "物品名称") + "</row><row r=\"2\">" +
                                  inlineCell("B2", "铅笔") + inlineCell("A2", "0012") +
                                  inlineCell("B2", "钢笔") + "</row>");
            } else if (kind == "deep") {
                sheet = "<worksheet><sheetData><row r=\"1\">" + QByteArray("<x>").repeated(2000000);
            } else if (kind == "hugeCell" || kind == "longCell") {
                const int length = kind == "hugeCell" ? 64 << 20 : 40000;
                sheet = worksheet("<row r=\"1\">" + inlineCell("A1", "h") + "</row><row r=\"2\">" +
                                  inlineCell("A2", QByteArray(length, 'a')) + "</row>");
            } else if (kind == "understated") {
                XlsxSheetSource::limits().sheetBytes = qint64(4) << 20;
                sheet = worksheet(textRows(6000, 4, 200));
            } else if (kind == "dtd") {
                sheet = "<!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaa\">"
                        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>" +
                        worksheet("<row r=\"1\">" + inlineCell("A1", "&b;&b;&b;") + "</row>");
            } else if (kind == "farRow") {
                sheet = worksheet("<row r=\"1\">" + inlineCell("A1", "h") +
                                  "</row><row r=\"2147483647\">" + inlineCell("A2", "x") +
                                  "</row><row>" + inlineCell("A3", "y") + "</row>");
            } else if (kind == "manyRows") {
                SheetBudget::defaultLimit() = qint64(4) << 20;
                sheet = worksheet(textRows(2000, 4, 300));
            } else if (kind == "manyStrings") {
                SheetBudget::defaultLimit() = qint64(4) << 20;
                sheet = worksheet("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>");
                strings = "<sst>" +
                          ("<si><t>" + QByteArray(200, 's') + "</t></si>").repeated(20000) +
                          "</sst>";
            }
            QVERIFY(fixtures::writePackage(file, sheet, strings));
            if (kind == "understated")
                QVERIFY(understate(file, sheetPart.toUtf8(), 1000));
        }

        const Outcome o = readInChild(file);
        qInfo("%s: %lld KB of file, peak %ld MB", qPrintable(kind), QFileInfo(file).size() / 1024,
              o.peakKb / 1024);
        QVERIFY(o.ended);
        QCOMPARE(o.error, message);
        QCOMPARE(o.rows, rows);
#if !defined(__SANITIZE_ADDRESS__)
        QVERIFY2(o.peakKb < boundKb, qPrintable(QString("peak %1 MB").arg(o.peakKb / 1024)));
#endif
        if (kind == "unordered") {
            // Of a column given twice the last one counts.
            QString error;
            const auto read = SheetReader::readAll(file, {"物品编码", "物品名称"}, &error);
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(read->first().value("物品编码"), "0012");
            QCOMPARE(read->first().value("物品名称"), "钢笔");
            QCOMPARE(read->first().cells().size(), 2);
        }
    }

    // The rows an .xls helper hands back count in the same budget.
    void xlsRowsCountInTheBudget() {
        fixtures::Rows table{{"物品编码", "物品名称", "规格型号", "单位", "备注"}};
        for (int r = 0; r < 2000; ++r)
            table << QVariantList(5, QString(100, u'x'));
        const QString file = dir_.filePath("many.xls");
        if (!fixtures::writeXls(file, "Sheet1", table))
            QSKIP("python3-xlwt is not installed");
        QString error;
        QVERIFY(SheetReader::readAll(file, {}, &error));
        SheetBudget::defaultLimit() = qint64(1) << 20;
        QVERIFY(!SheetReader::readAll(file, {}, &error));
        QCOMPARE(error, sheetreaderror::tooMuchData(qint64(1) << 20));
    }
};

QTEST_GUILESS_MAIN(TestHostileSheets)
#include "tst_HostileSheets.moc"
