#pragma once

#include "documents/StockDocumentPlan.h"

// The save of a request: header and lines only, no stock and no ledger.
// Its lines start with nothing purchased, requisitioned or borrowed.
class RequestPlan : public StockDocumentPlan {
public:
    RequestPlan();

    QString stockWarehouse() const override { return QString(); }
    void writeLine(Database& db, const QString& number, int n, const SaveLine& line) override;
};
