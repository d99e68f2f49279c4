/*
 * Reads one worksheet of an .xlsx package, which is a zip archive opened with libzip, by streaming
 * the sheet's XML. load() follows the package relationships to the workbook part, finds the named
 * sheet through the workbook's own relationships, parses shared strings and styles in full, and
 * then only opens the sheet part; every part is parsed as it is unpacked, under byte, depth and
 * piece bounds enforced by XmlPart. nextRow() then pulls tokens one row at a time and turns each
 * cell into text with cellValue(), using the shared strings, the date styles and the workbook's
 * 1900 or 1904 date base. Shared strings are charged to the SheetBudget while they are held,
 * whereas each row read is only checked against the budget. Any failure sets error_ through
 * fail(), and nextRow() returns false from then on.
 */
#include "platform/sheet/XlsxSheetSource.h"

#include "platform/sheet/CellText.h"
#include "platform/sheet/SheetReadError.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <utility>

#include <zip.h>

namespace {

using Status = XmlPart::Status;

// Parses one part with parse(part) as it is unpacked.  parse returns Ok,
// Missing (not the part expected) or Damaged; a failure of the part itself
// (damaged, past a bound) wins over what the parser saw.
template <typename Parse>
Status parsePart(zip_t* zip, const QString& name, const XmlPart::Bounds& bounds, Parse parse) {
    // Failing to open the part (for example Missing) is returned before the parser runs.
    XmlPart part;
    const Status opened = part.open(zip, name, bounds);
    if (opened != Status::Ok)
        return opened;
    const Status parsed = parse(part);
    // A parser that stops early because the part failed may return Ok, so the part's own status
    // has to be checked first.
    if (part.status() != Status::Ok)
        return part.status();
    return parsed;
}

// Part names inside the package, without a leading slash.
QString resolve(const QString& baseDir, const QString& target) {
    // A target starting with a slash is taken from the package root.
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString path = baseDir.isEmpty() ? target : baseDir + u'/' + target;
    QStringList parts;
    // ".." drops the last part and cannot climb above the root: base "xl" with target
    // "../docProps/app.xml" yields "docProps/app.xml".
    for (const QString& p : path.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(u'/');
}

// "xl/workbook.xml" gives "xl"; a name without a slash gives an empty string.
QString dirOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels", and "a.xml" gives "_rels/a.xml.rels".
QString relsOf(const QString& part) {
    const QString dir = dirOf(part);
    const QString file = part.mid(dir.isEmpty() ? 0 : dir.size() + 1);
    return (dir.isEmpty() ? QString() : dir + u'/') + QStringLiteral("_rels/") + file +
           QStringLiteral(".rels");
}

struct Relationship {
    QString type;
    QString target;
};

// When an Id occurs twice, QHash::insert keeps the later entry; the parser itself always returns
// Ok.
Status parseRelationships(XmlPart& xml, QHash<QString, Relationship>& out) {
    while (xml.next()) {
        if (xml.token() == QXmlStreamReader::StartElement &&
            xml.tag() == QLatin1String("Relationship")) {
            const auto a = xml.attributes();
            out.insert(a.value(QLatin1String("Id")).toString(),
                       {a.value(QLatin1String("Type")).toString(),
                        a.value(QLatin1String("Target")).toString()});
        }
    }
    return Status::Ok;
}

// Compares only the last segment of the relationship type URI, so a kind of "worksheet" matches
// any type ending in "/worksheet".
bool typeIs(const Relationship& r, QLatin1String kind) {
    return r.type.endsWith(u'/' + QString(kind));
}

struct SheetEntry {
    QString name;
    QString relationId;
};

// Ok, Missing when the part is no workbook (another kind of office file).
Status parseWorkbook(XmlPart& xml, QList<SheetEntry>& sheets, bool& date1904) {
    // std::exchange hands back the old value, so only the first start element is tested for being
    // the workbook root; a part with no elements at all also gives Missing.
    bool root = true;
    while (xml.next()) {
        if (xml.token() != QXmlStreamReader::StartElement)
            continue;
        if (std::exchange(root, false) && xml.tag() != QLatin1String("workbook"))
            return Status::Missing;
        const auto a = xml.attributes();
        if (xml.tag() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.tag() == QLatin1String("sheet")) {
            SheetEntry sheet;
            sheet.name = a.value(QLatin1String("name")).toString();
            // The relationship id is "r:id" in whichever namespace the file uses.
            for (const QXmlStreamAttribute& attr : a)
                if (attr.name() == QLatin1String("id") && !attr.namespaceUri().isEmpty())
                    sheet.relationId = attr.value().toString();
            sheets << sheet;
        }
    }
    return root ? Status::Missing : Status::Ok;
}

// Text of <t> elements, leaving out phonetic runs (<rPh>); at most maxChars
// of it, else the part fails as TextTooLong.
QString readRichText(XmlPart& xml, QLatin1String end, int maxChars) {
    // phonetic counts nesting depth, so text inside <t> counts only when no <rPh> is open; reading
    // stops at the end tag named by end.
    QString text;
    int phonetic = 0;
    bool inText = false;
    while (xml.next()) {
        const auto token = xml.token();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.tag() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.tag() == QLatin1String("t"))
                inText = phonetic == 0;
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.tag() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.tag() == QLatin1String("t"))
                inText = false;
            else if (xml.tag() == end)
                break;
        } else if (token == QXmlStreamReader::Characters && inText) {
            // The limit is checked before the text is added and before unescaping, which can only
            // shorten the text.
            if (text.size() + xml.text().size() > maxChars) {
                xml.fail(Status::TextTooLong);
                return QString();
            }
            text += xml.text();
        }
    }
    return CellText::unescape(text);
}

// Missing stands for "more strings than the limit"; the strings held are
// counted in the budget (Damaged with *overBudget set when they do not fit).
Status parseSharedStrings(XmlPart& xml, QStringList& out, qint64 limit, int maxChars,
                          SheetBudget& budget, bool* overBudget) {
    while (xml.next()) {
        if (xml.token() == QXmlStreamReader::StartElement && xml.tag() == QLatin1String("si")) {
            // Checked before each new string, so at most limit strings are held; Missing is a
            // signal here, not a missing part.
            if (out.size() >= limit)
                return Status::Missing;
            QString text = readRichText(xml, QLatin1String("si"), maxChars);
            // Each string is charged for its QString object plus its text, and the charge stays
            // taken while it sits in out.
            if (!budget.take(qint64(sizeof(QString)) + SheetBudget::cost(text))) {
                *overBudget = true;
                return Status::Damaged;
            }
            out << std::move(text);
        }
    }
    return Status::Ok;
}

// A number format shows a date or time when it has date or time letters
// outside quoted text, escapes and [colour]/[condition] brackets.
bool isDateFormat(const QString& code) {
    // "yyyy-mm-dd" is a date at its first y, and "[h]:mm" is one through its bracket; "0.00" is
    // not, and neither is "[Red]0", since "red" does not start with h, m or s, so reading jumps
    // past the bracket.
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            // A closing quote ends quoted text; every other character inside the quotes is
            // skipped.
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The escape character and the character after it are both skipped, so "\d" does not
            // count as a date letter.
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // [h], [mm], [ss] are elapsed times; others are colours or conditions.
            if (!inside.isEmpty() && QStringLiteral("hms").contains(inside[0]) &&
                inside.count(inside[0]) == inside.size())
                return true;
            // An unclosed bracket ends the scan; the rest of the code does not count.
            if (close < 0)
                break;
            i = close;
        } else if (QStringLiteral("dmyhsDMYHS").contains(c) ||
                   // Chinese formats: 年月日, 时分秒, 上午/下午.
                   QStringLiteral("年月日时分秒").contains(c)) {
            return true;
        }
    }
    return false;
}

// Built-in number format ids that count as dates when the styles part defines no numFmt with the
// same id.
bool builtInDate(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// dateStyles gets one entry for each <xf> inside <cellXfs>, in order, which is the index that a
// cell's "s" attribute uses; <xf> elements outside <cellXfs> are ignored.
Status parseStyles(XmlPart& xml, QVector<bool>& dateStyles) {
    QHash<int, bool> custom;
    bool inCellXfs = false;
    while (xml.next()) {
        const auto token = xml.token();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.tag() == QLatin1String("numFmt")) {
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              isDateFormat(a.value(QLatin1String("formatCode")).toString()));
            } else if (xml.tag() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.tag() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                // A custom numFmt overrides the built-in meaning of its id, but only if it came
                // before this <xf> in the part.
                dateStyles << custom.value(id, builtInDate(id));
            }
        } else if (token == QXmlStreamReader::EndElement &&
                   xml.tag() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return Status::Ok;
}

// "AB12" -> 27; -1 when there are no letters.
int columnOf(QStringView ref) {
    // Upper and lower case are both accepted, and reading stops at the first non-letter. For
    // "AB12": A gives 1, then B gives 1*26+2 = 28, and the result is 27. More than three letters
    // gives -1.
    int column = 0;
    int letters = 0;
    for (const QChar c : ref) {
        const char16_t u = c.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            break;
        column = column * 26 + (u - u'A' + 1);
        if (++letters > 3)
            return -1;
    }
    return letters == 0 ? -1 : column - 1;
}

// Columns past MaxColumns are dropped in nextRow(); a row number past MaxRows counts as damage.
constexpr int MaxColumns = 16384;
constexpr int MaxRows = 1048576;

} // namespace

// The sheet part is closed before the archive it reads from is discarded.
XlsxSheetSource::~XlsxSheetSource() {
    sheet_.close();
    if (zip_)
        zip_discard(zip_);
}

XlsxSheetSource::Limits& XlsxSheetSource::limits() {
    static Limits l;
    return l;
}

std::unique_ptr<XlsxSheetSource> XlsxSheetSource::open(const QString& path,
                                                       const QString& sheetName, QString* error,
                                                       SheetBudget* budget) {
    std::unique_ptr<XlsxSheetSource> source(new XlsxSheetSource);
    if (budget)
        source->budget_ = budget;
    if (!source->load(path, sheetName)) {
        if (error)
            *error = source->error_;
        return nullptr;
    }
    return source;
}

// Picks the message for the status, quoting the bound that was exceeded; it always returns false,
// so callers can return its result directly.
bool XlsxSheetSource::fail(Status status, const QString& part, const XmlPart::Bounds& b) {
    switch (status) {
    case Status::TooLarge:
        error_ = sheetreaderror::partTooLarge(part, b.bytes);
        break;
    case Status::TooDeep:
        error_ = sheetreaderror::tooDeep(part, b.depth);
        break;
    case Status::PieceTooLarge:
        error_ = sheetreaderror::pieceTooLarge(part, b.pieceBytes);
        break;
    case Status::TextTooLong:
        error_ = sheetreaderror::textTooLong(part, limits().cellChars);
        break;
    case Status::Missing:
        error_ = sheetreaderror::notSpreadsheet();
        break;
    default:
        error_ = sheetreaderror::damaged();
        break;
    }
    return false;
}

bool XlsxSheetSource::load(const QString& path, const QString& sheetName) {
    int code = 0;
    // Only "cannot open" and "no such file" errors count as an unreadable path; any other libzip
    // error, such as a file that is not a zip, counts as damaged.
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip_) {
        error_ = code == ZIP_ER_OPEN || code == ZIP_ER_NOENT ? sheetreaderror::cannotOpen(path)
                                                             : sheetreaderror::damaged();
        return false;
    }
    const Limits& limit = limits();
    const auto bounds = [&](qint64 bytes) {
        return XmlPart::Bounds{bytes, limit.depth, limit.pieceBytes};
    };
    const auto failed = [&](const QString& part, qint64 bytes, Status e) {
        return fail(e, part, bounds(bytes));
    };
    const auto parse = [&](const QString& part, qint64 bytes, auto parser) {
        return parsePart(zip_, part, bounds(bytes), parser);
    };

    // Package -> workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QHash<QString, Relationship> rels;
    const QString packageRels = QStringLiteral("_rels/.rels");
    // A package without this relationships part is allowed, and the default workbook name is used
    // instead.
    Status e = parse(packageRels, limit.otherBytes,
                     [&](XmlPart& xml) { return parseRelationships(xml, rels); });
    if (e != Status::Ok && e != Status::Missing)
        return failed(packageRels, limit.otherBytes, e);
    for (const Relationship& r : std::as_const(rels))
        if (typeIs(r, QLatin1String("officeDocument")))
            workbookPart = resolve(QString(), r.target);

    QList<SheetEntry> sheets;
    // The workbook part must be present and must have <workbook> as its root, otherwise Missing is
    // reported as "not a spreadsheet".
    e = parse(workbookPart, limit.otherBytes,
              [&](XmlPart& xml) { return parseWorkbook(xml, sheets, date1904_); });
    if (e != Status::Ok)
        return failed(workbookPart, limit.otherBytes, e);

    rels.clear();
    const QString workbookRels = relsOf(workbookPart);
    e = parse(workbookRels, limit.otherBytes,
              [&](XmlPart& xml) { return parseRelationships(xml, rels); });
    if (e != Status::Ok)
        return failed(workbookRels, limit.otherBytes, e == Status::Missing ? Status::Damaged : e);

    const QString base = dirOf(workbookPart);
    QString sheetPart;
    // The first sheet whose name matches, ignoring case, and whose relationship exists and has the
    // worksheet type is taken; other kinds of sheet are passed over.
    for (const SheetEntry& s : std::as_const(sheets)) {
        const auto r = rels.constFind(s.relationId);
        if (s.name.compare(sheetName, Qt::CaseInsensitive) == 0 && r != rels.constEnd() &&
            typeIs(*r, QLatin1String("worksheet"))) {
            sheetPart = resolve(base, r->target);
            break;
        }
    }
    if (sheetPart.isEmpty()) {
        error_ = sheetreaderror::noSheet(sheetName);
        return false;
    }

    // Only the shared strings and styles parts are read; each gets its own byte bound, with the
    // larger stringsBytes used for shared strings.
    for (const Relationship& r : std::as_const(rels)) {
        const QString part = resolve(base, r.target);
        qint64 bytes = limit.otherBytes;
        if (typeIs(r, QLatin1String("sharedStrings"))) {
            bytes = limit.stringsBytes;
            bool tooMany = false;
            bool overBudget = false;
            e = parse(part, bytes, [&](XmlPart& xml) {
                const Status parsed = parseSharedStrings(xml, sharedStrings_, limit.strings,
                                                         limit.cellChars, *budget_, &overBudget);
                // Too many strings is recoded as Damaged so that a Missing from opening (no shared
                // strings part, which is allowed) is not mistaken for it. The e == Damaged check
                // lets a failure of the part itself, such as TooLarge, keep its own message.
                tooMany = parsed == Status::Missing;
                return tooMany ? Status::Damaged : parsed;
            });
            if ((tooMany || overBudget) && e == Status::Damaged) {
                sharedStrings_.clear();
                error_ = tooMany ? sheetreaderror::tooManyStrings(limit.strings)
                                 : sheetreaderror::tooMuchData(budget_->limit());
                return false;
            }
        } else if (typeIs(r, QLatin1String("styles"))) {
            e = parse(part, bytes, [&](XmlPart& xml) { return parseStyles(xml, dateStyles_); });
        } else {
            continue;
        }
        // A missing shared strings or styles part is allowed: cells then resolve no strings, and
        // no style counts as a date.
        if (e != Status::Ok && e != Status::Missing)
            return failed(part, bytes, e);
    }

    // Kept for the messages that nextRow() reports.
    sheetName_ = sheetName;
    // The sheet is only opened here, and nextRow() streams it; since a relationship pointed to it,
    // a missing part counts as damage.
    e = sheet_.open(zip_, sheetPart, bounds(limit.sheetBytes));
    if (e != Status::Ok)
        return failed(sheetPart, limit.sheetBytes, e == Status::Missing ? Status::Damaged : e);
    return true;
}

// A clean end of the part returns false with error_ left empty; a failure of the part sets error_
// through fail().
bool XlsxSheetSource::readToken() {
    if (sheet_.next())
        return true;
    if (sheet_.status() != Status::Ok)
        fail(sheet_.status(), sheet_.name(), sheet_.bounds());
    return false;
}

QString XlsxSheetSource::cellValue(const QString& type, int style, const QString& raw) const {
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = raw.toInt(&ok);
        // A shared string index that is not a number or is out of range gives an empty value, and
        // the cell is then dropped.
        return ok && i >= 0 && i < sharedStrings_.size() ? sharedStrings_[i] : QString();
    }
    if (type == QLatin1String("inlineStr") || type == QLatin1String("str"))
        return CellText::unescape(raw);
    if (type == QLatin1String("b"))
        return raw.trimmed() == QLatin1String("1") ? QStringLiteral("TRUE")
                                                   : QStringLiteral("FALSE");
    if (type == QLatin1String("e"))
        return raw;
    if (type == QLatin1String("d")) {
        QString d = raw;
        d.replace(u'T', u' ');
        // A value whose time is exactly midnight keeps only its first ten characters, the date.
        return d.endsWith(QLatin1String(" 00:00:00")) ? d.left(10) : d;
    }
    if (raw.isEmpty())
        return raw;
    bool ok = false;
    const double value = raw.toDouble(&ok);
    // Raw text that is not a number is passed on unchanged.
    if (!ok)
        return raw;
    // A style index out of range is treated as not a date, so the value is formatted as a plain
    // number.
    if (style >= 0 && style < dateStyles_.size() && dateStyles_[style])
        return CellText::dateTime(value, date1904_);
    return CellText::number(value);
}

// Cells that came out of column order are put in order; of a column given
// twice the last one counts.
bool XlsxSheetSource::endRow(SheetCells& cells, bool unordered) {
    // stable_sort keeps document order among cells of the same column, so the loop that follows
    // keeps the last of them: columns 2, 0, 2 become 0 and then the second 2.
    if (unordered) {
        std::stable_sort(cells.begin(), cells.end(),
                         [](const SheetCell& a, const SheetCell& b) { return a.column < b.column; });
        qsizetype kept = 0;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            if (kept > 0 && cells[kept - 1].column == cells[i].column)
                --kept;
            cells[kept++] = std::move(cells[i]);
        }
        cells.resize(kept);
    }
    // An empty row returns false, so nextRow() goes on to the next row instead of returning.
    return !cells.isEmpty();
}

bool XlsxSheetSource::nextRow(int& line, SheetCells& cells) {
    // Once the sheet has ended or failed, every later call returns false.
    if (sheetEnded_ || !error_.isEmpty())
        return false;
    const Limits& limit = limits();
    int row = 0;
    int column = -1;
    QString type;
    int style = 0;
    QString raw;
    bool capture = false;
    bool inCell = false;
    bool unordered = false;
    qint64 rowCost = 0;
    int phonetic = 0;
    while (readToken()) {
        const auto token = sheet_.token();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = sheet_.tag();
            if (name == QLatin1String("row")) {
                bool ok = false;
                const int r = sheet_.attributes().value(QLatin1String("r")).toInt(&ok);
                // Row numbers always increase: with lastRow_ at 5, a row with r="3" or with no r
                // becomes row 6.
                row = ok && r > lastRow_ ? r : lastRow_ + 1;
                if (row > MaxRows) {
                    error_ = sheetreaderror::damaged();
                    return false;
                }
                lastRow_ = row;
                cells.clear();
                column = -1;
                unordered = false;
                rowCost = 0;
            } else if (name == QLatin1String("c")) {
                // Counts every <c> element in the sheet, empty ones included, across all calls.
                if (++cellCount_ > limit.cells) {
                    error_ = sheetreaderror::tooManyCells(sheetName_, limit.cells);
                    return false;
                }
                const auto a = sheet_.attributes();
                const int c = columnOf(a.value(QLatin1String("r")));
                // A cell without a usable reference takes the next column; column is reset to -1
                // at each row, so a first such cell is column 0.
                column = c >= 0 ? c : column + 1;
                type = a.value(QLatin1String("t")).toString();
                // A missing "s" attribute reads as 0, the first cell format.
                style = a.value(QLatin1String("s")).toInt();
                raw.clear();
                inCell = true;
            } else if (inCell && phonetic == 0 &&
                       (name == QLatin1String("v") || name == QLatin1String("t"))) {
                capture = true;
            } else if (name == QLatin1String("rPh")) {
                ++phonetic;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (capture) {
                // Escapes (_x0009_) only ever shorten the text.
                if (raw.size() + sheet_.text().size() > limit.cellChars) {
                    error_ = sheetreaderror::cellTooLong(sheetName_, row, limit.cellChars);
                    return false;
                }
                raw += sheet_.text();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = sheet_.tag();
            if (name == QLatin1String("v") || name == QLatin1String("t")) {
                capture = false;
            } else if (name == QLatin1String("rPh")) {
                --phonetic;
            } else if (name == QLatin1String("c")) {
                inCell = false;
                // Cells past the last column and cells whose value is empty are left out of the
                // row.
                if (column >= 0 && column < MaxColumns) {
                    QString value = cellValue(type, style, raw);
                    if (!value.isEmpty()) {
                        // The row being read counts too, before anyone keeps it.
                        rowCost += qint64(sizeof(SheetCell)) + SheetBudget::cost(value);
                        // rowCost adds up every cell kept so far, so the check is made against the
                        // row as a whole.
                        if (!budget_->fits(rowCost)) {
                            error_ = sheetreaderror::tooMuchData(budget_->limit());
                            return false;
                        }
                        // The row is marked for sorting as soon as a cell's column is not greater
                        // than the previous one, duplicates included.
                        unordered = unordered || (!cells.isEmpty() && cells.last().column >= column);
                        cells.append({column, std::move(value)});
                    }
                }
            } else if (name == QLatin1String("row")) {
                if (endRow(cells, unordered)) {
                    line = row;
                    return true;
                }
            } else if (name == QLatin1String("sheetData")) {
                sheetEnded_ = true;
                return false;
            }
        }
    }
    // The part ended or stopped without closing <sheetData> and without any other error being
    // recorded.
    if (error_.isEmpty() && !sheetEnded_)
        error_ = sheetreaderror::damaged();
    return false;
}
