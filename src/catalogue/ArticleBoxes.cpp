#include "catalogue/ArticleBoxes.h"

#include "catalogue/BoxFilters.h"
#include "data/TfrmDM.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {
struct BoxLayout {
    const char* column;
    const char* caption;
    int maxLength;
};
// 物品分类 is the combo; the others are line boxes.
const BoxLayout codeBox{"theNum", "物品编码：", 16};
const BoxLayout typeBox{"AType", "物品分类：", 0};
const BoxLayout rest[] = {
    {"AName", "物品名称：", 50},      {"AStandard", "规格型号：", 20},
    {"AUnit", "单        位：", 10},  {"APrice", "单        价：", 10},
    {"Remark", "备        注：", 50},
};
} // namespace

ArticleBoxes::ArticleBoxes(Order order, QWidget* parent)
    : QGroupBox(QStringLiteral("物品信息"), parent) {
    setObjectName(QStringLiteral("articleBoxes"));
    category_ = new QComboBox(this);

    QList<BoxLayout> boxList;
    if (order == Order::CodeFirst)
        boxList << codeBox << typeBox;
    else
        boxList << typeBox << codeBox;
    for (const BoxLayout& s : rest)
        boxList << s;

    auto* grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(2 * c + 1, 1);
    for (int i = 0; i < boxList.size(); ++i) {
        const BoxLayout& s = boxList[i];
        const QString column = QLatin1String(s.column);
        QWidget* box = category_;
        if (column != QLatin1String("AType")) {
            auto* edit = new QLineEdit(this);
            if (column == QLatin1String("APrice"))
                BoxFilters::price(edit, s.maxLength);
            else
                edit->setMaxLength(s.maxLength);
            box = edit;
        }
        box->setObjectName(column + QStringLiteral("Box"));
        auto* label = new QLabel(QString::fromUtf8(s.caption), this);
        label->setBuddy(box);
        // Three to a row; the remark alone takes the whole last row.
        const int row = i / 3, at = i % 3;
        grid->addWidget(label, row, 2 * at);
        grid->addWidget(box, row, 2 * at + 1, 1, i == boxList.size() - 1 ? 5 : 1);
        if (!order_.isEmpty())
            setTabOrder(order_.last(), box);
        boxes_.insert(column, box);
        order_ << box;
    }
}

void ArticleBoxes::loadLists() {
    category_->setModel(DM().DBComAType());
    category_->setCurrentIndex(-1);
}

QLineEdit* ArticleBoxes::edit(const QString& column) const {
    return qobject_cast<QLineEdit*>(boxes_.value(column));
}

void ArticleBoxes::setArticle(const Article& a) {
    shown_ = a;
    edit(QStringLiteral("theNum"))->setText(a.theNum);
    edit(QStringLiteral("AName"))->setText(a.AName);
    edit(QStringLiteral("AStandard"))->setText(a.AStandard);
    edit(QStringLiteral("AUnit"))->setText(a.AUnit);
    edit(QStringLiteral("APrice"))->setText(a.APrice);
    edit(QStringLiteral("Remark"))->setText(a.Remark);
    int found = -1;
    for (int i = 0; i < category_->count(); ++i)
        if (category_->itemData(i, Qt::UserRole).toString() == a.AType) {
            found = i;
            break;
        }
    // A category no longer in the list is still the item's, until another is
    // chosen.  The placeholder goes first: clearing it on an unselected combo
    // selects the first item.
    category_->setPlaceholderText(found < 0 ? a.AType : QString());
    category_->setCurrentIndex(found);
    for (QWidget* b : order_)
        if (auto* e = qobject_cast<QLineEdit*>(b))
            e->setCursorPosition(0);
}

Article ArticleBoxes::article() const {
    Article a = shown_;
    auto text = [this](const char* column) {
        return edit(QLatin1String(column))->text().trimmed();
    };
    a.theNum = text("theNum");
    a.AName = text("AName");
    a.AStandard = text("AStandard");
    a.AUnit = text("AUnit");
    a.APrice = text("APrice");
    a.Remark = text("Remark");
    if (category_->currentIndex() >= 0)
        a.AType = category_->currentData(Qt::UserRole).toString();
    return a;
}

void ArticleBoxes::focusBox(const QString& column) {
    if (QWidget* b = boxes_.value(column)) {
        b->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(b))
            e->selectAll();
    }
}
