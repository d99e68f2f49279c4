#pragma once

#include <QGroupBox>
#include <QHash>

class FilterGroup;
class QAbstractItemModel;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QLineEdit;

// The group "查询条件" of a list window: per filter of a FilterGroup its tick
// box (named by the filter's key) and its input(s).  The group is the truth:
// an input changed by the user goes to the group, which ticks the filter
// (unless it is told not to), and the tick box follows; a click on the tick
// box ticks or unticks the filter.  Programmatic changes of an input tick
// nothing.
//
//     auto* box = new FilterBox(&filters, this);
//     box->addText("number", 0, 0);               // tick box + text box
//     box->addDates("date", 0, 1, monthAgo, today);
//     box->addChoice("buyer", 1, 1, DM().DBComPersonAll());
//
// Each add places the tick box and its input at a row and a column slot of
// the box's grid (a slot is two grid columns, three for a date range).
class FilterBox : public QGroupBox {
    Q_OBJECT
public:
    explicit FilterBox(FilterGroup* group, QWidget* parent = nullptr);

    QLineEdit* addText(const QString& key, int row, int slot, int maxLength = 0);
    // A drop-down list of the model's first column (a lookup box); the model
    // may be set later (lists read when the window is first shown).
    QComboBox* addChoice(const QString& key, int row, int slot, QAbstractItemModel* model);
    QDateEdit* addDates(const QString& key, int row, int slot, const QDate& from, const QDate& to);

    QCheckBox* tick(const QString& key) const { return ticks_.value(key); }
    FilterGroup* group() const { return group_; }

    // Copies every input's current value into the group (before a query).
    void collect();

signals:
    // An input of the filter changed by the user (after the group took it).
    void edited(const QString& key);

private:
    QCheckBox* addTick(const QString& key, int row, int slot);
    void userEdit(const QString& key);
    QStringList values(const QString& key) const;

    FilterGroup* group_;
    QGridLayout* grid_;
    QHash<QString, QCheckBox*> ticks_;
    QHash<QString, QList<QWidget*>> inputs_;
};
