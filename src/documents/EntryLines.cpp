/*
 * Holds the text grid behind one entry window. reset() lays out the titles and line numbers,
 * accepts() and type() judge and apply each typed key to the current cell, release() tidies the
 * line after every key, and navigate() moves the cursor on Enter. The key filters and the column
 * walk come from the EntryKind held by reference, which must outlive this object. Every cell
 * access goes through requireCell, so a row or column outside the grid throws std::out_of_range
 * instead of reading past the vectors.
 */
#include "documents/EntryLines.h"

#include "data/NumberText.h"

#include <stdexcept>

namespace {

// Trims and parses the text. Any text that is not a number, the empty one included, counts as 0,
// so "abc" times "3" gives an amount of 0.
double valueOf(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    return ok ? v : 0.0;
}

// Titles for columns 0 to 9. reset() copies only the first visibleColumns of them, so the tenth
// shows only in a kind with ten visible columns.
const QStringList titles = {QStringLiteral("序号"),     QStringLiteral("物品编码"),
                            QStringLiteral("物品名称"), QStringLiteral("规格型号"),
                            QStringLiteral("单位"),     QStringLiteral("单价"),
                            QStringLiteral("数量"),     QStringLiteral("金额"),
                            QStringLiteral("备注"),     QStringLiteral("归还天数")};

bool isControl(QChar ch) {
    return ch == QLatin1Char('\r') || ch == QLatin1Char('\b');
}

} // namespace

EntryLines::EntryLines(const EntryKind& kind) : kind_(kind) {
    reset();
}

void EntryLines::reset() {
    // Every row gets exactly columnCount cells, hidden ones included, so setCell within that range
    // never has to grow a row.
    cells_ = QVector<QStringList>(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        QStringList row;
        for (int c = 0; c < kind_.columnCount; ++c)
            row << QString();
        cells_[r] = row;
    }
    for (int c = 0; c < kind_.visibleColumns; ++c)
        cells_[0][c] = titles[c];
    if (kind_.showStock)
        cells_[0][kind_.stockColumn] = QStringLiteral("库存");
    for (int r = 1; r < rowCount; ++r)
        cells_[r][Number] = QString::number(r);
    row_ = 1;
    column_ = Code;
    fresh_ = true;
}

void EntryLines::requireCell(int row, int column) const {
    if (row < 0 || row >= rowCount || column < 0 || column >= kind_.columnCount)
        throw std::out_of_range("no such cell in the line grid");
}

QString EntryLines::cell(int row, int column) const {
    requireCell(row, column);
    return cells_[row][column];
}

void EntryLines::setCell(int row, int column, const QString& text) {
    requireCell(row, column);
    cells_[row][column] = text;
}

void EntryLines::fill(int row, const QHash<int, QString>& cells) {
    for (auto it = cells.begin(); it != cells.end(); ++it)
        setCell(row, it.key(), it.value());
}

void EntryLines::clearLine(int row) {
    // Starts at Name, so the line number and the code survive. Everything after is emptied,
    // including the hidden item ID, which makes hasItem false for the line.
    for (int c = Name; c < kind_.columnCount; ++c)
        setCell(row, c, QString());
}

void EntryLines::setCurrent(int row, int column) {
    requireCell(row, column);
    // Only a real move restarts the cell. Setting the same cell again keeps half-typed text, so
    // later keys still append to it.
    if (row != row_ || column != column_)
        fresh_ = true;
    row_ = row;
    column_ = column;
}

QStringList EntryLines::itemIds() const {
    QStringList out;
    for (int r = 1; r < rowCount; ++r)
        if (hasItem(r))
            out << itemId(r);
    return out;
}

int EntryLines::lineOfItem(const QString& aid) const {
    for (int r = 1; r < rowCount; ++r)
        if (!aid.isEmpty() && itemId(r) == aid)
            return r;
    return -1;
}

int EntryLines::lineOfCode(const QString& code) const {
    const QString wanted = code.trimmed();
    if (wanted.isEmpty())
        return -1;
    for (int r = 1; r < rowCount; ++r)
        if (hasItem(r) && cell(r, Code).compare(wanted, Qt::CaseInsensitive) == 0)
            return r;
    return -1;
}

bool EntryLines::accepts(QChar ch) const {
    // Row 0 holds the titles and columns from visibleColumns on are hidden, so keys there are
    // refused. A column with no entry in keys counts as None.
    if (row_ < 1 || column_ >= kind_.visibleColumns)
        return false;
    const bool digit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    switch (kind_.keys.value(column_, CellKeys::None)) {
    case CellKeys::None:
        return false;
    case CellKeys::Any:
        return true;
    case CellKeys::Code:
        // Once the line has an item, its code is locked: only backspace and Enter pass.
        return !hasItem(row_) || isControl(ch);
    case CellKeys::Number:
        return digit || ch == QLatin1Char('.') || isControl(ch);
    case CellKeys::Digits:
        return digit || isControl(ch);
    case CellKeys::Control:
        return isControl(ch);
    }
    return false;
}

void EntryLines::type(QChar ch) {
    // Enter changes no text; the cursor move belongs to navigate().
    if (ch == QLatin1Char('\r'))
        return;
    // Example: the cell holds "12" and the cursor has just arrived. Typing "5" gives "5", then "6"
    // gives "56"; backspace as the first key gives "".
    QString text = fresh_ ? QString() : cell(row_, column_);
    fresh_ = false;
    if (ch == QLatin1Char('\b'))
        text.chop(1);
    else
        text += ch;
    setCell(row_, column_, text);
}

void EntryLines::release() {
    const int r = row_;
    if (r < 1)
        return;
    const auto zeroIfEmpty = [&](int column) {
        if (column >= 0 && cell(r, column).isEmpty())
            setCell(r, column, QStringLiteral("0"));
    };
    // Example: in a kind that takes prices, an empty count and a price of "2.5" become "0" and
    // "2.5", and the amount becomes "0". A daysColumn of -1 is skipped by the check in
    // zeroIfEmpty.
    zeroIfEmpty(Count);
    if (kind_.priceEditable)
        zeroIfEmpty(Price);
    zeroIfEmpty(kind_.daysColumn);
    recomputeAmount(r);
    // Runs last, so a line without a code ends fully empty even though its count was just set to
    // "0".
    if (cell(r, Code).isEmpty())
        clearLine(r);
}

void EntryLines::navigate(int enterColumn) {
    const int r = row_;
    // The purchase-in and return-to-supplier walk only needs a code; the
    // others need an item.
    const bool ready = kind_.priceEditable ? !cell(r, Code).isEmpty() : hasItem(r);
    if (!ready)
        return;
    if (enterColumn == Code)
        column_ = figureColumn();
    else if (enterColumn == Price && kind_.priceEditable)
        column_ = Count;
    else if (enterColumn == Count && r < lastLine)
        setCurrent(r + 1, Code);
    // Set even when the cursor did not move, so the next key replaces the cell.
    fresh_ = true;
}

void EntryLines::addOne(int row) {
    // An unparsable count counts as 0, so "x" becomes "1".
    setCell(row, Count, NumberText::plain(valueOf(cell(row, Count)) + 1));
    recomputeAmount(row);
}

void EntryLines::recomputeAmount(int row) {
    setCell(row, Amount, amount(cell(row, Price), cell(row, Count)));
}

QString EntryLines::amount(const QString& price, const QString& count) {
    // Example: a price of "12.5" and a count of "4" give 50, written by NumberText::plain.
    return NumberText::plain(valueOf(price) * valueOf(count));
}
