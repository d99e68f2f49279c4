/*
 * Builds one statistics window from a StatisticsKind row. The constructor assembles the grouped
 * statement, registers the filters in the order their pieces join it, places the filter boxes and,
 * for kinds with returns, adds the 未还/已还/全部 radios and the drill-down menu. The first show fills
 * the choice boxes once. Each query runs through spec.compute into groups(), which reads the
 * documents and lines in one joined pass over a short date range, or the documents and then the
 * lines over a long or open one. condition() and groups() share addReturnChoice, so the radio
 * choice reaches both paths.
 */
#include "reports/StatisticsWindow.h"

#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "reports/PeriodReport.h"
#include "reports/StatisticsGroups.h"
#include "reports/TfrmW_A.h"
#include "reports/TfrmW_P.h"
#include "widgets/ChoiceList.h"
#include "widgets/FilterBox.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

namespace {
// These keys tie each filter in the FilterGroup to its box in the filter box; addDates on dateKey
// also creates the second edit named dateKey + "To", which the constructor finds by that name.
const QString dateKey = QStringLiteral("dateFilter");
const QString typeKey = QStringLiteral("typeFilter");
const QString nameKey = QStringLiteral("nameFilter");
const QString personKey = QStringLiteral("personFilter");
const QString secondKey = QStringLiteral("secondFilter");

// exec runs the dialog's own event loop, so showItems and showPersons return only after it closes,
// while their stack dialog is still alive.
void openModal(QWidget*, QDialog* window) { window->exec(); }

// A function-local static shared by every window: setOpener replaces it for all of them at once.
StatisticsWindow::Opener& opener() {
    static StatisticsWindow::Opener o = openModal;
    return o;
}

// "未领用物品 &A" -> "未领用物品"
QString withoutAccel(QString text) {
    // Both suffixes are stripped, so one helper serves the items entry and the persons entry
    // alike.
    return text.remove(QStringLiteral(" &A")).remove(QStringLiteral(" &P"));
}
} // namespace

// An empty opener restores the modal default, so a test can undo its replacement by passing {}.
void StatisticsWindow::setOpener(Opener o) { opener() = o ? std::move(o) : Opener(openModal); }

StatisticsWindow::StatisticsWindow(const StatisticsKind& kind, QWidget* parent)
    : ListWindow(kind.caption, ListSpec{}, parent), kind_(kind) {
    setObjectName(kind.windowClass);
    const QString h = kind.header();
    const QString l = kind.lines();
    ListSpec& spec = list().spec();
    spec.select = QStringLiteral("SELECT ") + kind.select + QLatin1Char(' ');
    spec.from = kind.from();
    // A line counts only when neither its document (h) nor the line itself (l) is marked deleted.
    spec.where = QStringLiteral("WHERE (%1.theDel=0) AND (%2.theDel=0) ").arg(h, l);
    // By the warehouse's key, on the header: the long-range reading applies
    // it to the documents alone.
    storageWhere_ = LoginContext::current().storageCondition(h + QStringLiteral(".SID"),
                                                             storageParams_);
    // The warehouse piece and its parameters are kept in members because groups() rebuilds the
    // documents' condition from them on the long-range path.
    spec.where += storageWhere_;
    spec.whereParams += storageParams_;
    // Grouping and ordering use the same columns, so the groups come out in key order.
    spec.groupBy = QStringLiteral("GROUP BY ") + kind.groupColumns + QLatin1Char(' ');
    spec.orderBy = QStringLiteral("ORDER BY ") + kind.groupColumns;
    spec.totals = kind.totals;
    // The groups are summed in memory from one pass over the lines: the
    // engine's GROUP BY would sort every line of ten years first.
    spec.compute = [this](Database& db, const QString& where, const QVariantList& params) {
        return groups(db, where, params);
    };

    // The filters in the order their pieces join the statement.
    FilterGroup& f = filters();
    f.add(ListFilter::range(dateKey, kind.dateCaption, QStringLiteral("myDate")));
    f.add(ListFilter::equal(typeKey, QStringLiteral("物品分类"), QStringLiteral("AType")));
    f.add(ListFilter::contains(nameKey, QStringLiteral("物品名称"), {QStringLiteral("AName")}));
    // The person filter exists only when the kind has a person caption, the second filter only
    // when it has a second list.
    const bool person = !kind.personCaption.isEmpty();
    const bool second = kind.secondList != StatisticsKind::SecondList::None;
    auto addPerson = [&] {
        if (person)
            f.add(ListFilter::equal(personKey, kind.personCaption, kind.personColumn));
    };
    auto addSecond = [&] {
        if (second)
            f.add(ListFilter::equal(secondKey, kind.secondCaption, kind.secondColumn));
    };
    // secondFirst swaps the two additions, so the department's piece comes ahead of the person's
    // in the statement.
    if (kind.secondFirst) {
        addSecond();
        addPerson();
    } else {
        addPerson();
        addSecond();
    }

    filterBox()->setTitle(kind.groupCaption);
    const QDate today = Clock::today();
    // The range opens one month back and ends today.
    from_ = filterBox()->addDates(dateKey, 0, 0, today.addMonths(-1), today);
    to_ = filterBox()->findChild<QDateEdit*>(dateKey + QStringLiteral("To"));
    // Row 0 holds the dates and one box at column 1; row 1 takes the rest left to right, slot
    // counting its columns. Without secondFirst, a kind with both a person and a second box gets
    // person at row 0, then second, type and name at row 1 slots 0, 1 and 2.
    int slot = 0;
    if (kind.secondFirst) {
        secondBox_ = filterBox()->addChoice(secondKey, 0, 1, nullptr);
        personBox_ = filterBox()->addChoice(personKey, 1, slot++, nullptr);
    } else {
        if (person)
            personBox_ = filterBox()->addChoice(personKey, 0, 1, nullptr);
        if (second)
            secondBox_ = filterBox()->addChoice(secondKey, 1, slot++, nullptr);
    }
    typeBox_ = filterBox()->addChoice(typeKey, 1, slot++, nullptr);
    filterBox()->addText(nameKey, 1, slot++);

    queryButton()->setText(QStringLiteral("统计"));
    if (kind.returns) {
        int i = 0;
        for (const char* text : {"未还", "已还", "全部"}) {
            auto* r = new QRadioButton(QString::fromUtf8(text), this);
            r->setObjectName(QStringLiteral("returnChoice%1").arg(i++));
            // Inserting at radios_.size() keeps the three radios at the start of the button row in
            // their own order.
            buttonRow()->insertWidget(radios_.size(), r);
            radios_ << r;
            // Picking a radio reruns the query at once rather than waiting for 统计.
            connect(r, &QRadioButton::clicked, this, [this] { queryButton()->click(); });
        }
        // 未还 is the starting choice, so the first statistics keep only lines whose count differs
        // from the returned count.
        radios_.first()->setChecked(true);
        // The department's persons fill the person box.
        connect(secondBox_, &QComboBox::activated, this, SlotGuard::slot(this, [this] {
                    setChoices(personBox_, DM().DBComPerson(secondBox_->currentText()));
                }));
        menu_ = new QMenu(this);
        menu_->setObjectName(QStringLiteral("statisticsMenu"));
        QAction* a = menu_->addAction(kind.itemsEntry);
        a->setObjectName(QStringLiteral("A1"));
        connect(a, &QAction::triggered, this, SlotGuard::slot(this, [this] { showItems(); }));
        QAction* p = menu_->addAction(kind.personsEntry);
        p->setObjectName(QStringLiteral("P1"));
        connect(p, &QAction::triggered, this, SlotGuard::slot(this, [this] { showPersons(); }));
        // The click point is in the viewport's coordinates, so it is mapped to global before the
        // popup.
        connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
            menu_->popup(grid()->viewport()->mapToGlobal(at));
        });
    }
    grid()->setTitleSort(true);
    // Widths are matched to captions by position; value(i) gives an empty caption when gridWidths
    // is longer than the caption list.
    for (int i = 0; i < kind.gridWidths.size(); ++i)
        grid()->setColumnWidthByName(kind.columns().value(i), kind.gridWidths[i]);

    SheetLayout layout;
    layout.title = kind.sheetTitle;
    layout.columns = kind.sheetColumns;
    layout.totalRow = true;
    // The total row and the kind's column captions decide what the export writes.
    setExport(layout, kind.columns());
}

void StatisticsWindow::showEvent(QShowEvent* event) {
    ListWindow::showEvent(event);
    // Loading the choices waits for the first show, so constructing a window reads nothing from
    // the database; later shows skip it.
    if (!loaded_) {
        loaded_ = true;
        SlotGuard::run(this, [this] { load(); });
    }
}

void StatisticsWindow::load() {
    setChoices(typeBox_, DM().DBComAType());
    // Only PersonList::All kinds fill the person box here; department-bound kinds fill it when a
    // department is activated.
    if (personBox_ && kind_.personList == StatisticsKind::PersonList::All)
        setChoices(personBox_, DM().DBComPersonAll());
    if (secondBox_)
        setChoices(secondBox_, kind_.secondList == StatisticsKind::SecondList::Storages
                                   ? DM().DBComStorage()
                                   : DM().DBComDepartment());
}

SqlCondition StatisticsWindow::condition() {
    // The base condition comes from the ticked filters; the return choice is appended after them.
    SqlCondition c = ListWindow::condition();
    addReturnChoice(c);
    return c;
}

void StatisticsWindow::addReturnChoice(SqlCondition& c) const {
    // The choice tests each line before it is grouped.
    if (radios_.size() == 3) {
        if (radios_[0]->isChecked())
            c.add(QStringLiteral("AND (theCount<>GHCount) "));
        else if (radios_[1]->isChecked())
            c.add(QStringLiteral("AND (theCount=GHCount) "));
    }
}

std::shared_ptr<const ComputedList> StatisticsWindow::groups(Database& db, const QString& where,
                                                             const QVariantList& params) {
    // The items are joined only when a condition names them.
    const bool items = filters().isTicked(typeKey) || filters().isTicked(nameKey);
    // An unticked date filter always counts as long, whatever the dates show.
    const bool longRange = !filters().isTicked(dateKey) ||
                           from_->date().daysTo(to_->date()) > PeriodReport::scanAfterDays;
    if (!longRange)
        return StatisticsGroups::compute(db, kind_, items ? kind_.from() : kind_.fromWithoutItems(),
                                         where, params);
    // Over a long range: the documents' conditions and the lines' apart,
    // as the two statements read them.
    const QString h = kind_.header(), l = kind_.lines();
    // The parameters start with the warehouse's because storageWhere_'s placeholders come first in
    // headerWhere, ahead of the date, person and second pieces.
    QVariantList headerParams = storageParams_;
    QString headerWhere = QStringLiteral("WHERE (%1.theDel=0) ").arg(h) + storageWhere_;
    const SqlCondition header = filters().condition({dateKey, personKey, secondKey});
    headerWhere += header.text;
    headerParams += header.params;
    SqlCondition line = filters().condition({typeKey, nameKey});
    // The return choice tests the lines' counts, so it joins the lines' condition rather than the
    // documents'.
    addReturnChoice(line);
    const QString lineFrom =
        items ? QStringLiteral("FROM %1 INNER JOIN UArticle ON %1.AID=UArticle.ID ").arg(l)
              : QStringLiteral("FROM %1 ").arg(l);
    return StatisticsGroups::computeByDocuments(db, kind_, headerWhere, headerParams, lineFrom,
                                                QStringLiteral("WHERE (%1.theDel=0) ").arg(l) +
                                                    line.text,
                                                line.params);
}

void StatisticsWindow::afterRef() {
    // The status strip shows the grand totals only, not the number of groups.
    showStatus(list().statusTexts().mid(1));
    // The context menu becomes reachable only after a refresh, and only for kinds that built it.
    if (menu_)
        grid()->setContextMenuPolicy(Qt::CustomContextMenu);
}

QString StatisticsWindow::dateFrom() {
    // An unticked date filter gives an empty date to the drill-down filters.
    return filters().isTicked(dateKey) ? from_->date().toString(QStringLiteral("yyyy-MM-dd"))
                                       : QString();
}

QString StatisticsWindow::dateTo() {
    return filters().isTicked(dateKey) ? to_->date().toString(QStringLiteral("yyyy-MM-dd"))
                                       : QString();
}

SqlCondition StatisticsWindow::itemsFilter() {
    return StatisticsDrillDown::itemsFilter(kind_.header(), dateFrom(), dateTo());
}

SqlCondition StatisticsWindow::personsFilter() {
    return StatisticsDrillDown::personsFilter(kind_.header(), dateFrom(), dateTo());
}

void StatisticsWindow::showItems() {
    // The dialog lives on the stack, so the opener must return before this method does; the
    // default exec does.
    TfrmW_A w(this);
    w.setWindowTitle(withoutAccel(kind_.itemsEntry));
    w.setFilter(itemsFilter());
    opener()(this, &w);
}

void StatisticsWindow::showPersons() {
    TfrmW_P w(this);
    w.setWindowTitle(withoutAccel(kind_.personsEntry));
    w.setFilter(personsFilter());
    opener()(this, &w);
}
