#include "admin/TfrmDept.h"

#include "admin/UnitSettings.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/SlotGuard.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmDept::TfrmDept(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmDept"));
    setWindowTitle(QStringLiteral("单位设置"));
    auto* group = new QGroupBox(QStringLiteral("使用软件单位信息"), this);
    auto* label = new QLabel(QStringLiteral("单位名称："), group);
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("nameBox"));
    Edit1->setMaxLength(40);
    Edit1->setMinimumWidth(320);
    label->setBuddy(Edit1);
    auto* row = new QHBoxLayout(group);
    row->addWidget(label);
    row->addWidget(Edit1, 1);

    BitBtn1 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn1->setObjectName(QStringLiteral("saveButton"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("exitButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDept::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    SlotGuard::run(this, [this] { Edit1->setText(UnitSettings::read(DM().db())); });
}

void TfrmDept::BitBtn1Click() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        prompt::info(this, QStringLiteral("单位名称 不能为空！"));
        Edit1->setFocus();
        return;
    }
    UnitSettings::write(DM().db(), name);
    prompt::info(this, QStringLiteral("单位名称 保存成功，请重新登录！"));
    accept();
    // The name is read once per run: the program ends here.
    QCoreApplication::exit(0);
}
