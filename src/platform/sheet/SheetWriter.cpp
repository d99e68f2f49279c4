/*
 * Streams cells into a single-sheet .xlsx file. open() creates the target and a temporary file.
 * Cells are then written row by row with rows never going back; each row's cell XML is collected,
 * put in column order, and appended to a pending buffer that is compressed into the temporary file
 * about every 256 KiB. close() builds the worksheet's head (dimension, column widths) and tail
 * (merges, page set-up, footer), then writes the zip with the fixed parts and a sheet1.xml made of
 * the deflated head, the precompressed rows and the deflated tail. Any invalid call goes through
 * fail(), which makes close() fail and remove the target; an unclosed writer discards its file
 * when destroyed.
 */
#include "platform/sheet/SheetWriter.h"

#include "platform/sheet/ZipWriter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Why writing into folder failed, in Chinese: a full disk is named as such
// (the file's own text may only say "Unknown error"), which follows in
// brackets.
QString writeFailure(const QString& folder, const QString& deviceText) {
    // A disk counts as full below 1 MiB free; an unknown disk is never reported as full.
    const QStorageInfo disk(folder);
    const bool full = disk.isValid() && disk.bytesAvailable() < (qint64(1) << 20);
    return (full ? QStringLiteral("磁盘空间不足") : QStringLiteral("写入出错")) +
           QStringLiteral("（") + deviceText + QStringLiteral("）");
}

// zlib's level 2: on a big list about three times as fast as the default
// level for a file about a quarter larger.  Compressing is most of the cost
// of writing a big sheet.
constexpr int CompressionLevel = 2;
// Finished rows are compressed in pieces of about this size.
constexpr qsizetype PieceBytes = 256 * 1024;
// Counted in Unicode code points, not UTF-16 units, in setFooter().
constexpr int FooterMaxLength = 255;

// Index of each style in styles.xml's cellXfs (0 is the default).
int styleIndex(SheetWriter::Style style) {
    // The numbers must match the order of the xf entries in cellXfs written by styles().
    switch (style) {
    case SheetWriter::Style::None:
        return 0;
    case SheetWriter::Style::Title:
        return 1;
    case SheetWriter::Style::Header:
        return 2;
    case SheetWriter::Style::FramedCentred:
        return 3;
    case SheetWriter::Style::Framed:
        return 4;
    }
    return 0;
}

void appendInt(QByteArray& out, qint64 v) {
    // Twenty characters hold any qint64 with its sign, so 24 always suffices.
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr - buf);
}

// A cell's style attribute; the default style needs none.
void appendStyle(QByteArray& out, SheetWriter::Style style) {
    if (style == SheetWriter::Style::None)
        return;
    out += " s=\"";
    appendInt(out, styleIndex(style));
    out += '"';
}

// A number as the spreadsheet stores it: 16 significant digits ("%.16G").
void appendNumber(QByteArray& out, double v) {
    // Whole values below 1e15 are written as plain integers (42.0 gives "42"); anything else goes
    // through to_chars with 16 significant digits, so 0.1 gives "0.1" and 1e20 gives "1E+20".
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        appendInt(out, qint64(v));
        return;
    }
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 16);
    for (char* p = buf; p != r.ptr; ++p)
        if (*p == 'e')
            *p = 'E';
    out.append(buf, r.ptr - buf);
}

// "A1" style reference of a cell.
void appendRef(QByteArray& out, int row, int column) {
    // Bijective base 26, built from the last letter backwards: column 0 is A, 25 is Z, 26 is AA
    // (27 gives 'A', then 1 gives 'A') and 27 is AB; row 0 becomes 1, so (0, 0) gives "A1".
    char letters[4];
    int n = 0;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters[n++] = char('A' + (c - 1) % 26);
    while (n > 0)
        out.append(letters[--n]);
    appendInt(out, qint64(row) + 1);
}

// Text as XML character data in UTF-8: markup characters as entities,
// control characters (other than tab and line feed, which XML cannot carry
// otherwise) as the spreadsheet's "_xHHHH_".
void appendEscaped(QByteArray& out, QStringView text) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = text[i].unicode();
        if (u < 0x80) {
            if (u == '&')
                out.append("&amp;", 5);
            else if (u == '<')
                out.append("&lt;", 4);
            else if (u == '>')
                out.append("&gt;", 4);
            else if (u < 0x20 && u != '\t' && u != '\n') {
                // A control character is written as its code in four hex digits, so U+0001 becomes
                // "_x0001_".
                static const char hex[] = "0123456789ABCDEF";
                const char code[] = {'_', 'x', '0', '0', hex[u >> 4], hex[u & 15], '_'};
                out.append(code, sizeof code);
            } else
                out.append(char(u));
            continue;
        }
        // A valid surrogate pair is joined into one code point; a lone surrogate cannot be written
        // in UTF-8 and becomes U+FFFD.
        if (QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(u), text[++i].unicode());
        else if (QChar::isSurrogate(u))
            u = 0xFFFD;
        char bytes[4];
        int len;
        // Hand-made UTF-8 in two, three or four bytes, for example U+00E9 gives C3 A9 and a CJK
        // character gives three bytes.
        if (u < 0x800) {
            bytes[0] = char(0xC0 | (u >> 6));
            bytes[1] = char(0x80 | (u & 0x3F));
            len = 2;
        } else if (u < 0x10000) {
            bytes[0] = char(0xE0 | (u >> 12));
            bytes[1] = char(0x80 | ((u >> 6) & 0x3F));
            bytes[2] = char(0x80 | (u & 0x3F));
            len = 3;
        } else {
            bytes[0] = char(0xF0 | (u >> 18));
            bytes[1] = char(0x80 | ((u >> 12) & 0x3F));
            bytes[2] = char(0x80 | ((u >> 6) & 0x3F));
            bytes[3] = char(0x80 | (u & 0x3F));
            len = 4;
        }
        out.append(bytes, len);
    }
}

QByteArray escaped(const QString& text) {
    QByteArray out;
    // Three bytes per UTF-16 unit fit CJK text exactly; entities or escapes may still make the
    // array grow.
    out.reserve(text.size() * 3);
    appendEscaped(out, text);
    return out;
}

bool isAsciiSpace(QChar c) {
    const char16_t u = c.unicode();
    // Space plus the range tab to carriage return (tab, line feed, vertical tab, form feed,
    // carriage return).
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// Longest text a cell holds, without splitting a surrogate pair.
QStringView cellText(const QString& text) {
    QStringView cut(text);
    if (cut.size() <= SheetWriter::MaxTextLength)
        return cut;
    // When the cut would leave a high surrogate without its partner, that unit is dropped too, so
    // the text is one unit shorter.
    cut = cut.left(SheetWriter::MaxTextLength);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// The column width as stored: the width in characters of the standard
// font's widest digit (7 pixels) plus the cell's padding (5 pixels), in
// 1/256 of a digit.
double storedWidth(double width) {
    // At one character or more, the width becomes round(width × 7) pixels plus 5 of padding,
    // divided by 7 and truncated to 1/256: width 10 gives 75 pixels, 2742/256 = 10.7109375. Below
    // one character, padding is part of the rounded pixels: 0.5 gives 6 pixels, 219/256.
    const double digit = 7, padding = 5;
    if (width < 1)
        return double(quint16(double(quint16(width * (digit + padding) + 0.5)) / digit * 256)) /
               256;
    return double(quint16((double(quint16(width * digit + 0.5)) + padding) / digit * 256)) / 256;
}

const char xmlHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

QByteArray contentTypes() {
    return QByteArray(xmlHead) +
           "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
           "<Default Extension=\"rels\" "
           "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
           "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
           "<Override PartName=\"/docProps/app.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.extended-properties+xml\"/>"
           "<Override PartName=\"/docProps/core.xml\" "
           "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/>"
           "<Override PartName=\"/xl/styles.xml\" "
           "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/"
           ">"
           "<Override PartName=\"/xl/workbook.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
           "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
           "ContentType=\"application/"
           "vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
           "</Types>";
}

QByteArray packageRelations() {
    return QByteArray(xmlHead) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/package/2006/"
           "relationships/metadata/core-properties\" Target=\"docProps/core.xml\"/>"
           "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/extended-properties\" Target=\"docProps/app.xml\"/>"
           "</Relationships>";
}

QByteArray appProperties() {
    return QByteArray(xmlHead) +
           "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "extended-properties\" xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "docPropsVTypes\"><Application>Microsoft Excel</Application><DocSecurity>0</DocSecurity>"
           "<ScaleCrop>false</ScaleCrop><HeadingPairs><vt:vector size=\"2\" baseType=\"variant\">"
           "<vt:variant><vt:lpstr>Worksheets</vt:lpstr></vt:variant><vt:variant><vt:i4>1</vt:i4>"
           "</vt:variant></vt:vector></HeadingPairs><TitlesOfParts><vt:vector size=\"1\" "
           "baseType=\"lpstr\"><vt:lpstr>Sheet1</vt:lpstr></vt:vector></TitlesOfParts>"
           "<LinksUpToDate>false</LinksUpToDate><SharedDoc>false</SharedDoc>"
           "<HyperlinksChanged>false</HyperlinksChanged><AppVersion>12.0000</AppVersion>"
           "</Properties>";
}

QByteArray coreProperties(const QString& title) {
    // The same UTC second is written as both created and modified time.
    const QByteArray now =
        QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddThh:mm:ssZ")).toLatin1();
    QByteArray out = QByteArray(xmlHead) +
                     "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/"
                     "metadata/core-properties\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                     "xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                     "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // An empty title leaves out dc:title entirely; any other title is escaped as XML text.
    if (!title.isEmpty())
        out += "<dc:title>" + escaped(title) + "</dc:title>";
    out += "<dc:creator></dc:creator><cp:lastModifiedBy></cp:lastModifiedBy>"
           "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" +
           now + "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now +
           "</dcterms:modified></cp:coreProperties>";
    return out;
}

QByteArray workbook() {
    return QByteArray(xmlHead) +
           "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
           "<fileVersion appName=\"xl\" lastEdited=\"4\" lowestEdited=\"4\" rupBuild=\"4505\"/>"
           "<workbookPr defaultThemeVersion=\"124226\"/><bookViews><workbookView xWindow=\"240\" "
           "yWindow=\"15\" windowWidth=\"16095\" windowHeight=\"9660\"/></bookViews><sheets>"
           "<sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
           "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/></workbook>";
}

QByteArray workbookRelations() {
    return QByteArray(xmlHead) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
           "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
           "relationships/styles\" Target=\"styles.xml\"/>"
           "</Relationships>";
}

// The five cell styles, in the order of styleIndex(): default; title ("宋体"
// 16, bold, centred both ways); header (9 points, bold, thin borders, centred
// both ways); framed and centred across; framed.
QByteArray styles() {
    return QByteArray(xmlHead) +
           "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
           "<fonts count=\"4\">"
           "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font>"
           "<font><b/><sz val=\"16\"/><name val=\"宋体\"/><family val=\"2\"/>"
           "</font>"
           "<font><b/><sz val=\"9\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font>"
           "<font><sz val=\"9\"/><name val=\"Calibri\"/><family val=\"2\"/>"
           "</font>"
           "</fonts>"
           "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
           "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
           "<borders count=\"2\"><border><left/><right/><top/><bottom/><diagonal/></border>"
           "<border><left style=\"thin\"><color auto=\"1\"/></left><right style=\"thin\">"
           "<color auto=\"1\"/></right><top style=\"thin\"><color auto=\"1\"/></top>"
           "<bottom style=\"thin\"><color auto=\"1\"/></bottom><diagonal/></border></borders>"
           "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
           "</cellStyleXfs>"
           "<cellXfs count=\"5\">"
           "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
           "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" "
           "applyAlignment=\"1\"><alignment horizontal=\"center\" vertical=\"center\"/></xf>"
           "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
           "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\" "
           "vertical=\"center\"/></xf>"
           "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
           "applyBorder=\"1\" applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>"
           "<xf numFmtId=\"0\" fontId=\"3\" fillId=\"0\" borderId=\"1\" xfId=\"0\" applyFont=\"1\" "
           "applyBorder=\"1\"/>"
           "</cellXfs>"
           "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/>"
           "</cellStyles><dxfs count=\"0\"/><tableStyles count=\"0\" "
           "defaultTableStyle=\"TableStyleMedium9\" defaultPivotStyle=\"PivotStyleLight16\"/>"
           "</styleSheet>";
}

} // namespace

struct SheetWriter::Book {
    QFile file;
    // The compressed rows of sheetData.
    QTemporaryFile rows;
    // Carries one compressed stream across all calls to compressPending(); its CRC and sizes
    // describe the rows for the zip in close().
    ZipWriter::Deflater deflater{CompressionLevel};
    // Set by the first failed write to the temporary file; later pieces are then thrown away.
    bool writeFailed = false;

    QString title;
    std::map<int, double> widths;
    bool landscape = false;
    QString footer;
    // The mergeCell elements so far, counted in mergeCount, placed after sheetData by close().
    QByteArray merges;
    int mergeCount = 0;

    // The row being written: its cells' XML, and where each cell is in it.
    int row = -1;
    QByteArray cells;
    // Where one cell's XML sits in cells, so that finishRow() can reorder cells without parsing.
    struct Span {
        int column;
        qsizetype start;
        qsizetype size;
    };
    std::vector<Span> spans;
    // True while each cell's column is greater than the previous one in the row; a repeated or
    // lower column clears it.
    bool ordered = true;
    // Finished rows not yet compressed.
    QByteArray pending;
    // One cell's XML while it is made.
    QByteArray cell;

    // The extent of the written cells.
    bool any = false;
    // Meaningful only once any is true; the first row is set once, since rows never go back.
    int firstRow = 0, lastRow = 0, firstColumn = 0, lastColumn = 0;

    // pending is emptied even after a failure, so memory does not grow with the rows that can no
    // longer be written.
    void compressPending() {
        if (!writeFailed && !deflater.add(pending, rows))
            writeFailed = true;
        pending.resize(0);
    }
};

SheetWriter::SheetWriter() = default;

// A writer destroyed without close() removes the half-written target.
SheetWriter::~SheetWriter() {
    if (book_)
        discard();
}

bool SheetWriter::open(const QString& path) {
    // A second open() while a book is open is refused and leaves the open book as it was.
    if (book_)
        return false;
    error_.clear();
    auto book = std::make_unique<Book>();
    book->file.setFileName(path);
    if (!book->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error_ = QStringLiteral("无法创建文件 %1：%2")
                     .arg(QDir::toNativeSeparators(path), book->file.errorString());
        return false;
    }
    // The rows go into the system temporary folder, not next to the target.
    book->rows.setFileTemplate(QDir::tempPath() + QStringLiteral("/lansui-sheet-XXXXXX"));
    if (!book->rows.open()) {
        error_ =
            QStringLiteral("无法创建文件 %1：%2")
                .arg(QDir::toNativeSeparators(book->rows.fileTemplate()), book->rows.errorString());
        // The target just created is closed and removed, so a failed open leaves no empty file
        // behind.
        book->file.close();
        QFile::remove(path);
        return false;
    }
    path_ = path;
    book_ = std::move(book);
    failed_ = false;
    return true;
}

void SheetWriter::setDocumentTitle(const QString& title) {
    if (book_)
        book_->title = title;
}

void SheetWriter::setColumnWidth(int column, double width) {
    // The negated comparison also ignores a NaN width, not just zero and negative ones; only a
    // width that is kept checks its column.
    if (!book_ || !(width > 0))
        return;
    if (column < 0 || column >= MaxColumns) {
        fail();
        return;
    }
    // A later width for the same column replaces the earlier one.
    book_->widths[column] = width;
}

void SheetWriter::setLandscape() {
    if (book_)
        book_->landscape = true;
}

void SheetWriter::setFooter(const QString& codes) {
    if (!book_)
        return;
    // Measured in code points, so a character outside the BMP counts once, matching
    // FooterMaxLength.
    if (codes.toUcs4().size() > FooterMaxLength) {
        fail();
        return;
    }
    book_->footer = codes;
}

void SheetWriter::merge(int row, int firstColumn, int lastColumn, const QString& text,
                        Style style) {
    if (!book_)
        return;
    // A one-column range is an ordinary cell with no mergeCell entry.
    if (firstColumn == lastColumn) {
        writeText(row, firstColumn, text, style);
        return;
    }
    if (firstColumn > lastColumn)
        std::swap(firstColumn, lastColumn);
    if (lastColumn >= MaxColumns || firstColumn < 0) {
        fail();
        return;
    }
    // The covered cells get blanks of the same style so that the borders run across the whole
    // merged area; with Style::None no blanks are written.
    writeText(row, firstColumn, text, style);
    for (int c = firstColumn + 1; c <= lastColumn; ++c)
        writeBlank(row, c, style);
    QByteArray& m = book_->merges;
    m += "<mergeCell ref=\"";
    appendRef(m, row, firstColumn);
    m += ':';
    appendRef(m, row, lastColumn);
    m += "\"/>";
    ++book_->mergeCount;
}

QByteArray* SheetWriter::startCell(int row, int column, Style style) {
    if (!book_)
        return nullptr;
    Book& b = *book_;
    // Rows may repeat but never go back; a lower row than the current one fails the whole sheet,
    // while columns within a row may come in any order.
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns || row < b.row) {
        fail();
        return nullptr;
    }
    // Moving to a new row finishes the previous one before anything of the new row is stored.
    if (row != b.row) {
        finishRow();
        b.row = row;
    }
    if (!b.any) {
        b.any = true;
        b.firstRow = b.lastRow = row;
        b.firstColumn = b.lastColumn = column;
    } else {
        b.lastRow = row;
        b.firstColumn = std::min(b.firstColumn, column);
        b.lastColumn = std::max(b.lastColumn, column);
    }
    // One buffer reused for every cell; the caller appends attributes and content, and addCell()
    // copies the result into the row.
    QByteArray& c = b.cell;
    c.resize(0);
    c += "<c r=\"";
    appendRef(c, row, column);
    c += '"';
    appendStyle(c, style);
    // The pointer stays valid only until the next cell is started.
    return &c;
}

void SheetWriter::addCell(int column) {
    Book& b = *book_;
    // A column not above the previous one, including a repeat, forces the sort in finishRow().
    if (!b.spans.empty() && column <= b.spans.back().column)
        b.ordered = false;
    // The span records the offset before the append, so it points at this cell's XML.
    b.spans.push_back({column, b.cells.size(), b.cell.size()});
    b.cells += b.cell;
}

void SheetWriter::finishRow() {
    Book& b = *book_;
    if (b.spans.empty())
        return;
    QByteArray& out = b.pending;
    out += "<row r=\"";
    appendInt(out, qint64(b.row) + 1);
    out += "\">";
    // Cells written in ascending columns are copied as they are, with no sort.
    if (b.ordered) {
        out += b.cells;
    } else {
        // Cells came out of column order: put them in order, the last one
        // written to a column replacing earlier ones.
        std::stable_sort(
            b.spans.begin(), b.spans.end(),
            [](const Book::Span& x, const Book::Span& y) { return x.column < y.column; });
        for (size_t i = 0; i < b.spans.size(); ++i) {
            if (i + 1 < b.spans.size() && b.spans[i + 1].column == b.spans[i].column)
                continue;
            out.append(b.cells.constData() + b.spans[i].start, b.spans[i].size);
        }
    }
    out += "</row>";
    b.cells.resize(0);
    b.spans.clear();
    b.ordered = true;
    // Compression waits until about PieceBytes of rows have built up, so the deflater is called in
    // large pieces.
    if (out.size() >= PieceBytes)
        b.compressPending();
}

void SheetWriter::writeText(int row, int column, const QString& text, Style style) {
    // With Style::None this writes nothing at all.
    if (text.isEmpty()) {
        // An empty text is no text: the cell is blank.
        writeBlank(row, column, style);
        return;
    }
    QByteArray* cell = startCell(row, column, style);
    if (!cell)
        return;
    QByteArray& c = *cell;
    const QStringView value = cellText(text);
    // Leading or trailing white space needs xml:space="preserve", or readers may strip it.
    c += isAsciiSpace(value.front()) || isAsciiSpace(value.back())
             ? QByteArrayView(" t=\"inlineStr\"><is><t xml:space=\"preserve\">")
             : QByteArrayView(" t=\"inlineStr\"><is><t>");
    appendEscaped(c, value);
    c += "</t></is></c>";
    addCell(column);
}

void SheetWriter::writeNumber(int row, int column, double value, Style style) {
    // NaN and infinities become a blank cell, which with Style::None is no cell.
    if (!std::isfinite(value)) {
        // A spreadsheet has no infinite or undefined number.
        writeBlank(row, column, style);
        return;
    }
    QByteArray* cell = startCell(row, column, style);
    if (!cell)
        return;
    QByteArray& c = *cell;
    c += "><v>";
    appendNumber(c, value);
    c += "</v></c>";
    addCell(column);
}

void SheetWriter::writeBlank(int row, int column, Style style) {
    // A blank cell carries only its style, so without a style there is nothing to write.
    if (style == Style::None)
        return;
    QByteArray* cell = startCell(row, column, style);
    if (!cell)
        return;
    *cell += "/>";
    addCell(column);
}

bool SheetWriter::close() {
    if (!book_)
        return false;
    // The last row is still only in the row buffers; it must be finished and compressed before the
    // stream is ended.
    finishRow();
    Book& b = *book_;
    if (!b.pending.isEmpty())
        b.compressPending();
    // Ending the stream and flushing the temporary file both have to succeed before its bytes can
    // be copied into the zip.
    if (!b.writeFailed && !(b.deflater.end(false, b.rows) && b.rows.flush()))
        b.writeFailed = true;

    QByteArray head =
        QByteArray(xmlHead) +
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<dimension ref=\"";
    // The dimension is "A1" when nothing was written, a single cell reference for one cell, and a
    // range such as "A1:F20" otherwise.
    appendRef(head, b.any ? b.firstRow : 0, b.any ? b.firstColumn : 0);
    if (b.any && (b.lastRow != b.firstRow || b.lastColumn != b.firstColumn)) {
        head += ':';
        appendRef(head, b.lastRow, b.lastColumn);
    }
    head += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
            "<sheetFormatPr defaultRowHeight=\"15\"/>";
    // std::map iterates in ascending column order, which keeps the col elements in order.
    if (!b.widths.empty()) {
        head += "<cols>";
        for (const auto& [column, width] : b.widths) {
            head += "<col min=\"";
            appendInt(head, column + 1);
            head += "\" max=\"";
            appendInt(head, column + 1);
            head += "\" width=\"";
            appendNumber(head, storedWidth(width));
            head += "\" customWidth=\"1\"/>";
        }
        head += "</cols>";
    }
    head += "<sheetData>";

    QByteArray tail = "</sheetData>";
    // An empty mergeCells element is left out entirely.
    if (b.mergeCount > 0) {
        tail += "<mergeCells count=\"";
        appendInt(tail, b.mergeCount);
        tail += "\">" + b.merges + "</mergeCells>";
    }
    tail += "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
            "footer=\"0.3\"/>";
    if (b.landscape)
        tail += "<pageSetup orientation=\"landscape\"/>";
    if (!b.footer.isEmpty())
        tail += "<headerFooter><oddFooter>" + escaped(b.footer) + "</oddFooter></headerFooter>";
    tail += "</worksheet>";

    bool written = false;
    // The zip is only built when neither the rows nor any cell call failed.
    if (!b.writeFailed && !failed_) {
        // sheet1.xml is put together from three pieces: the deflated head, the rows read back from
        // the temporary file with the deflater's CRC and sizes, and the deflated tail.
        const ZipWriter::Piece first = ZipWriter::deflate(head, CompressionLevel, false);
        ZipWriter::Piece rows;
        rows.device = &b.rows;
        rows.crc = b.deflater.crc();
        rows.size = b.deflater.size();
        rows.compressedSize = b.deflater.compressedSize();
        const ZipWriter::Piece last = ZipWriter::deflate(tail, CompressionLevel, true);
        ZipWriter zip(b.file);
        // The chain stops at the first part that fails, and finish() writes the zip's directory
        // last.
        written = zip.add("[Content_Types].xml", contentTypes(), CompressionLevel) &&
                  zip.add("_rels/.rels", packageRelations(), CompressionLevel) &&
                  zip.add("docProps/app.xml", appProperties(), CompressionLevel) &&
                  zip.add("docProps/core.xml", coreProperties(b.title), CompressionLevel) &&
                  zip.add("xl/workbook.xml", workbook(), CompressionLevel) &&
                  zip.add("xl/_rels/workbook.xml.rels", workbookRelations(), CompressionLevel) &&
                  zip.add("xl/styles.xml", styles(), CompressionLevel) &&
                  zip.add("xl/worksheets/sheet1.xml", {&first, &rows, &last}) && zip.finish();
    }
    // The rows wait in a temporary file: when that could not be written,
    // the temporary folder is named, not the target.
    const bool temporary = !failed_ && b.writeFailed;
    // The reason is worked out before the file is closed so that it uses the device's error text
    // from the failure itself.
    const QString reason =
        failed_     ? QStringLiteral("有单元格写入失败")
        : temporary ? writeFailure(QDir::tempPath(), b.rows.errorString())
                    : writeFailure(QFileInfo(path_).absolutePath(), b.file.errorString());
    b.file.close();
    // Closing flushes the target, so an error at close also counts as a failed write.
    if (b.file.error() != QFileDevice::NoError)
        written = false;
    // Resetting the book closes the temporary file, which QTemporaryFile removes by default.
    book_.reset();
    if (!written) {
        error_ = temporary ? QStringLiteral("无法写入临时文件夹 %1：%2")
                                 .arg(QDir::toNativeSeparators(QDir::tempPath()), reason)
                           : QStringLiteral("无法写入文件 %1：%2")
                                 .arg(QDir::toNativeSeparators(path_), reason);
        // The incomplete target is removed, so a failed close never leaves a partial file.
        QFile::remove(path_);
        return false;
    }
    return true;
}

void SheetWriter::discard() {
    book_.reset();
    // path_ is empty only when no open() has ever succeeded.
    if (!path_.isEmpty())
        QFile::remove(path_);
}
