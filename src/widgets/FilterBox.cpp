/*
 * Builds the widgets of a FilterBox while keeping the FilterGroup as the single record of ticks
 * and inputs. Each add places a tick box at grid column 2·slot and its input at 2·slot+1, records
 * the input widgets under the filter key, and connects only user-driven signals to userEdit.
 * userEdit hands the values to the group and mirrors the tick the group then holds. collect copies
 * every input into the group without ticking, before a query.
 */
#include "widgets/FilterBox.h"

#include "widgets/ChoiceList.h"
#include "widgets/FilterGroup.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

FilterBox::FilterBox(FilterGroup* group, QWidget* parent)
    : QGroupBox(QStringLiteral("查询条件"), parent), group_(group) {
    setObjectName(QStringLiteral("filterBox"));
    grid_ = new QGridLayout(this);
    grid_->setHorizontalSpacing(6);
}

QCheckBox* FilterBox::addTick(const QString& key, int row, int slot) {
    QString caption;
    // The caption comes from the group's filter with that key; the tick box stays unlabelled when
    // the group has none.
    for (const ListFilter& f : group_->filters())
        if (f.key == key)
            caption = f.caption;
    auto* tick = new QCheckBox(caption, this);
    tick->setObjectName(key);
    tick->setChecked(group_->isTicked(key));
    // clicked fires only on user clicks, not on setChecked, so mirroring the group's tick never
    // writes back.
    connect(tick, &QCheckBox::clicked, this, [this, key](bool on) { group_->setTicked(key, on); });
    grid_->addWidget(tick, row, slot * 2);
    ticks_.insert(key, tick);
    return tick;
}

void FilterBox::userEdit(const QString& key) {
    // The group may tick the filter (autoTick); the tick box is then set to whatever the group
    // holds.
    group_->edit(key, values(key));
    ticks_.value(key)->setChecked(group_->isTicked(key));
    emit edited(key);
}

QLineEdit* FilterBox::addText(const QString& key, int row, int slot, int maxLength) {
    addTick(key, row, slot);
    auto* edit = new QLineEdit(this);
    edit->setObjectName(key + QStringLiteral("Edit"));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    grid_->addWidget(edit, row, slot * 2 + 1);
    inputs_[key] = {edit};
    // textEdited, unlike textChanged, ignores setText, so filling the box from code ticks nothing.
    connect(edit, &QLineEdit::textEdited, this, [this, key] { userEdit(key); });
    return edit;
}

QComboBox* FilterBox::addChoice(const QString& key, int row, int slot, QAbstractItemModel* model) {
    addTick(key, row, slot);
    auto* box = new QComboBox(this);
    box->setObjectName(key + QStringLiteral("Box"));
    // Sized without measuring every entry (thousands of persons on a large
    // organisation's file); a list put in widens it to its longest entry.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(8);
    if (model) {
        box->setModel(model);
        fitToChoices(box);
    }
    // Starts with no choice, so values() gives an empty text until the user picks one.
    box->setCurrentIndex(-1);
    grid_->addWidget(box, row, slot * 2 + 1);
    inputs_[key] = {box};
    // The shown text (currentText), not item data, is what reaches the group.
    connect(box, &QComboBox::activated, this, [this, key] { userEdit(key); });
    return box;
}

QDateEdit* FilterBox::addDates(const QString& key, int row, int slot, const QDate& from,
                               const QDate& to) {
    addTick(key, row, slot);
    auto* first = new QDateEdit(from, this);
    auto* second = new QDateEdit(to, this);
    first->setObjectName(key + QStringLiteral("From"));
    second->setObjectName(key + QStringLiteral("To"));
    for (QDateEdit* d : {first, second}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::userDateChanged, this, [this, key] { userEdit(key); });
    }
    auto* pair = new QHBoxLayout;
    pair->addWidget(first);
    pair->addWidget(new QLabel(QStringLiteral("至："), this));
    pair->addWidget(second);
    grid_->addLayout(pair, row, slot * 2 + 1);
    // The order is from, then to, matching the order a Range filter binds its two slots.
    inputs_[key] = {first, second};
    // Hands the initial range to the group without ticking it.
    group_->setInput(key, values(key));
    return first;
}

QStringList FilterBox::values(const QString& key) const {
    QStringList out;
    // An unknown key has no widgets and gives an empty list.
    for (QWidget* w : inputs_.value(key)) {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            out << e->text();
        else if (auto* c = qobject_cast<QComboBox*>(w))
            out << c->currentText();
        else if (auto* d = qobject_cast<QDateEdit*>(w))
            out << d->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    return out;
}

void FilterBox::collect() {
    for (auto it = inputs_.cbegin(); it != inputs_.cend(); ++it) {
        group_->setInput(it.key(), values(it.key()));
        // Every key in inputs_ has a tick box, since each add calls addTick first.
        ticks_.value(it.key())->setChecked(group_->isTicked(it.key()));
    }
}
