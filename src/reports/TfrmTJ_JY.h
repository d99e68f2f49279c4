#pragma once

#include "reports/StatisticsWindow.h"

// The statistics window of its kind: the shared window with the kind's row.
class TfrmTJ_JY : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmTJ_JY(QWidget* parent = nullptr)
        : StatisticsWindow(*StatisticsKind::byWindow(QStringLiteral("TfrmTJ_JY")), parent) {}
};
