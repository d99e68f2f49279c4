#pragma once

#include "queries/DocumentQueryWindow.h"

// The query window of its kind: the shared window with the kind's row.
class TfrmIn_BY_Q : public DocumentQueryWindow {
    Q_OBJECT
public:
    explicit TfrmIn_BY_Q(QWidget* parent = nullptr)
        : DocumentQueryWindow(*QueryKind::byCode(QStringLiteral("by")), parent) {}
};
