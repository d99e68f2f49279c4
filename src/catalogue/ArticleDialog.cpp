#include "catalogue/ArticleDialog.h"

#include "catalogue/BoxFilters.h"
#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ArticleDialog::ArticleDialog(const QString& name, const QString& caption, ArticleBoxes::Order order,
                             QWidget* parent)
    : QDialog(parent), service_(DM().db()) {
    setObjectName(name);
    setWindowTitle(caption);
    boxes_ = new ArticleBoxes(order, this);
    saveButton_ = new QPushButton(QStringLiteral("保存"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    exitButton_ = new QPushButton(QStringLiteral("退出"), this);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    for (QPushButton* b : {saveButton_, exitButton_}) {
        b->setAutoDefault(true); // Enter on a focused button presses it
        b->setMinimumWidth(96);
    }
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(saveButton_);
    bar->addWidget(exitButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(boxes_);
    groups_ = new QVBoxLayout;
    layout->addLayout(groups_);
    layout->addStretch(1);
    layout->addLayout(bar);

    for (const char* column :
         {"theNum", "AType", "AName", "AStandard", "AUnit", "APrice", "Remark"})
        fieldBoxes_.insert(QLatin1String(column), boxes_->box(QLatin1String(column)));
    connect(saveButton_, &QPushButton::clicked, this, &ArticleDialog::runSave);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, sizeHint().height());
}

void ArticleDialog::addGroup(QWidget* group) {
    group->setParent(this);
    groups_->addWidget(group);
}

void ArticleDialog::addFieldBox(const QString& column, QWidget* box) {
    fieldBoxes_.insert(column, box);
}

void ArticleDialog::chainEnter(const QList<QWidget*>& extra) {
    QList<QWidget*> chain = boxes_->boxesInOrder() + extra;
    // Tab: the boxes in order, then 保存 and 退出.
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    setTabOrder(chain.last(), saveButton_);
    setTabOrder(saveButton_, exitButton_);
    new EnterChain(
        chain, [this] { saveButton_->click(); }, this);
}

void ArticleDialog::load() {
    loaded_ = service_.load(theAID);
    if (loaded_)
        boxes_->setArticle(*loaded_);
}

void ArticleDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    try {
        boxes_->loadLists();
        load();
    } catch (const DatabaseError& e) {
        prompt::error(this, QStringLiteral("读取物品失败：\n%1").arg(e.message()));
    }
    if (QWidget* w = firstBox())
        w->setFocus(Qt::OtherFocusReason);
}

QWidget* ArticleDialog::firstBox() const {
    return boxes_->boxesInOrder().first();
}

bool ArticleDialog::refuse(const Refusal& r) {
    if (!r)
        return false;
    prompt::info(this, r.message);
    if (QWidget* box = fieldBoxes_.value(r.field)) {
        box->setFocus(Qt::OtherFocusReason);
        if (auto* e = qobject_cast<QLineEdit*>(box))
            e->selectAll();
    }
    return true;
}

void ArticleDialog::itemGone() {
    prompt::info(this, QStringLiteral("该物品已不存在，没有保存！"));
}

void ArticleDialog::runSave() {
    try {
        save();
    } catch (const DatabaseError& e) {
        prompt::error(this, QStringLiteral("保存失败，没有写入任何内容：\n%1").arg(e.message()));
    }
}
