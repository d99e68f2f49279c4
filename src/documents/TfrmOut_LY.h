#pragma once

#include "documents/OutgoingWindow.h"

// 领用出库单 (requisition out): items issued to a person of a department.
class TfrmOut_LY : public OutgoingWindow {
    Q_OBJECT
public:
    explicit TfrmOut_LY(QWidget* parent = nullptr)
        : OutgoingWindow(OutgoingKind::of(QStringLiteral("ly")), parent) {}
};
