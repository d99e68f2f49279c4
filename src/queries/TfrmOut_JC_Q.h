#pragma once

#include "queries/DocumentQueryWindow.h"

// The query window of its kind: the shared window with the kind's row.
class TfrmOut_JC_Q : public DocumentQueryWindow {
    Q_OBJECT
public:
    explicit TfrmOut_JC_Q(QWidget* parent = nullptr)
        : DocumentQueryWindow(*QueryKind::byCode(QStringLiteral("jy")), parent) {}
};
