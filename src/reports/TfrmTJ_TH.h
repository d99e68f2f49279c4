#pragma once

#include "reports/StatisticsWindow.h"

// The statistics window of its kind: the shared window with the kind's row.
class TfrmTJ_TH : public StatisticsWindow {
    Q_OBJECT
public:
    explicit TfrmTJ_TH(QWidget* parent = nullptr)
        : StatisticsWindow(*StatisticsKind::byWindow(QStringLiteral("TfrmTJ_TH")), parent) {}
};
