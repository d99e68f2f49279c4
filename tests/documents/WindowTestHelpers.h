#pragma once

// Driving entry windows and their pickers from a test.

#include "ModalHelper.h"
#include "widgets/SortableGrid.h"

#include <QApplication>
#include <QDialog>
#include <QtTest>

inline void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
}

inline QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// Keys into the grid of the modal picker named name.
inline ModalAnswer inPicker(const char* name, QList<Qt::Key> keys) {
    return ModalAnswer([name, keys](QWidget* w) {
        if (!w || w->objectName() != QLatin1String(name)) {
            qWarning("expected the picker %s", name);
            if (w && w->inherits("PickerDialog"))
                static_cast<QDialog*>(w)->reject();
            return false;
        }
        QWidget* grid = w->findChild<SortableGrid*>();
        for (Qt::Key k : keys)
            QTest::keyClick(grid, k);
        return true;
    });
}
