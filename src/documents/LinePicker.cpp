/*
 * Hands each taken row's cells to the LineReceiver's current line; with select-all on, the
 * receiver moves one line down after every row.
 */
#include "documents/LinePicker.h"

#include "documents/PickReceivers.h"

LinePicker::LinePicker(const QString& name, const QString& caption, const QSize& size,
                       LineReceiver& receiver, QWidget* parent)
    : PickerDialog(name, caption, size, parent), receiver_(receiver) {
    enableSelectAll();
}

void LinePicker::take(int row) {
    receiver_.putLine(cells(row));
}

void LinePicker::afterEachOfAll() {
    receiver_.nextLine();
}
