/*
 * Builds the labelled boxes of the edit panel from an EditCycle's descriptor and keeps them in
 * step with the cycle in both directions. The cycle's valuesReset signal makes showValues copy the
 * cycle's values into the boxes, and each user change of a box goes back through setValue. The
 * showing_ flag is raised while the panel writes into the boxes itself, so those writes are not
 * fed back to the cycle. Boxes are kept by alias in boxes_ and in Tab order in order_, which the
 * event filter uses to move on Enter.
 */
#include "widgets/EditPanel.h"

#include "widgets/EditCycle.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPalette>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>

namespace {
// Each panel row holds up to three label-box pairs: pair c puts its label in grid column 2c and
// its box in 2c+1, so a row spans six columns.
constexpr int pairsPerRow = 3;

// A box's object name comes from the column it writes, for example "Name" gives "NameBox".
QString boxName(const EditField& f) {
    return f.column + QStringLiteral("Box");
}
} // namespace

EditPanel::EditPanel(EditCycle* cycle, QWidget* parent)
    : QGroupBox(cycle->descriptor().group, parent), cycle_(cycle) {
    setObjectName(QStringLiteral("editPanel"));
    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    // Only the box columns stretch, so labels keep their natural width.
    for (int c = 0; c < pairsPerRow; ++c)
        grid->setColumnStretch(2 * c + 1, 1);

    // QMap iterates the panel rows in ascending number, so row numbers only order the rows and
    // gaps between them leave no empty grid rows; within a row the fields keep descriptor order.
    QMap<int, QList<const EditField*>> rows;
    for (const EditField& f : cycle->descriptor().fields)
        rows[f.row].append(&f);

    int gridRow = 0;
    for (const auto& fields : rows) {
        for (int i = 0; i < fields.size(); ++i) {
            const EditField& f = *fields[i];
            auto* label = new QLabel(f.caption, this);
            QWidget* box = nullptr;
            if (f.kind == EditField::Kind::Lookup) {
                auto* combo = new QComboBox(this);
                const QString alias = f.alias;
                // activated fires only on a user choice; the item's UserRole data, not its shown
                // text, goes to the cycle.
                connect(combo, &QComboBox::activated, this, [this, combo, alias](int index) {
                    if (!showing_)
                        cycle_->setValue(alias, combo->itemData(index, Qt::UserRole).toString());
                });
                box = combo;
            } else {
                auto* edit = new QLineEdit(this);
                if (f.maxLength > 0)
                    edit->setMaxLength(f.maxLength);
                if (f.kind == EditField::Kind::Number)
                    edit->setValidator(new QRegularExpressionValidator(
                        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), edit));
                const QString alias = f.alias;
                // While showValues fills the box, showing_ is set, so only typing reaches the
                // cycle.
                connect(edit, &QLineEdit::textChanged, this, [this, alias](const QString& text) {
                    if (!showing_)
                        cycle_->setValue(alias, text);
                });
                box = edit;
            }
            box->setObjectName(boxName(f));
            label->setBuddy(box);
            box->installEventFilter(this);
            // The last box of a row takes what is left of the row.
            const int span = i == fields.size() - 1 ? 2 * pairsPerRow - 1 - 2 * i : 1;
            // With three pairs per row, a box alone (i = 0) spans 5 columns, 1 to 5; the second of
            // two (i = 1) spans 3, columns 3 to 5.
            grid->addWidget(label, gridRow, 2 * i);
            grid->addWidget(box, gridRow, 2 * i + 1, 1, span);
            // Chains Tab order through every box in creation order, across rows, the same order as
            // order_.
            if (!order_.isEmpty())
                setTabOrder(order_.last(), box);
            boxes_.insert(f.alias, box);
            order_.append(box);
        }
        ++gridRow;
    }
    // Disabled, the panel still shows the current record: normal text on a
    // light background rather than grey on grey.
    QPalette p = palette();
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, p.color(QPalette::Active, role));
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xf4, 0xf6, 0xf9));
    p.setColor(QPalette::Disabled, QPalette::Button, QColor(0xf4, 0xf6, 0xf9));
    setPalette(p);

    connect(cycle, &EditCycle::valuesReset, this, &EditPanel::showValues);
    connect(cycle, &EditCycle::focusRequested, this, &EditPanel::focusBox);
    // Shows the cycle's values at once; lookup boxes have no items yet, so they show their value
    // as placeholder until loadLookups runs.
    showValues();
}

void EditPanel::loadLookups() {
    for (const EditField& f : cycle_->descriptor().fields) {
        auto* combo = qobject_cast<QComboBox*>(boxes_.value(f.alias));
        // Text boxes and lookups without a model function are skipped.
        if (combo && f.lookup) {
            // Raised around the model swap so nothing the swap triggers is passed to the cycle.
            showing_ = true;
            combo->setModel(f.lookup());
            showing_ = false;
        }
    }
    // A new model leaves no item chosen, so the values are shown again to select them.
    showValues();
}

void EditPanel::showLookup(QComboBox* combo, const QString& value) {
    // Compares against each item's UserRole data, the same data a user choice sends to the cycle.
    int found = -1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i, Qt::UserRole).toString() == value) {
            found = i;
            break;
        }
    // A name no longer in the list (renamed or deleted) is still the row's value.
    // The placeholder goes first: clearing it on an unselected combo selects
    // the first item.
    combo->setPlaceholderText(found < 0 ? value : QString());
    // With found at -1 the combo stays unselected and shows the value as placeholder.
    combo->setCurrentIndex(found);
}

void EditPanel::showValues() {
    showing_ = true;
    for (const EditField& f : cycle_->descriptor().fields) {
        QWidget* box = boxes_.value(f.alias);
        const QString v = cycle_->value(f.alias);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            showLookup(combo, v);
        else if (auto* edit = qobject_cast<QLineEdit*>(box)) {
            edit->setText(v);
            // The cursor goes to the start so a long value shows its beginning.
            edit->setCursorPosition(0);
        }
    }
    showing_ = false;
}

void EditPanel::focusBox(const QString& alias) {
    if (QWidget* box = boxes_.value(alias)) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(box))
            edit->selectAll();
    }
}

void EditPanel::addBeside(const QString& alias, QWidget* widget) {
    auto* grid = static_cast<QGridLayout*>(layout());
    QWidget* box = boxes_.value(alias);
    // An unknown alias or a box not in this grid places nothing.
    const int at = box ? grid->indexOf(box) : -1;
    if (at < 0)
        return;
    int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
    grid->getItemPosition(at, &row, &column, &rowSpan, &columnSpan);
    // A box one column wide (not last in its row, or already given a neighbour) leaves no room,
    // and the widget is not placed.
    if (columnSpan < 2)
        return;
    grid->removeWidget(box);
    grid->addWidget(box, row, column);
    widget->setParent(this);
    // Example: a box alone at column 1 spanning 5 stays at column 1, and the widget gets columns 2
    // to 5.
    grid->addWidget(widget, row, column + 1, 1, columnSpan - 1);
}

bool EditPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Only boxes in order_ are handled; anything else gives -1.
        const int at = order_.indexOf(qobject_cast<QWidget*>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && at >= 0) {
            if (at + 1 < order_.size())
                order_[at + 1]->setFocus(Qt::TabFocusReason);
            else
                emit saveRequested();
            // Consumed, so the box itself never sees this Enter.
            return true;
        }
    }
    return QGroupBox::eventFilter(watched, event);
}
