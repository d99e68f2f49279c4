#pragma once

#include "queries/LineListWindow.h"

// The line list of its kind: the shared window with the kind's row.
class TfrmYLB_GH : public LineListWindow {
    Q_OBJECT
public:
    explicit TfrmYLB_GH(const QString& option = QString(), QWidget* parent = nullptr)
        : LineListWindow(*LineListKind::byCode(QStringLiteral("gh")), option, parent) {}
};
