#include "catalogue/TfrmA_M.h"

TfrmA_M::TfrmA_M(QWidget* parent)
    : ArticleDialog(QStringLiteral("TfrmA_M"), QStringLiteral("物品信息"),
                    ArticleBoxes::Order::CategoryFirst, parent) {
    chainEnter({});
}

void TfrmA_M::save() {
    Article a = boxes()->article();
    if (refuse(service_.check(a, false)))
        return;
    if (!loaded_ || !service_.update(a)) {
        itemGone();
        return;
    }
    accept();
    emit saved(a.ID);
}
