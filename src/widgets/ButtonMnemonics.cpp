#include "widgets/ButtonMnemonics.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

ButtonMnemonics::ButtonMnemonics(QWidget* scope, QList<QAbstractButton*> buttons)
    : QObject(scope), scope_(scope) {
    for (QAbstractButton* b : buttons)
        buttons_ << b;
    // The menu bar's mnemonics are shortcuts of the whole frame: only a filter
    // that sees the key before the shortcut map can let ours win.
    QCoreApplication::instance()->installEventFilter(this);
}

QAbstractButton* ButtonMnemonics::match(QObject* receiver, const QKeyEvent* key) const {
    if (key->modifiers() != Qt::AltModifier || !receiver->isWidgetType())
        return nullptr;
    auto* w = static_cast<QWidget*>(receiver);
    if (w != scope_ && !scope_->isAncestorOf(w))
        return nullptr;
    const QKeySequence pressed(key->keyCombination());
    for (QAbstractButton* b : buttons_)
        if (b && b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == pressed)
            return b;
    return nullptr;
}

bool ButtonMnemonics::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    QAbstractButton* b = match(watched, key);
    if (!b)
        return false;
    // Taking the override keeps the key from the shortcut map; the key press
    // that follows presses the button and goes no further (a box would
    // otherwise type the letter).
    if (type == QEvent::ShortcutOverride) {
        key->accept();
    } else if (!key->isAutoRepeat()) {
        b->animateClick();
    }
    return true;
}
