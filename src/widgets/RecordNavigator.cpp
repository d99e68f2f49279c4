#include "widgets/RecordNavigator.h"

#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>

RecordNavigator::RecordNavigator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("navigator"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    struct Spec {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
        void (RecordNavigator::*signal)();
    };
    const Spec specs[4] = {
        {"firstButton", "第一条", QStyle::SP_MediaSkipBackward, &RecordNavigator::first},
        {"priorButton", "上一条", QStyle::SP_MediaSeekBackward, &RecordNavigator::prior},
        {"nextButton", "下一条", QStyle::SP_MediaSeekForward, &RecordNavigator::next},
        {"lastButton", "最后一条", QStyle::SP_MediaSkipForward, &RecordNavigator::last},
    };
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(specs[i].name));
        b->setToolTip(QString::fromUtf8(specs[i].hint));
        b->setIcon(style()->standardIcon(specs[i].icon));
        b->setAutoRaise(false);
        b->setFixedSize(30, 28);
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, specs[i].signal);
        layout->addWidget(b);
        buttons_[i] = b;
    }
}

void RecordNavigator::setPosition(int row, int count) {
    const bool back = count > 0 && row > 0;
    const bool forward = count > 0 && row < count - 1;
    buttons_[0]->setEnabled(back);
    buttons_[1]->setEnabled(back);
    buttons_[2]->setEnabled(forward);
    buttons_[3]->setEnabled(forward);
}
