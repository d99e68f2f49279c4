#pragma once

#include "queries/DocumentQueryWindow.h"

// The query window of its kind: the shared window with the kind's row.
class TfrmSQ_Q : public DocumentQueryWindow {
    Q_OBJECT
public:
    explicit TfrmSQ_Q(QWidget* parent = nullptr)
        : DocumentQueryWindow(*QueryKind::byCode(QStringLiteral("sq")), parent) {}
};
