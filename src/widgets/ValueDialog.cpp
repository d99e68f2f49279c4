#include "widgets/ValueDialog.h"

#include "platform/Prompt.h"
#include "widgets/SlotGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <stdexcept>

ValueDialog::ValueDialog(const QString& caption, const QString& label, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::WindowCloseButtonHint);
    setModal(true);
    group_ = new QGroupBox(caption, this);
    box_ = new QLineEdit(group_);
    box_->setObjectName(QStringLiteral("valueBox"));
    auto* row = new QHBoxLayout(group_);
    row->addWidget(new QLabel(label, group_));
    row->addWidget(box_, 1);
    saveButton_ = new QPushButton(QStringLiteral("保存"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    saveButton_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group_);
    layout->addLayout(buttons);
    connect(saveButton_, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
}

void ValueDialog::setAllowed(const QString& characterClass) {
    box_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[%1]*").arg(characterClass)), box_));
}

void ValueDialog::setMaxLength(int length) {
    box_->setMaxLength(length);
}

void ValueDialog::setText(const QString& text) {
    box_->setText(text);
}

void ValueDialog::addExitButton() {
    exitButton_ = new QPushButton(QStringLiteral("退出"), this);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    exitButton_->setAutoDefault(false);
    static_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout())
        ->addWidget(exitButton_);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ValueDialog::BitBtn1Click() {
    bool saved = false;
    SlotGuard::run(this, [&] {
        try {
            if (save_)
                save_(box_->text());
            saved = true;
        } catch (const std::invalid_argument& refusal) {
            prompt::warning(this, QString::fromStdString(refusal.what()));
            box_->setFocus();
        }
    });
    if (saved)
        accept();
    return saved;
}
