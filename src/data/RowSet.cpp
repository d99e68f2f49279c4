/*
 * Holds a query's result as one flat vector of cells, width_ to a row, so cell (r, c) sits at r *
 * width_ + c. Integers and reals are stored in the cell itself; a cell tagged Text or Blob points
 * by offset and size into the byte arena_, and one tagged Variant points into variants_. Column
 * lookup goes through index_, which ignores case, and bit_ marks BIT columns so that reads by name
 * turn them into booleans. sort() builds a row order and reorder() rebuilds cells_ from it, while
 * append() joins another set by shifting its offsets.
 */
#include "data/RowSet.h"

#include "data/DatabaseError.h"
#include "data/NumberText.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <numeric>

RowSet::RowSet(QStringList columns, QStringList declaredTypes)
    : columns_(std::move(columns)), types_(std::move(declaredTypes)) {
    indexColumns();
}

// Reserves room for every cell first; appendRow pads each short row with empty values and cuts
// long rows to the column count.
RowSet::RowSet(QStringList columns, QStringList declaredTypes, QVector<QVector<QVariant>> rows)
    : columns_(std::move(columns)), types_(std::move(declaredTypes)) {
    indexColumns();
    cells_.reserve(qsizetype(rows.size()) * width_);
    for (auto& row : rows)
        appendRow(std::move(row));
}

// When two columns share a name ignoring case, the first keeps the key. A column past the end of
// the declared types is never BIT.
void RowSet::indexColumns() {
    width_ = int(columns_.size());
    bit_.assign(size_t(width_), 0);
    for (int i = 0; i < columns_.size(); ++i) {
        const QString key = columns_[i].toLower();
        if (!index_.contains(key))
            index_.insert(key, i);
        bit_[size_t(i)] = i < types_.size() &&
                          types_[i].compare(QLatin1String("BIT"), Qt::CaseInsensitive) == 0;
    }
}

// An exact name is tried first; "Acct.theNum" then falls back to "thenum" by taking the text after
// the last dot.
int RowSet::columnIndex(const QString& name) const {
    QString key = name.toLower();
    auto it = index_.constFind(key);
    if (it != index_.constEnd())
        return *it;
    // "Table.Column" finds "Column" too.
    const int dot = key.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        it = index_.constFind(key.mid(dot + 1));
        if (it != index_.constEnd())
            return *it;
    }
    return -1;
}

int RowSet::requireColumn(const QString& name) const {
    const int i = columnIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("找不到字段：%1").arg(name));
    return i;
}

// Null and invalid values give an empty string. Booleans give "True" or "False", and doubles go
// through NumberText::plain.
QString RowSet::toText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::Double:
        return NumberText::plain(v.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

void RowSet::noRow() { throw DatabaseError(QStringLiteral("没有当前记录")); }

// Text cells are decoded from UTF-8 on every call, because the arena holds only bytes.
QVariant RowSet::variantOf(const Cell& c) const {
    switch (c.tag) {
    case Tag::Integer:
        return QVariant(c.integer);
    case Tag::Real:
        return QVariant(c.real);
    case Tag::Text:
        return QVariant(QString::fromUtf8(arena_.constData() + c.offset, qsizetype(c.size)));
    case Tag::Blob:
        return QVariant(QByteArray(arena_.constData() + c.offset, qsizetype(c.size)));
    case Tag::Variant:
        return variants_[c.offset];
    case Tag::Null:
        break;
    }
    return QVariant();
}

// Null, integer, real and text cells are turned into text straight from the cell; only blob and
// variant cells build a QVariant first.
QString RowSet::textOf(const Cell& c) const {
    switch (c.tag) {
    case Tag::Null:
        return QString();
    case Tag::Integer:
        return QString::number(c.integer);
    case Tag::Real:
        return NumberText::plain(c.real);
    case Tag::Text:
        return QString::fromUtf8(arena_.constData() + c.offset, qsizetype(c.size));
    default:
        return toText(variantOf(c));
    }
}

// Only LongLong and Double are stored inline. Every other type, Int and QString included, is
// appended to variants_, and offset holds its index. An invalid value gives the
// default-constructed cell.
RowSet::Cell RowSet::cellFor(const QVariant& v) {
    Cell c;
    if (!v.isValid())
        return c;
    switch (v.typeId()) {
    case QMetaType::LongLong:
        c.integer = v.toLongLong();
        c.tag = Tag::Integer;
        return c;
    case QMetaType::Double:
        c.real = v.toDouble();
        c.tag = Tag::Real;
        return c;
    default:
        c.offset = variants_.size();
        c.tag = Tag::Variant;
        variants_.append(v);
        return c;
    }
}

QVariant RowSet::value(int row, int column) const { return variantOf(cell(row, column)); }

// Int values land in variants_, so they count as numbers only through the variant check.
bool RowSet::isNumber(int row, int column) const {
    const Cell& c = cell(row, column);
    if (c.tag == Tag::Integer || c.tag == Tag::Real)
        return true;
    if (c.tag != Tag::Variant)
        return false;
    const int type = variantOf(c).typeId();
    return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

// A stored value that cannot convert reads as 0.
double RowSet::variantReal(const Cell& c) const {
    bool ok = false;
    const double d = variants_[c.offset].toDouble(&ok);
    return ok ? d : 0.0;
}

// Columns, index_ and bit_ stay as they are, so the set can be refilled with the same shape.
void RowSet::clearRows() {
    // The buffers keep their room for the next piece.
    cells_.resize(0);
    arena_.resize(0);
    variants_.clear();
    rowCount_ = 0;
    pos_ = 0;
}

QVariant RowSet::value(int row, const QString& column) const {
    const int c = requireColumn(column);
    QVariant v = value(row, c);
    // BIT columns read as true/false.
    if (isBit(c) && !v.isNull())
        return QVariant(v.toLongLong() != 0);
    return v;
}

QString RowSet::text(int row, int column) const { return textOf(cell(row, column)); }
QString RowSet::text(int row, const QString& column) const {
    const int c = requireColumn(column);
    if (isBit(c))
        return toText(value(row, column));
    return textOf(cell(row, c));
}

namespace {
// Each UTF-16 unit from U+2E80 up counts two half-ems and the rest count one. "A中" gives 3, and a
// surrogate pair gives 4.
int halfEms(const QString& text) {
    int n = 0;
    for (const QChar ch : text)
        n += ch.unicode() >= 0x2e80 ? 2 : 1;
    return n;
}
} // namespace

// Counts text cells straight from their UTF-8 bytes without decoding them, and matches halfEms
// character for character.
int RowSet::textWidth(int row, int column) const {
    const Cell& c = cell(row, column);
    if (c.tag != Tag::Text)
        return halfEms(textOf(c));
    const auto* p = reinterpret_cast<const unsigned char*>(arena_.constData() + c.offset);
    const qsizetype size = qsizetype(c.size);
    int n = 0;
    for (qsizetype i = 0; i < size;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            n += 1;
            i += 1;
        } else if (b < 0xe0) {
            n += 1; // below U+0800
            i += 2;
        } else if (b < 0xf0) {
            // U+2E80 is 0xba << 6: the lead byte and the next one decide.
            const unsigned high = (unsigned(b & 0x0f) << 6) | (i + 1 < size ? (p[i + 1] & 0x3fu) : 0u);
            n += high >= 0xbau ? 2 : 1;
            i += 3;
        } else {
            // A four-byte character is a surrogate pair in UTF-16, which halfEms counts as 4.
            n += 4;
            i += 4;
        }
    }
    return n;
}

// Null values and values that do not convert read as 0.
double RowSet::number(int row, const QString& column) const {
    const QVariant v = value(row, column);
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

// Doubles are rounded half away from zero, so 2.5 gives 3 and -2.5 gives -3, rather than being cut
// toward zero.
qint64 RowSet::integer(int row, const QString& column) const {
    const QVariant v = value(row, column);
    if (v.isNull())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return qint64(std::llround(v.toDouble()));
    bool ok = false;
    const qint64 i = v.toLongLong(&ok);
    return ok ? i : 0;
}

// After trimming and lower-casing, only "true", "1" and "是" count as true for text, so "yes" reads
// false. Other types are true when they are non-zero as a number.
bool RowSet::boolean(int row, const QString& column) const {
    const QVariant v = value(row, column);
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed().toLower();
        return s == QStringLiteral("true") || s == QStringLiteral("1") || s == QStringLiteral("是");
    }
    return v.toDouble() != 0.0;
}

// The spec is a column name, optionally followed by " DESC" or " ASC" after a space. An unknown
// column throws before any row moves.
void RowSet::sort(const QString& spec) {
    QString s = spec.trimmed();
    bool descending = false;
    if (s.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive)) {
        descending = true;
        s.chop(5);
    } else if (s.endsWith(QLatin1String(" ASC"), Qt::CaseInsensitive)) {
        s.chop(4);
    }
    reorder(sortedOrder(requireColumn(s.trimmed()), descending));
}

// Returns a permutation of row numbers. A column out of range gives the rows in their present
// order.
std::vector<int> RowSet::sortedOrder(int column, bool descending) const {
    const int n = rowCount_;
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    if (column < 0 || column >= columns_.size())
        return order;
    auto isNull = [&](const Cell& c) {
        return c.tag == Tag::Null || (c.tag == Tag::Variant && variants_[c.offset].isNull());
    };
    auto isNumber = [&](const Cell& c) {
        if (c.tag == Tag::Integer || c.tag == Tag::Real)
            return true;
        if (c.tag != Tag::Variant)
            return false;
        const int t = variants_[c.offset].typeId();
        return t == QMetaType::Double || t == QMetaType::LongLong || t == QMetaType::Int;
    };
    // One non-number cell anywhere in the column switches the whole sort to text.
    std::vector<char> null(static_cast<size_t>(n));
    bool numeric = true;
    for (int r = 0; r < n; ++r) {
        const Cell& c = cell(r, column);
        null[size_t(r)] = isNull(c);
        numeric = numeric && (null[size_t(r)] || isNumber(c));
    }
    // Empty values first, then numbers as numbers or text by Chinese
    // collation; a column holding any text sorts all of it as text.
    auto sortBy = [&](auto less) {
        // Empty cells come before the others. The descending comparator swaps its arguments, so in
        // a descending sort they come last. The stable sort keeps rows with equal keys in their
        // present order.
        auto withNulls = [&](int a, int b) {
            if (null[size_t(a)] || null[size_t(b)])
                return null[size_t(a)] && !null[size_t(b)];
            return less(a, b);
        };
        if (descending)
            std::stable_sort(order.begin(), order.end(),
                             [&](int a, int b) { return withNulls(b, a); });
        else
            std::stable_sort(order.begin(), order.end(), withNulls);
    };
    if (numeric) {
        std::vector<double> numbers(static_cast<size_t>(n));
        for (int r = 0; r < n; ++r) {
            const Cell& c = cell(r, column);
            numbers[size_t(r)] = c.tag == Tag::Integer ? double(c.integer)
                                 : c.tag == Tag::Real  ? c.real
                                                       : variantOf(c).toDouble();
        }
        sortBy([&](int a, int b) { return numbers[size_t(a)] < numbers[size_t(b)]; });
    } else {
        // Numeric mode puts "项目2" before "项目10". The sort keys are built once per row, not once
        // per comparison.
        QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
        collator.setNumericMode(true);
        std::vector<QCollatorSortKey> keys;
        keys.reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            keys.push_back(collator.sortKey(textOf(cell(r, column))));
        sortBy([&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    }
    return order;
}

// Copies whole rows in the given order, and the row count becomes the order's length. arena_ and
// variants_ are left alone, because the cells keep their offsets.
void RowSet::reorder(const std::vector<int>& order) {
    QVector<Cell> cells(qsizetype(order.size()) * width_);
    Cell* to = cells.data();
    for (const int r : order) {
        const Cell* from = cells_.constData() + qsizetype(r) * width_;
        to = std::copy(from, from + width_, to);
    }
    cells_ = std::move(cells);
    rowCount_ = int(order.size());
    pos_ = 0;
}

void RowSet::appendRow(QVector<QVariant> values) {
    values.resize(width_);
    for (const QVariant& v : std::as_const(values))
        cells_.append(cellFor(v));
    ++rowCount_;
}

// Column names must match exactly, in case and order; otherwise the set is left untouched and
// false is returned. Offsets shift by the sizes already held: with 100 arena bytes here, the other
// set's text at offset 8 moves to 108.
bool RowSet::append(const RowSet& more) {
    if (more.columns_ != columns_)
        return false;
    const qint64 arenaShift = arena_.size();
    const qint64 variantShift = variants_.size();
    arena_.append(more.arena_);
    variants_ += more.variants_;
    cells_.reserve(cells_.size() + more.cells_.size());
    for (Cell c : more.cells_) {
        if (c.tag == Tag::Text || c.tag == Tag::Blob)
            c.offset += arenaShift;
        else if (c.tag == Tag::Variant)
            c.offset += variantShift;
        cells_.append(c);
    }
    rowCount_ += more.rowCount_;
    return true;
}

// The new value goes through cellFor; the replaced cell's bytes or variant stay in their buffers.
void RowSet::setValue(int row, int column, const QVariant& value) {
    if (row < 0 || row >= rowCount_ || column < 0 || column >= width_)
        throw DatabaseError(QStringLiteral("没有当前记录"));
    const Cell c = cellFor(value);
    cells_[qsizetype(row) * width_ + column] = c;
}

// pos_ is moved to keep the same row current: removing row 2 while pos_ is 5 leaves pos_ at 4.
void RowSet::removeRow(int row) {
    if (row < 0 || row >= rowCount_)
        throw DatabaseError(QStringLiteral("没有当前记录"));
    cells_.remove(qsizetype(row) * width_, width_);
    --rowCount_;
    if (pos_ > row)
        --pos_;
}
