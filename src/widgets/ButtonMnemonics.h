#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

// Alt+letter of a window's own buttons wins over the frame's menu bar while
// the focus is inside the window: 保存（&S） saves an edit instead of opening
// 统计【&S】.  Letters no enabled button of the window uses still reach the
// menu bar.
class ButtonMnemonics : public QObject {
    Q_OBJECT
public:
    ButtonMnemonics(QWidget* scope, QList<QAbstractButton*> buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* match(QObject* receiver, const QKeyEvent* key) const;

    QWidget* scope_;
    QList<QPointer<QAbstractButton>> buttons_;
};
