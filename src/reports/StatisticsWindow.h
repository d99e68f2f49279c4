#pragma once

#include "reports/StatisticsKind.h"
#include "widgets/ListWindow.h"

#include <functional>
#include <memory>

class QComboBox;
class QDialog;
class QDateEdit;
class QMenu;
class QRadioButton;

// A statistics window: the lines of valid documents of one kind in the
// user's warehouses, grouped by the kind's people or places and by item,
// with grand totals in the status strip, export, and for requisition and
// borrowing the "未还"/"已还"/"全部" choice and the drill-downs.
class StatisticsWindow : public ListWindow {
    Q_OBJECT
public:
    explicit StatisticsWindow(const StatisticsKind& kind, QWidget* parent = nullptr);

    const StatisticsKind& statisticsKind() const { return kind_; }
    QMenu* contextMenu() const { return menu_; }
    QRadioButton* returnChoice(int i) const { return radios_.value(i); }
    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }

    // Opens a drill-down (modal); returns after it closes.
    void showItems();
    void showPersons();
    // The drill-downs' filters for the current dates.
    SqlCondition itemsFilter();
    SqlCondition personsFilter();

    // Opens drill-downs; replaceable in tests.
    using Opener = std::function<void(QWidget* parent, QDialog* window)>;
    static void setOpener(Opener opener);

protected:
    SqlCondition condition() override;
    void afterRef() override;
    void showEvent(QShowEvent* event) override;

private:
    void load();
    // The "未还"/"已还" test of each line, when the window has the choice.
    void addReturnChoice(SqlCondition& c) const;
    // The groups for the list: the lines joined to their documents over a
    // short range, the documents and then the lines over a long one.
    std::shared_ptr<const ComputedList> groups(Database& db, const QString& where,
                                               const QVariantList& params);
    QString dateFrom();
    QString dateTo();

    const StatisticsKind& kind_;
    // The user's warehouses, as the list's condition and the documents' hold them.
    QString storageWhere_;
    QVariantList storageParams_;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QComboBox* typeBox_ = nullptr;
    QComboBox* personBox_ = nullptr;
    QComboBox* secondBox_ = nullptr;
    QList<QRadioButton*> radios_;
    QMenu* menu_ = nullptr;
    bool loaded_ = false;
};
