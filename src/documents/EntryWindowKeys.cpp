// The entry window's keys, its question before closing, where the focus
// goes, and the size it keeps.
#include "documents/EntryWindow.h"

#include "data/AppSettings.h"
#include "data/LoginContext.h"
#include "documents/DocumentSave.h"
#include "documents/EntryGrid.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QLineEdit>
#include <QShortcut>

// Ctrl+S, Ctrl+P and F3 are shortcuts on the window, so they fire whichever child has the focus;
// clearing a line and stepping between lines come from the grid's own signals instead.
void EntryWindow::buildKeys() {
    // Each shortcut gets an object name that findChild can look it up by; the action is connected
    // with this window as context, so it stops firing once the window is destroyed.
    const auto key = [this](const QKeySequence& sequence, const char* name, auto action) {
        auto* shortcut = new QShortcut(sequence, this);
        shortcut->setObjectName(QLatin1String(name));
        connect(shortcut, &QShortcut::activated, this, action);
    };
    key(QKeySequence(Qt::CTRL | Qt::Key_S), "saveKey", [this] { BitBtn1Click(); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), "printKey", [this] { printLast(); });
    key(QKeySequence(Qt::Key_F3), "pickKey", [this] { chooseItem(); });
    connect(grid_, &EntryGrid::clearLineRequested, this, &EntryWindow::clearCurrentLine);
    connect(grid_, &EntryGrid::lineStepRequested, this, &EntryWindow::stepLine);
}

// Example: a free area of 1366 x 728 gives min(1200, 1326) = 1200 wide and min(820, 678) = 678
// high; on a large screen the 1200 x 820 caps apply.
QSize EntryWindow::openSize(const QRect& available) {
    // Room for the header, fifteen lines and more, the help lines and the
    // buttons on a 1366 x 768 screen, the window's frame left over.
    return QSize(qMin(1200, available.width() - 40), qMin(820, available.height() - 50));
}

void EntryWindow::hideEvent(QHideEvent* event) {
    // Stored only after load, so a window hidden before it ever loaded does not overwrite the kept
    // size; while maximized, normalGeometry gives the restored size, so the next open is not
    // screen-sized.
    if (loaded_)
        AppSettings::setWindowSize(objectName(), isMaximized() ? normalGeometry().size() : size());
    QDialog::hideEvent(event);
}

QStringList EntryWindow::headerState() const {
    QStringList state;
    // Only line edits count: the date box and the warehouse lists are not QLineEdit, so changing
    // just those is not seen as unsaved input.
    for (QWidget* box : headerChain_)
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            state << edit->text();
    return state;
}

bool EntryWindow::hasUnsavedInput() const {
    // Before the first load nothing can have been typed.
    if (!loaded_)
        return false;
    // A line counts when it holds an item or only a code typed but not yet looked up; the header
    // is then compared with the snapshot taken after set-up, so defaults filled in do not count.
    for (int row = 1; row <= EntryLines::lastLine; ++row)
        if (lines_.hasItem(row) || !lines_.cell(row, EntryLines::Code).trimmed().isEmpty())
            return true;
    return headerState() != cleanHeader_;
}

void EntryWindow::reject() {
    // Stay keeps the window open; Discard falls through to the plain close.
    if (hasUnsavedInput()) {
        switch (prompt::unsaved(this, QStringLiteral("当前单据尚未保存，是否保存？"),
                                windowTitle())) {
        case prompt::Unsaved::Stay:
            return;
        case prompt::Unsaved::Save:
            // A refused save keeps the window; a window its save closed
            // keeps that result.
            if (!save() || !isVisible())
                return;
            break;
        case prompt::Unsaved::Discard:
            break;
        }
    }
    QDialog::reject();
}

// Starts just after `after`; indexOf gives -1 for a box not in the chain, so the walk then starts
// at 0. Only person boxes, the supplier name box and warehouse lists can be due: a box is due when
// its text is blank or, for a list, nothing is selected (index -1). Example: chain [person filled,
// warehouse list unselected, remark] from the start returns the warehouse list.
QWidget* EntryWindow::nextToFill(QWidget* after) const {
    int i = after ? headerChain_.indexOf(after) + 1 : 0;
    for (; i < headerChain_.size(); ++i) {
        QWidget* box = headerChain_[i];
        const auto* edit = qobject_cast<QLineEdit*>(box);
        const bool person = edit && (!persons_.key(const_cast<QLineEdit*>(edit)).isEmpty() ||
                                     edit == suppliers_.value(QStringLiteral("MName")));
        if (person && edit->text().trimmed().isEmpty())
            return box;
        const auto* list = qobject_cast<QComboBox*>(box);
        if (list && warehouses_.key(const_cast<QComboBox*>(list)).size() > 0 &&
            list->currentIndex() < 0)
            return box;
    }
    return grid_;
}

void EntryWindow::clearCurrentLine() {
    const int row = lines_.row();
    // The code cell is emptied as well as the line, and the cursor goes back to the code column of
    // the same row.
    lines_.setCell(row, EntryLines::Code, QString());
    lines_.clearLine(row);
    lines_.setCurrent(row, EntryLines::Code);
    showLines();
}

void EntryWindow::stepLine(int step) {
    const int row = qBound(1, lines_.row() + step, EntryLines::lastLine);
    lines_.setCurrent(row, EntryLines::Code);
    showLines();
}

void EntryWindow::chooseItem() {
    // The grid takes the focus first; `before` lets the check below tell whether the lookup put a
    // different item on this same row.
    grid_->setFocus();
    const int row = lines_.row();
    const QString before = lines_.itemId(row);
    lookUp(ItemLookup::Mode::Choose);
    // An item taken for this line: on to its figures.
    if (lines_.row() == row && lines_.hasItem(row) && lines_.itemId(row) != before) {
        lines_.setCurrent(row, lines_.figureColumn());
        showLines();
    }
}

bool EntryWindow::countFitsStock() {
    const int row = lines_.row();
    // Accepted without a check when the kind shows no stock, has no short-stock text, theFKC is
    // set in the run defaults, or the line has no item.
    if (!kind_.showStock || kind_.shortStockText.isEmpty() || RunDefaults::current().theFKC ||
        !lines_.hasItem(row))
        return true;
    double onHand = 0, count = 0;
    const QString stock = lines_.cell(row, kind_.stockColumn);
    // An empty or unreadable stock or count passes too; only a count strictly above the stock is
    // refused. Example: stock 5 and count 6 gives the warning, a count of 5 passes.
    if (stock.isEmpty() || !DocumentSave::parseNumber(stock, onHand) ||
        !DocumentSave::parseNumber(lines_.cell(row, EntryLines::Count), count) ||
        count <= onHand)
        return true;
    // Told now, not at the save: the count waits to be typed again.
    prompt::warning(this, DocumentSave::shortStockMessage(
                              kind_,
                              lines_.cell(row, EntryLines::Code) + QLatin1Char(' ') +
                                  lines_.cell(row, EntryLines::Name),
                              onHand));
    lines_.restartCell();
    return false;
}
