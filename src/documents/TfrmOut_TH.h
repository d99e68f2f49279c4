#pragma once

#include "documents/OutgoingWindow.h"

// 退货出库单 (return to supplier): goods sent back to a picked supplier.
class TfrmOut_TH : public OutgoingWindow {
    Q_OBJECT
public:
    explicit TfrmOut_TH(QWidget* parent = nullptr)
        : OutgoingWindow(OutgoingKind::of(QStringLiteral("th")), parent) {}
};
