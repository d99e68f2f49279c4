#pragma once

#include "documents/StockDocumentPlan.h"

#include <QHash>

// The save of a return-in.  Each line returns part of a borrow or
// requisition line (its table and ID in the hidden columns): the count goes
// back into that line's warehouse and onto its GHCount.  How much is still
// out is read again inside the save's transaction, so two returns of one
// line, from two windows or two connections, never return more than went
// out.
class ReturnInPlan : public StockDocumentPlan {
public:
    ReturnInPlan();

    // Columns of the returned line in the grid.
    static constexpr int stillOutColumn = 10;
    static constexpr int warehouseColumn = 11;
    static constexpr int tableColumn = 12;
    static constexpr int lineColumn = 13;

    Refusal checkHeader() override;
    QString stockWarehouse() const override { return QString(); }
    // What the line and the lines before it return of one returned line
    // may not exceed what is still out of it.
    Refusal checkLine(Database& db, const SaveLine& line) override;
    void writeLine(Database& db, const QString& number, int n, const SaveLine& line) override;

private:
    QHash<QString, double> returning_; // by table and line ID, in the save under way
};
