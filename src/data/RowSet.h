#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

// Rows of one query, fetched to the client.  Columns are found by name or
// alias (case-insensitive); a forward cursor walks them; the loaded rows can
// be re-sorted without reading again.
class RowSet {
public:
    RowSet() = default;
    RowSet(QStringList columns, QStringList declaredTypes, QVector<QVector<QVariant>> rows);

    int count() const { return rowCount_; }
    bool isEmpty() const { return rowCount_ == 0; }
    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent

    // Cursor.
    void first() { pos_ = 0; }
    void next() { ++pos_; }
    bool eof() const { return pos_ >= rowCount_; }
    int position() const { return pos_; }
    void setPosition(int row) { pos_ = row; }

    // Values of the current row.  NULL reads as empty text; numbers as plain
    // decimal text in shortest form after rounding to four places.
    QString text(const QString& column) const { return text(pos_, column); }
    double number(const QString& column) const { return number(pos_, column); }
    qint64 integer(const QString& column) const { return integer(pos_, column); }
    bool boolean(const QString& column) const { return boolean(pos_, column); }
    QVariant value(const QString& column) const { return value(pos_, column); }

    // Values of any row.
    QString text(int row, const QString& column) const;
    QString text(int row, int column) const;
    double number(int row, const QString& column) const;
    qint64 integer(int row, const QString& column) const;
    bool boolean(int row, const QString& column) const;
    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const;
    // Whether a cell holds a number, without converting it.
    bool isNumber(int row, int column) const;

    // Plain reads for code that walks many rows: nothing is converted to
    // QString or QVariant.  isNull: an SQL NULL.  utf8: the bytes of a text
    // (or blob), empty for anything else.  real: an integer or real as a
    // double, 0 for NULL and text.
    bool isNull(int row, int column) const { return cell(row, column).tag == Tag::Null; }
    QByteArrayView utf8(int row, int column) const {
        const Cell& c = cell(row, column);
        if (c.tag != Tag::Text && c.tag != Tag::Blob)
            return {};
        return QByteArrayView(arena_.constData() + c.offset, qsizetype(c.size));
    }
    double real(int row, int column) const {
        const Cell& c = cell(row, column);
        if (c.tag == Tag::Real)
            return c.real;
        if (c.tag == Tag::Integer)
            return double(c.integer);
        return c.tag == Tag::Variant ? variantReal(c) : 0.0;
    }

    // Roughly how wide a value's text is, in half-ems: characters from
    // U+2E80 on (CJK and wider) count two, a character outside the basic
    // plane four (as its two UTF-16 halves).  Reads stored text without
    // converting it, so that sizing a column by every row stays cheap.
    int textWidth(int row, int column) const;

    // Sorts the loaded rows by "Column ASC" or "Column DESC" (ASC when no
    // direction is given).  Numbers sort as numbers, text by Chinese collation;
    // empty values sort first.  The sort is stable.
    void sort(const QString& spec);
    // The row order of a sort by one column, by the rules of sort(): entry i
    // is the row that goes to place i.  Each value's collation key is made
    // once, not on every comparison.
    std::vector<int> sortedOrder(int column, bool descending) const;
    // Puts the rows in the given order (as sortedOrder returns it).
    void reorder(const std::vector<int>& order);

    // Changes in place, so that a list follows a saved row without reading
    // every row again.  Values are given in column order.
    void appendRow(QVector<QVariant> values);
    void setValue(int row, int column, const QVariant& value);
    void removeRow(int row);
    // Appends the rows of a set with the same columns (a further page of
    // the same statement); false, and nothing appended, when they differ.
    bool append(const RowSet& more);
    // Drops every row, keeping the columns (a buffer read piece by piece).
    void clearRows();

    // Filling cell by cell, in column order, for code that makes its rows
    // itself; endRow() closes each row.
    void addInteger(qint64 v) {
        Cell c;
        c.integer = v;
        c.tag = Tag::Integer;
        cells_.append(c);
    }
    void addReal(double v) {
        Cell c;
        c.real = v;
        c.tag = Tag::Real;
        cells_.append(c);
    }
    void addText(QByteArrayView utf8) { addBytes(utf8.data(), int(utf8.size()), Tag::Text); }
    void addNull() { cells_.append(Cell{}); }
    void endRow() { ++rowCount_; }

    static QString toText(const QVariant& v);

private:
    friend class Database;
    friend class QueryCursor;
    friend class PgRowFiller;

    // One cell, close to the engine's own form: integers and reals as they
    // are, text and blobs as bytes in the set's arena (text stays UTF-8 until
    // someone asks for it), anything else a caller stored as a variant.
    enum class Tag : quint8 { Null, Integer, Real, Text, Blob, Variant };
    struct Cell {
        union {
            qint64 integer = 0;
            double real;
            qint64 offset; // into arena_ (Text, Blob) or variants_ (Variant)
        };
        quint32 size = 0;
        Tag tag = Tag::Null;
    };

    RowSet(QStringList columns, QStringList declaredTypes);
    void indexColumns();
    int requireColumn(const QString& name) const;
    const Cell& cell(int row, int column) const {
        if (row < 0 || row >= rowCount_)
            noRow();
        return cells_[qsizetype(row) * width_ + column];
    }
    [[noreturn]] static void noRow();
    double variantReal(const Cell& c) const;
    QVariant variantOf(const Cell& c) const;
    QString textOf(const Cell& c) const;
    Cell cellFor(const QVariant& v);
    bool isBit(int column) const {
        return column < int(bit_.size()) && bit_[size_t(column)];
    }

    // Filling, for the database's fetch.
    void addBytes(const char* data, int size, Tag tag) {
        Cell c;
        c.offset = arena_.size();
        c.size = quint32(size);
        c.tag = tag;
        arena_.append(data, size);
        cells_.append(c);
    }

    QStringList columns_;
    QStringList types_;
    std::vector<char> bit_;
    QHash<QString, int> index_;
    int width_ = 0;
    int rowCount_ = 0;
    QVector<Cell> cells_; // row after row, width_ cells each
    QByteArray arena_;
    QVector<QVariant> variants_;
    int pos_ = 0;
};
