#include "catalogue/FileTransferWindow.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

FileTransferWindow::FileTransferWindow(const QString& name, const QString& pathCaption,
                                       const QString& chooseCaption, const QString& actionCaption,
                                       QWidget* parent)
    : QDialog(parent), path_(new QLineEdit), choose_(new QPushButton(chooseCaption)),
      action_(new QPushButton(actionCaption)), exit_(new QPushButton(QStringLiteral("退出"))) {
    setObjectName(name);
    setModal(true);
    resize(520, 170);
    auto* group = new QGroupBox(QStringLiteral("文件信息"), this);
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(pathCaption, group);
    label->setBuddy(path_);
    path_->setObjectName(QStringLiteral("Edit1"));
    path_->setReadOnly(true);
    choose_->setObjectName(QStringLiteral("BitBtnOpen"));
    row->addWidget(label);
    row->addWidget(path_, 1);
    row->addWidget(choose_);
    action_->setObjectName(QStringLiteral("BitBtn1"));
    exit_->setObjectName(QStringLiteral("BitBtnExit"));
    for (QPushButton* b : {choose_, action_, exit_})
        b->setAutoDefault(false);
    connect(exit_, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(action_);
    buttons->addWidget(exit_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

ArticleFiles::Progress FileTransferWindow::progress(const QString& text) {
    auto dialog = std::make_shared<QProgressDialog>(text, QStringLiteral("取消"), 0, 1000, this);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->setMinimumDuration(500);
    dialog->setAutoClose(true);
    return [dialog](qint64 done, qint64 total) {
        dialog->setValue(total > 0 ? int(done * 1000 / total) : 1000);
        return !dialog->wasCanceled();
    };
}
