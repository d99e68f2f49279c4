#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

// Entry limits of the item dialogs' boxes.
namespace BoxFilters {
// Only digits, at most maxLength of them.
void digits(QLineEdit* box, int maxLength);
// Only digits and one ".", at most maxLength characters.
void price(QLineEdit* box, int maxLength);
} // namespace BoxFilters

// Enter in a box moves to the next enabled box of the chain; Enter in the
// last one runs the chain's action (the dialog's save).
class EnterChain : public QObject {
    Q_OBJECT
public:
    EnterChain(QList<QWidget*> boxes, std::function<void()> atEnd, QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QWidget*> boxes_;
    std::function<void()> atEnd_;
};
