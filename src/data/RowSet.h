#pragma once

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

    int count() const { return int(rows_.size()); }
    bool isEmpty() const { return rows_.isEmpty(); }
    const QStringList& columns() const { return columns_; }
    int columnIndex(const QString& name) const; // -1 when absent

    // Cursor.
    void first() { pos_ = 0; }
    void next() { ++pos_; }
    bool eof() const { return pos_ >= rows_.size(); }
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

    static QString toText(const QVariant& v);

private:
    int requireColumn(const QString& name) const;

    QStringList columns_;
    QStringList types_;
    QHash<QString, int> index_;
    QVector<QVector<QVariant>> rows_;
    int pos_ = 0;
};
