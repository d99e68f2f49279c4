#pragma once

#include "reports/StatisticsDrillDown.h"

// The items without a document of the kind in the period.
class TfrmW_A : public StatisticsDrillDown {
    Q_OBJECT
public:
    explicit TfrmW_A(QWidget* parent = nullptr) : StatisticsDrillDown(Subject::Items, parent) {}
};
