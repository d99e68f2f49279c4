#include "catalogue/TfrmA_In.h"

#include "data/TfrmDM.h"

#include <QLineEdit>

TfrmA_In::TfrmA_In(QWidget* parent)
    : ArticleDialog(QStringLiteral("TfrmA_In"), QStringLiteral("物品录入"),
                    ArticleBoxes::Order::CategoryFirst, parent) {
    chainEnter({});
}

void TfrmA_In::load() {
    QLineEdit* code = boxes()->edit(QStringLiteral("theNum"));
    if (code->text().isEmpty())
        code->setText(DM().NewNum(QStringLiteral("UArticle")));
}

void TfrmA_In::save() {
    const Article typed = boxes()->article();
    if (refuse(service_.check(typed, true)))
        return;
    const Article stored = service_.create(typed);
    emit created(stored);
    accept();
    emit saved(stored.ID);
}
