#pragma once

#include "documents/PickerDialog.h"

#include <QHash>

class LineReceiver;

// The item pickers: a taken row becomes the cells of the opener's current
// line; "全选 &A" takes every row into consecutive lines.
class LinePicker : public PickerDialog {
    Q_OBJECT
protected:
    LinePicker(const QString& name, const QString& caption, const QSize& size,
               LineReceiver& receiver, QWidget* parent);

    // The line cells of a row of the list.
    virtual QHash<int, QString> cells(int row) const = 0;

    void take(int row) override;
    void afterEachOfAll() override;

private:
    LineReceiver& receiver_;
};
