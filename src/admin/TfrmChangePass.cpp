#include "admin/TfrmChangePass.h"

#include "admin/UserAccounts.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/SlotGuard.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmChangePass::TfrmChangePass(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmChangePass"));
    setWindowTitle(QStringLiteral("修改密码"));
    auto* group = new QGroupBox(QStringLiteral("密码信息"), this);
    auto* form = new QFormLayout(group);
    auto box = [group](const char* name) {
        auto* e = new QLineEdit(group);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(12);
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 64;")); // "@"
        e->setMinimumWidth(200);
        return e;
    };
    Edit1 = box("oldBox");
    Edit2 = box("newBox");
    Edit3 = box("confirmBox");
    form->addRow(QStringLiteral("原  密  码："), Edit1);
    form->addRow(QStringLiteral("新  密  码："), Edit2);
    form->addRow(QStringLiteral("确认密码："), Edit3);

    BitBtn1 = new QPushButton(QStringLiteral("确认"), this);
    BitBtn1->setObjectName(QStringLiteral("okButton"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("exitButton"));
    BitBtn2->setAutoDefault(false);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(BitBtn1);
    bar->addWidget(BitBtn2);
    bar->addStretch(1);

    note_ = new QLabel(QStringLiteral("您正在使用初始密码，请设置新密码（也可以退出，以后再改）。"),
                       this);
    note_->setObjectName(QStringLiteral("initialNote"));
    note_->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note_);
    layout->addWidget(group);
    layout->addLayout(bar);

    connect(BitBtn1, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn1Click(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmChangePass::askForNewPassword(const QString& oldPassword) {
    Edit1->setText(oldPassword);
    Edit1->setEnabled(false);
    note_->setVisible(true);
    Edit2->setFocus();
}

void TfrmChangePass::BitBtn1Click() {
    LoginContext& ctx = LoginContext::current();
    const auto result = UserAccounts::changePassword(DM().db(), ctx.UserID.toLongLong(),
                                                     Edit1->text(), Edit2->text(), Edit3->text());
    prompt::info(this, UserAccounts::message(result));
    switch (result) {
    case UserAccounts::PasswordResult::WrongOld:
        Edit1->setFocus();
        return;
    case UserAccounts::PasswordResult::SameAsOld:
        Edit2->setFocus();
        return;
    case UserAccounts::PasswordResult::Mismatch:
        Edit3->setFocus();
        return;
    case UserAccounts::PasswordResult::Changed:
        break;
    }
    ctx.UserPass = Edit3->text();
    accept();
}
