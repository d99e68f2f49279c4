#include "admin/TfrmLevel.h"

#include "admin/UserRights.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/DialogButtons.h"
#include "widgets/SlotGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLevel::TfrmLevel(qint64 userId, const QString& userName, QWidget* parent)
    : QDialog(parent), userId_(userId), group_(userName + QStringLiteral(" 的操作权限")) {
    setObjectName(QStringLiteral("TfrmLevel"));
    setWindowTitle(group_);
    auto* group = new QGroupBox(group_, this);
    CheckListBox1 = new QListWidget(group);
    CheckListBox1->setObjectName(QStringLiteral("menuList"));
    // Four columns: the entries run down, then on to the next column.
    CheckListBox1->setFlow(QListView::TopToBottom);
    CheckListBox1->setWrapping(true);
    CheckListBox1->setResizeMode(QListView::Adjust);
    CheckListBox1->setUniformItemSizes(true);
    CheckListBox1->setGridSize(QSize(170, 22));
    CheckListBox1->setMinimumSize(4 * 170 + 24, 22 * 22 + 8);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CheckListBox1);

    auto box = [this](const QString& text, const char* name) {
        auto* b = new QCheckBox(text, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CheckBox1 = box(QStringLiteral("全选"), "allBox");
    CheckBox2 = box(QStringLiteral("修改"), "modifyBox");
    CheckBox3 = box(QStringLiteral("删除"), "deleteBox");
    CheckBox4 = box(QStringLiteral("导出"), "exportBox");
    QHBoxLayout* bar = DialogButtons::row(this, QStringLiteral("保存"),
                                          QStringLiteral("saveButton"), &BitBtn1, &BitBtn2);
    int at = 0;
    for (QCheckBox* b : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        bar->insertWidget(at++, b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(bar);

    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmLevel::selectAll);
    connect(BitBtn1, &QPushButton::clicked, this, SlotGuard::slot(this, [this] { save(); }));
}

void TfrmLevel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    SlotGuard::run(this, [this] { load(); });
}

void TfrmLevel::load() {
    Database& db = DM().db();
    const UserRights::MenuRights rights = UserRights::readMenuRights(db, userId_);
    CheckListBox1->clear();
    for (const auto& entry : UserRights::menuCatalogue(db)) {
        auto* item = new QListWidgetItem(entry.first + QLatin1Char('&') + entry.second);
        item->setData(Qt::UserRole, entry.first);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(rights.codes.contains(entry.first) ? Qt::Checked : Qt::Unchecked);
        CheckListBox1->addItem(item);
    }
    CheckBox2->setChecked(rights.modify);
    CheckBox3->setChecked(rights.remove);
    CheckBox4->setChecked(rights.exportData);
}

void TfrmLevel::selectAll(bool on) {
    for (int i = 0; i < CheckListBox1->count(); ++i)
        CheckListBox1->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    for (QCheckBox* b : {CheckBox2, CheckBox3, CheckBox4})
        b->setChecked(on);
}

void TfrmLevel::save() {
    QStringList codes;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            codes << CheckListBox1->item(i)->data(Qt::UserRole).toString();
    const QString refusal =
        UserRights::saveMenuRights(DM().db(), userId_, codes, CheckBox2->isChecked(),
                                   CheckBox3->isChecked(), CheckBox4->isChecked());
    if (!refusal.isEmpty()) {
        prompt::info(this, refusal);
        return;
    }
    prompt::info(this, group_ + QStringLiteral(" 保存成功！重新登录软件后生效。"));
    accept();
}
