#pragma once

#include "documents/OutgoingWindow.h"

// 报损出库单 (loss out): goods written off; another warehouse empties the lines.
class TfrmOut_BS : public OutgoingWindow {
    Q_OBJECT
public:
    explicit TfrmOut_BS(QWidget* parent = nullptr)
        : OutgoingWindow(OutgoingKind::of(QStringLiteral("bs")), parent) {}
};
