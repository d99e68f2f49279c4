#pragma once

#include "reports/PeriodReportWindow.h"

// The report window of its period length.
class TfrmBB_D : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit TfrmBB_D(QWidget* parent = nullptr)
        : PeriodReportWindow(PeriodReport::Length::Day, parent) {}
};
