#include "admin/TfrmP_Q.h"

#include "admin/PartyLists.h"
#include "data/TfrmDM.h"
#include "widgets/ChoiceList.h"
#include "widgets/FilterBox.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>

TfrmP_Q::TfrmP_Q(QWidget* parent)
    : ListWindow(QStringLiteral("人员查询"), PartyLists::personSpec(), parent) {
    setObjectName(QStringLiteral("TfrmP_Q"));
    PartyLists::addPersonFilters(filters());
    // The departments are read when the window first shows.
    department_ = filterBox()->addChoice(QStringLiteral("department"), 0, 0, nullptr);
    name_ = filterBox()->addText(QStringLiteral("name"), 0, 1, 20);
    connect(name_, &QLineEdit::returnPressed, queryButton(), &QPushButton::click);
    setExport(PartyLists::personLayout(), PartyLists::personColumns());
    grid()->setTitleSort(true);
    for (const char* wide : {"联系方式", "住址", "备注"})
        grid()->setColumnWidthByName(QString::fromUtf8(wide), 160);
}

void TfrmP_Q::showEvent(QShowEvent* event) {
    ListWindow::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    SlotGuard::run(this, [this] {
        department_->setModel(DM().DBComDepartment());
        department_->setCurrentIndex(-1);
        fitToChoices(department_);
    });
}

void TfrmP_Q::afterRef() {
    showStatus({QStringLiteral("人员数量：%1").arg(list().count())});
}

SqlCondition TfrmP_Q::condition() {
    filterBox()->collect();
    PartyLists::leaveOutEmpty(filters());
    filterBox()->collect(); // the ticks show what applies
    return filters().condition();
}
