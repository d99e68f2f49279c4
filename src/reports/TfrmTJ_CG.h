#pragma once

#include "reports/StatisticsWindow.h"

// The statistics window of its kind: the shared window with the kind's row.
class TfrmTJ_CG : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmTJ_CG(QWidget* parent = nullptr)
        : StatisticsWindow(*StatisticsKind::byWindow(QStringLiteral("TfrmTJ_CG")), parent) {}
};
