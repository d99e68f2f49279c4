#include "platform/sheet/XlsxSheetSource.h"

#include "platform/sheet/CellText.h"
#include "platform/sheet/SheetReadError.h"
#include "platform/sheet/ZipEntryDevice.h"

#include <QFile>
#include <QHash>
#include <utility>

#include <zip.h>

namespace {

using Entry = ZipEntryDevice::Status;

// Far past any spreadsheet program's last row, and far enough from the end
// of qint64 that counting on never overflows.
constexpr qint64 maxRowNumber = qint64(1) << 40;

// Parses one part with parse(xml) as it is unpacked.  parse returns Ok,
// Missing (not the part expected) or Damaged; a read failure of the entry
// (damaged or past the limit) wins over what the parser saw.
template <typename Parse>
Entry parsePart(zip_t* zip, const QString& name, qint64 limit, Parse parse) {
    ZipEntryDevice device;
    const Entry opened = device.open(zip, name, limit);
    if (opened != Entry::Ok)
        return opened;
    QXmlStreamReader xml(&device);
    const Entry parsed = parse(xml);
    if (device.status() != Entry::Ok)
        return device.status();
    return parsed;
}

// Part names inside the package, without a leading slash.
QString resolve(const QString& baseDir, const QString& target) {
    if (target.startsWith(u'/'))
        return target.mid(1);
    QString path = baseDir.isEmpty() ? target : baseDir + u'/' + target;
    QStringList parts;
    for (const QString& p : path.split(u'/', Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".."))
            parts.isEmpty() ? void() : parts.removeLast();
        else if (p != QLatin1String("."))
            parts << p;
    }
    return parts.join(u'/');
}

QString dirOf(const QString& part) {
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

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

Entry parseRelationships(QXmlStreamReader& xml, QHash<QString, Relationship>& out) {
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("Relationship")) {
            const auto a = xml.attributes();
            out.insert(a.value(QLatin1String("Id")).toString(),
                       {a.value(QLatin1String("Type")).toString(),
                        a.value(QLatin1String("Target")).toString()});
        }
    }
    return xml.hasError() ? Entry::Damaged : Entry::Ok;
}

bool typeIs(const Relationship& r, QLatin1String kind) {
    return r.type.endsWith(u'/' + QString(kind));
}

struct SheetEntry {
    QString name;
    QString relationId;
};

// Ok, Missing when the part is no workbook (another kind of office file),
// Damaged when it is not well-formed.
Entry parseWorkbook(QXmlStreamReader& xml, QList<SheetEntry>& sheets, bool& date1904) {
    bool root = true;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (std::exchange(root, false) && xml.name() != QLatin1String("workbook"))
            return Entry::Missing;
        const auto a = xml.attributes();
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto v = a.value(QLatin1String("date1904"));
            date1904 = v == QLatin1String("1") || v == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            SheetEntry sheet;
            sheet.name = a.value(QLatin1String("name")).toString();
            // The relationship id is "r:id" in whichever namespace the file uses.
            for (const QXmlStreamAttribute& attr : a)
                if (attr.name() == QLatin1String("id") && !attr.namespaceUri().isEmpty())
                    sheet.relationId = attr.value().toString();
            sheets << sheet;
        }
    }
    return xml.hasError() ? Entry::Damaged : root ? Entry::Missing : Entry::Ok;
}

// Text of <t> elements, leaving out phonetic runs (<rPh>).
QString readRichText(QXmlStreamReader& xml, QLatin1String end) {
    QString text;
    int phonetic = 0;
    bool inText = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t"))
                inText = phonetic == 0;
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == QLatin1String("t"))
                inText = false;
            else if (xml.name() == end)
                break;
        } else if (token == QXmlStreamReader::Characters && inText) {
            text += xml.text();
        }
    }
    return CellText::unescape(text);
}

// Missing stands for "more strings than the limit".
Entry parseSharedStrings(QXmlStreamReader& xml, QStringList& out, qint64 limit) {
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si")) {
            if (out.size() >= limit)
                return Entry::Missing;
            out << readRichText(xml, QLatin1String("si"));
        }
    }
    return xml.hasError() ? Entry::Damaged : Entry::Ok;
}

// A number format shows a date or time when it has date or time letters
// outside quoted text, escapes and [colour]/[condition] brackets.
bool isDateFormat(const QString& code) {
    bool quoted = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i);
            const QString inside = code.mid(i + 1, close < 0 ? -1 : close - i - 1).toLower();
            // [h], [mm], [ss] are elapsed times; others are colours or conditions.
            if (!inside.isEmpty() && QStringLiteral("hms").contains(inside[0]) &&
                inside.count(inside[0]) == inside.size())
                return true;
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

bool builtInDate(int id) {
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

Entry parseStyles(QXmlStreamReader& xml, QVector<bool>& dateStyles) {
    QHash<int, bool> custom;
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto a = xml.attributes();
            if (xml.name() == QLatin1String("numFmt")) {
                custom.insert(a.value(QLatin1String("numFmtId")).toInt(),
                              isDateFormat(a.value(QLatin1String("formatCode")).toString()));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == QLatin1String("xf")) {
                const int id = a.value(QLatin1String("numFmtId")).toInt();
                dateStyles << custom.value(id, builtInDate(id));
            }
        } else if (token == QXmlStreamReader::EndElement &&
                   xml.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return xml.hasError() ? Entry::Damaged : Entry::Ok;
}

// "AB12" -> 27; -1 when there are no letters.
int columnOf(QStringView ref) {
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

constexpr int MaxColumns = 16384;

} // namespace

XlsxSheetSource::~XlsxSheetSource() {
    xml_.setDevice(nullptr);
    sheet_.close();
    if (zip_)
        zip_discard(zip_);
}

XlsxSheetSource::Limits& XlsxSheetSource::limits() {
    static Limits l;
    return l;
}

std::unique_ptr<XlsxSheetSource> XlsxSheetSource::open(const QString& path,
                                                       const QString& sheetName, QString* error) {
    std::unique_ptr<XlsxSheetSource> source(new XlsxSheetSource);
    if (!source->load(path, sheetName)) {
        if (error)
            *error = source->error_;
        return nullptr;
    }
    return source;
}

bool XlsxSheetSource::load(const QString& path, const QString& sheetName) {
    int code = 0;
    zip_ = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!zip_) {
        error_ = code == ZIP_ER_OPEN || code == ZIP_ER_NOENT ? sheetreaderror::cannotOpen(path)
                                                             : sheetreaderror::damaged();
        return false;
    }
    const Limits& limit = limits();
    QString failedPart;
    qint64 failedLimit = 0;
    const auto fail = [&](Entry e) {
        if (e == Entry::TooLarge)
            error_ = sheetreaderror::partTooLarge(failedPart, failedLimit);
        else
            error_ =
                e == Entry::Damaged ? sheetreaderror::damaged() : sheetreaderror::notSpreadsheet();
        return false;
    };
    const auto parse = [&](const QString& part, qint64 bytes, auto parser) {
        failedPart = part;
        failedLimit = bytes;
        return parsePart(zip_, part, bytes, parser);
    };

    // Package -> workbook part.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    QHash<QString, Relationship> rels;
    Entry e = parse(QStringLiteral("_rels/.rels"), limit.otherBytes,
                    [&](QXmlStreamReader& xml) { return parseRelationships(xml, rels); });
    if (e == Entry::Damaged || e == Entry::TooLarge)
        return fail(e);
    for (const Relationship& r : std::as_const(rels))
        if (typeIs(r, QLatin1String("officeDocument")))
            workbookPart = resolve(QString(), r.target);

    QList<SheetEntry> sheets;
    e = parse(workbookPart, limit.otherBytes,
              [&](QXmlStreamReader& xml) { return parseWorkbook(xml, sheets, date1904_); });
    if (e != Entry::Ok)
        return fail(e);

    rels.clear();
    e = parse(relsOf(workbookPart), limit.otherBytes,
              [&](QXmlStreamReader& xml) { return parseRelationships(xml, rels); });
    if (e != Entry::Ok)
        return fail(e == Entry::Missing ? Entry::Damaged : e);

    const QString base = dirOf(workbookPart);
    QString sheetPart;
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

    for (const Relationship& r : std::as_const(rels)) {
        if (typeIs(r, QLatin1String("sharedStrings"))) {
            bool tooMany = false;
            e = parse(resolve(base, r.target), limit.stringsBytes, [&](QXmlStreamReader& xml) {
                const Entry parsed = parseSharedStrings(xml, sharedStrings_, limit.strings);
                tooMany = parsed == Entry::Missing;
                return tooMany ? Entry::Damaged : parsed;
            });
            if (tooMany && e == Entry::Damaged) {
                sharedStrings_.clear();
                error_ = sheetreaderror::tooManyStrings(limit.strings);
                return false;
            }
        } else if (typeIs(r, QLatin1String("styles"))) {
            e = parse(resolve(base, r.target), limit.otherBytes,
                      [&](QXmlStreamReader& xml) { return parseStyles(xml, dateStyles_); });
        } else {
            continue;
        }
        if (e != Entry::Ok && e != Entry::Missing)
            return fail(e);
    }

    sheetPart_ = sheetPart;
    sheetName_ = sheetName;
    e = sheet_.open(zip_, sheetPart, limit.sheetBytes);
    if (e != Entry::Ok) {
        failedPart = sheetPart;
        failedLimit = limit.sheetBytes;
        return fail(e == Entry::Missing ? Entry::Damaged : e);
    }
    xml_.setDevice(&sheet_);
    return true;
}

bool XlsxSheetSource::readToken() {
    xml_.readNext();
    if (!xml_.hasError())
        return !xml_.atEnd();
    if (sheet_.status() == Entry::TooLarge)
        error_ = sheetreaderror::partTooLarge(sheetPart_, limits().sheetBytes);
    else
        error_ = sheetreaderror::damaged();
    return false;
}

QString XlsxSheetSource::cellValue(const QString& type, int style, const QString& raw) const {
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int i = raw.toInt(&ok);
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
        return d.endsWith(QLatin1String(" 00:00:00")) ? d.left(10) : d;
    }
    if (raw.isEmpty())
        return raw;
    bool ok = false;
    const double value = raw.toDouble(&ok);
    if (!ok)
        return raw;
    if (style >= 0 && style < dateStyles_.size() && dateStyles_[style])
        return CellText::dateTime(value, date1904_);
    return CellText::number(value);
}

bool XlsxSheetSource::nextRow(qint64& line, QStringList& cells) {
    if (sheetEnded_ || !error_.isEmpty())
        return false;
    qint64 row = 0;
    int column = -1;
    QString type;
    int style = 0;
    QString raw;
    bool capture = false;
    bool inCell = false;
    bool anyValue = false;
    int phonetic = 0;
    while (readToken()) {
        const auto token = xml_.tokenType();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml_.name();
            if (name == QLatin1String("row")) {
                bool ok = false;
                const qint64 r = xml_.attributes().value(QLatin1String("r")).toLongLong(&ok);
                // A number past any real sheet is as good as none: counting
                // on from it must not overflow.
                row = ok && r > lastRow_ && r <= maxRowNumber ? r : lastRow_ + 1;
                lastRow_ = row;
                cells.clear();
                column = -1;
                anyValue = false;
            } else if (name == QLatin1String("c")) {
                if (++cellCount_ > limits().cells) {
                    error_ = sheetreaderror::tooManyCells(sheetName_, limits().cells);
                    return false;
                }
                const auto a = xml_.attributes();
                const int c = columnOf(a.value(QLatin1String("r")));
                column = c >= 0 ? c : column + 1;
                type = a.value(QLatin1String("t")).toString();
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
            if (capture)
                raw += xml_.text();
        } else if (token == QXmlStreamReader::EndElement) {
            const QStringView name = xml_.name();
            if (name == QLatin1String("v") || name == QLatin1String("t")) {
                capture = false;
            } else if (name == QLatin1String("rPh")) {
                --phonetic;
            } else if (name == QLatin1String("c")) {
                inCell = false;
                if (column >= 0 && column < MaxColumns) {
                    const QString value = cellValue(type, style, raw);
                    if (!value.isEmpty()) {
                        while (cells.size() <= column)
                            cells << QString();
                        cells[column] = value;
                        anyValue = true;
                    }
                }
            } else if (name == QLatin1String("row")) {
                if (anyValue) {
                    line = row;
                    return true;
                }
            } else if (name == QLatin1String("sheetData")) {
                sheetEnded_ = true;
                return false;
            }
        }
    }
    if (error_.isEmpty() && !sheetEnded_)
        error_ = sheetreaderror::damaged();
    return false;
}
