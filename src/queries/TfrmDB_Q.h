#pragma once

#include "queries/DocumentQueryWindow.h"

// The query window of its kind: the shared window with the kind's row.
class TfrmDB_Q : public DocumentQueryWindow {
    Q_OBJECT
public:
    explicit TfrmDB_Q(QWidget* parent = nullptr)
        : DocumentQueryWindow(*QueryKind::byCode(QStringLiteral("db")), parent) {}
};
