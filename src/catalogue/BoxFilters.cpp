#include "catalogue/BoxFilters.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace BoxFilters {

void digits(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), box));
}

void price(QLineEdit* box, int maxLength) {
    box->setMaxLength(maxLength);
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), box));
}

} // namespace BoxFilters

EnterChain::EnterChain(QList<QWidget*> boxes, std::function<void()> atEnd, QObject* parent)
    : QObject(parent), boxes_(std::move(boxes)), atEnd_(std::move(atEnd)) {
    for (QWidget* b : boxes_)
        b->installEventFilter(this);
}

bool EnterChain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    const int at = boxes_.indexOf(qobject_cast<QWidget*>(watched));
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || at < 0)
        return false;
    for (int i = at + 1; i < boxes_.size(); ++i)
        if (boxes_[i]->isEnabled() && boxes_[i]->isVisible()) {
            boxes_[i]->setFocus(Qt::TabFocusReason);
            return true;
        }
    if (atEnd_)
        atEnd_();
    return true;
}
