#include "admin/TfrmM_Q.h"

#include "admin/PartyLists.h"
#include "widgets/FilterBox.h"
#include "widgets/SortableGrid.h"

#include <QLineEdit>
#include <QPushButton>

TfrmM_Q::TfrmM_Q(QWidget* parent)
    : ListWindow(QStringLiteral("供应商查询"), PartyLists::merchantSpec(), parent) {
    setObjectName(QStringLiteral("TfrmM_Q"));
    PartyLists::addMerchantFilters(filters());
    name_ = filterBox()->addText(QStringLiteral("name"), 0, 0, 100);
    contact_ = filterBox()->addText(QStringLiteral("contact"), 0, 1, 50);
    for (QLineEdit* box : {name_, contact_})
        connect(box, &QLineEdit::returnPressed, queryButton(), &QPushButton::click);
    setExport(PartyLists::merchantLayout(), PartyLists::merchantColumns());
    grid()->setColumnWidthByName(QStringLiteral("备注"), 260);
}

void TfrmM_Q::afterRef() {
    showStatus({QStringLiteral("供应商数量：%1").arg(list().count())});
}

SqlCondition TfrmM_Q::condition() {
    filterBox()->collect();
    PartyLists::leaveOutEmpty(filters());
    filterBox()->collect(); // the ticks show what applies
    return filters().condition();
}
