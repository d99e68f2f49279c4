#pragma once

#include "reports/PeriodReportWindow.h"

// The report window of its period length.
class TfrmBB_Y : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit TfrmBB_Y(QWidget* parent = nullptr)
        : PeriodReportWindow(PeriodReport::Length::Year, parent) {}
};
