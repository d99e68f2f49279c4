#pragma once

#include "reports/PeriodReportWindow.h"

// The report window of its period length.
class TfrmBB_M : public PeriodReportWindow {
    Q_OBJECT
public:
    explicit TfrmBB_M(QWidget* parent = nullptr)
        : PeriodReportWindow(PeriodReport::Length::Month, parent) {}
};
