#pragma once

#include <QAbstractTableModel>
#include <QTableView>

class EntryLines;

// The lines 1 to 99 of an EntryLines as a table; the titles of row 0 are
// the column headers.
class EntryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    EntryGridModel(EntryLines& lines, QObject* parent = nullptr);

    // Shows the lines as they are now.
    void refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    EntryLines& lines_;
};

// The grid of an entry window.  Typing edits the current cell in place:
// every typed character, Enter ('\r') and backspace ('\b') is reported
// before it does anything, and every key release after it; the window
// decides.  Delete asks for the current line to be emptied, Ctrl+Up and
// Ctrl+Down for the line above or below.  Arrows, Tab and the mouse move as
// a table does.
class EntryGrid : public QTableView {
    Q_OBJECT
public:
    explicit EntryGrid(QWidget* parent = nullptr);
    // The width the lines in sight need in this column.
    int contentWidth(int column) const { return sizeHintForColumn(column); }

signals:
    void typed(QChar ch);
    void released();
    void clearLineRequested();
    void lineStepRequested(int step);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};
