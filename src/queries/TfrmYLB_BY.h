#pragma once

#include "queries/LineListWindow.h"

// The line list of its kind: the shared window with the kind's row.
class TfrmYLB_BY : public LineListWindow {
    Q_OBJECT
public:
    explicit TfrmYLB_BY(const QString& option = QString(), QWidget* parent = nullptr)
        : LineListWindow(*LineListKind::byCode(QStringLiteral("by")), option, parent) {}
};
