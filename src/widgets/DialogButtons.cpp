/*
 * Builds a right-aligned row with an action button and 退出 for a small dialog, handing both buttons
 * back through the pointer arguments.
 */
#include "widgets/DialogButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* DialogButtons::row(QDialog* dialog, const QString& action, const QString& actionName,
                                QPushButton** actionButton, QPushButton** exitButton,
                                Default isDefault) {
    *actionButton = new QPushButton(action, dialog);
    (*actionButton)->setObjectName(actionName);
    (*actionButton)->setDefault(isDefault == Default::Action);
    *exitButton = new QPushButton(QStringLiteral("退出"), dialog);
    (*exitButton)->setObjectName(QStringLiteral("exitButton"));
    // Only 退出 is wired here; it rejects the dialog, so exec() returns Rejected.
    QObject::connect(*exitButton, &QPushButton::clicked, dialog, &QDialog::reject);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(*actionButton);
    row->addWidget(*exitButton);
    return row;
}
