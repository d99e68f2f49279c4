#include "app/BackupDialogParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

QVBoxLayout* BackupDialogParts::header(QWidget* dialog, const QStringList& lines) {
    auto* picture = new QLabel(dialog);
    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(QIcon(QStringLiteral(":/icons/lansui-64.png")).pixmap(64, 64));
    auto* text = new QVBoxLayout;
    for (const QString& line : lines) {
        auto* label = new QLabel(line, dialog);
        label->setWordWrap(true);
        text->addWidget(label);
    }
    text->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top);
    return layout;
}

QGroupBox* BackupDialogParts::fileGroup(QWidget* dialog, const QString& title, QLineEdit** box,
                                        QPushButton** choose) {
    auto* group = new QGroupBox(title, dialog);
    *box = new QLineEdit(group);
    (*box)->setObjectName(QStringLiteral("fileBox"));
    (*box)->setReadOnly(true);
    (*box)->setMinimumWidth(360);
    *choose = new QPushButton(QStringLiteral("选择路径"), group);
    (*choose)->setObjectName(QStringLiteral("chooseButton"));
    auto* row = new QHBoxLayout(group);
    row->addWidget(*box, 1);
    row->addWidget(*choose);
    return group;
}
