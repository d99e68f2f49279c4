#pragma once

#include "reports/StatisticsWindow.h"

// The statistics window of its kind: the shared window with the kind's row.
class TfrmTJ_BS : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmTJ_BS(QWidget* parent = nullptr)
        : StatisticsWindow(*StatisticsKind::byWindow(QStringLiteral("TfrmTJ_BS")), parent) {}
};
