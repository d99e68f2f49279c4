#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

// Types text as a user would: keys for ASCII, the input method's commit for
// Chinese (QTest has no keys for those).
inline void type(QWidget* w, const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() < 0x80) {
            QTest::keyClick(w, ch.toLatin1());
        } else {
            QInputMethodEvent e;
            e.setCommitString(QString(ch));
            QApplication::sendEvent(w, &e);
        }
    }
}
