#pragma once

#include "reports/StatisticsDrillDown.h"

// The persons without a document of the kind in the period.
class TfrmW_P : public StatisticsDrillDown {
    Q_OBJECT
public:
    explicit TfrmW_P(QWidget* parent = nullptr) : StatisticsDrillDown(Subject::Persons, parent) {}
};
