#include "admin/TfrmBImage.h"

#include "admin/BackgroundPicture.h"
#include "data/LoginContext.h"
#include "platform/Prompt.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBImage::TfrmBImage(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmBImage"));
    setWindowTitle(QStringLiteral("更换背景"));
    auto* group = new QGroupBox(QStringLiteral("选择背景"), this);
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("pathBox"));
    Edit1->setMinimumWidth(320);
    BitBtn1 = new QPushButton(QStringLiteral("打开"), group);
    BitBtn1->setObjectName(QStringLiteral("openButton"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(new QLabel(QStringLiteral("选择背景："), group));
    row->addWidget(Edit1, 1);
    row->addWidget(BitBtn1);

    BitBtn2 = new QPushButton(QStringLiteral("清除"), this);
    BitBtn2->setObjectName(QStringLiteral("clearButton"));
    BitBtn3 = new QPushButton(QStringLiteral("保存"), this);
    BitBtn3->setObjectName(QStringLiteral("saveButton"));
    BitBtn4 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn4->setObjectName(QStringLiteral("exitButton"));
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    for (QPushButton* b : {BitBtn2, BitBtn3, BitBtn4})
        bar->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bar);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmBImage::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TfrmBImage::BitBtn2Click);
    connect(BitBtn3, &QPushButton::clicked, this, &TfrmBImage::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmBImage::BitBtn1Click() {
    Edit1->setText(
        prompt::openFile(this, QStringLiteral("打开"), QString(), QStringLiteral("JPEG (*.jpg)")));
}

void TfrmBImage::BitBtn3Click() {
    if (Edit1->text().trimmed().isEmpty())
        return;
    const QString error =
        BackgroundPicture::replace(LoginContext::current().AppPath, Edit1->text().trimmed());
    if (!error.isEmpty()) {
        prompt::error(this, error);
        return;
    }
    prompt::info(this, QStringLiteral("背景图保存成功！请退出软件后重新登录！"));
    accept();
}

void TfrmBImage::BitBtn2Click() {
    if (!prompt::question(this, QStringLiteral("确认要清除背景图吗？该清除将不可恢复！"),
                          QStringLiteral("清除"), false))
        return;
    const QString error = BackgroundPicture::remove(LoginContext::current().AppPath);
    if (!error.isEmpty()) {
        prompt::error(this, error);
        return;
    }
    prompt::info(this, QStringLiteral("背景图清除成功！请退出软件后重新登录！"));
    accept();
}
