#pragma once

#include "documents/EntryKind.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

// The line grid of an entry window without the window: 100 rows of text
// cells (row 0 the titles, lines 1 to 99), the current cell, the key filter,
// Enter navigation, amounts and line emptying.
class EntryLines {
public:
    static constexpr int rowCount = 100;
    static constexpr int lastLine = rowCount - 1;
    // Visible columns the kinds share.
    enum Column { Number, Code, Name, Spec, Unit, Price, Count, Amount, Remark };

    explicit EntryLines(const EntryKind& kind);

    const EntryKind& kind() const { return kind_; }
    int columnCount() const { return kind_.columnCount; }

    // Titles, line numbers 1 to 99, every other cell empty, cursor on line 1
    // in the code column.
    void reset();

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    // Writes the given cells of one line.
    void fill(int row, const QHash<int, QString>& cells);
    // Empties every cell of the line from the name up to the last hidden one.
    void clearLine(int row);

    int row() const { return row_; }
    int column() const { return column_; }
    void setCurrent(int row, int column);
    // The next key typed replaces the current cell, as on arrival.
    void restartCell() { fresh_ = true; }

    bool hasItem(int row) const { return !itemId(row).isEmpty(); }
    QString itemId(int row) const { return cell(row, kind_.itemColumn); }
    // Item IDs of every line that has one, in line order.
    QStringList itemIds() const;
    // The line holding this item, or -1.
    int lineOfItem(const QString& aid) const;

    // Whether a typed character reaches the current cell.  Enter is '\r',
    // backspace '\b'.
    bool accepts(QChar ch) const;
    // Edits the current cell as typing does: the first key after the cursor
    // came to the cell replaces its text (backspace empties it), later
    // characters are appended and backspace removes the last one.
    void type(QChar ch);
    // After every key: empty counts become "0" (and prices, borrow days
    // where the kind has them), the amount follows, and a line whose code
    // is empty is emptied.
    void release();
    // Enter pressed in this column: moves the cursor as the kind walks.
    void navigate(int enterColumn);
    // The cell a line's figures start at once it has an item: the price
    // where the kind takes prices, the count elsewhere.
    int figureColumn() const { return kind_.priceEditable ? Price : Count; }
    // The line holding an item whose code is exactly this (letters in any
    // case), or -1.
    int lineOfCode(const QString& code) const;

    // Adds 1 to the count of a line and recomputes its amount.
    void addOne(int row);
    void recomputeAmount(int row);

    // price x count in shortest decimal form; invalid texts count as 0.
    static QString amount(const QString& price, const QString& count);

private:
    void requireCell(int row, int column) const;

    const EntryKind& kind_;
    QVector<QStringList> cells_;
    int row_ = 1;
    int column_ = Code;
    bool fresh_ = true; // no key typed since the cursor came here
};
