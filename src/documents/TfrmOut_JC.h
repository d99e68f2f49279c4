#pragma once

#include "documents/OutgoingWindow.h"

// 借用出库单 (borrow out): items lent to a person for a number of days per line.
class TfrmOut_JC : public OutgoingWindow {
    Q_OBJECT
public:
    explicit TfrmOut_JC(QWidget* parent = nullptr)
        : OutgoingWindow(OutgoingKind::of(QStringLiteral("jy")), parent) {}
};
