#include "documents/EntryGrid.h"

#include "documents/EntryLines.h"

#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>

EntryGridModel::EntryGridModel(EntryLines& lines, QObject* parent)
    : QAbstractTableModel(parent), lines_(lines) {}

void EntryGridModel::refresh() {
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

int EntryGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : EntryLines::lastLine;
}

int EntryGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : lines_.columnCount();
}

QVariant EntryGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return lines_.cell(index.row() + 1, index.column());
    // A text wider than its column is read whole in the tooltip.
    if (role == Qt::ToolTipRole && index.column() != EntryLines::Number) {
        const QString text = lines_.cell(index.row() + 1, index.column());
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    return QVariant();
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return lines_.cell(0, section);
    // Rows are numbered from 1 even though the vertical header is hidden.
    return section + 1;
}

EntryGrid::EntryGrid(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setAttribute(Qt::WA_InputMethodEnabled);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    // The grid fills the width: the last visible column takes what is left.
    horizontalHeader()->setStretchLastSection(true);
}

void EntryGrid::keyPressEvent(QKeyEvent* event) {
    // Shift and Keypad are dropped so that capitals and keypad digits still count as plain typing.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    // Tab walks the cells; Ctrl+Tab leaves the grid.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        // Calls QWidget's version because QTableView's would move between cells while tab key
        // navigation is on; Shift, or Backtab, goes back.
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !(event->modifiers() & Qt::ShiftModifier));
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit typed(QLatin1Char('\r'));
        return;
    }
    if (event->key() == Qt::Key_Backspace) {
        emit typed(QLatin1Char('\b'));
        return;
    }
    if (event->key() == Qt::Key_Delete && mods == Qt::NoModifier) {
        emit clearLineRequested();
        return;
    }
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        mods == Qt::ControlModifier) {
        emit lineStepRequested(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    const QString text = event->text();
    // Only the first character is checked for being printable; the whole text is then emitted.
    if (mods == Qt::NoModifier && !text.isEmpty() && text.at(0).isPrint()) {
        for (const QChar ch : text)
            emit typed(ch);
        return;
    }
    QTableView::keyPressEvent(event);
}

void EntryGrid::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeats do not emit released, so a held key reports one release.
    QTableView::keyReleaseEvent(event);
    if (!event->isAutoRepeat())
        emit released();
}

void EntryGrid::inputMethodEvent(QInputMethodEvent* event) {
    const QString text = event->commitString();
    for (const QChar ch : text)
        emit typed(ch);
    // A committed text counts as a finished key press.
    if (!text.isEmpty())
        emit released();
    event->accept();
}

QVariant EntryGrid::inputMethodQuery(Qt::InputMethodQuery query) const {
    // Input methods deliver committed text even though the view never opens an editor.
    if (query == Qt::ImEnabled)
        return true;
    return QTableView::inputMethodQuery(query);
}
