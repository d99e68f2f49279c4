#pragma once

#include "documents/StockDocumentPlan.h"

// The save of a transfer: per line the count leaves the source warehouse
// and enters the destination, each change with its own ledger row holding
// the stock after it.  warehouseId is the source; the window also fills
// the header values (handler, both warehouse names).
class TransferPlan : public StockDocumentPlan {
public:
    TransferPlan();

    QString destinationId;
    QString handler;

    // Source, destination, not the same, handler.
    Refusal checkHeader() override;
    // The lines may not take more than the source holds.
    QString stockWarehouse() const override { return warehouseId; }
    void writeLine(Database& db, const QString& number, int n, const SaveLine& line) override;
};
