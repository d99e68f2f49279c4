#pragma once

#include "documents/DocumentSave.h"
#include "documents/PickReceivers.h"

// The save of a purchase-in.  The only kind that takes a supplier typed by
// name and lines whose code is not in the catalogue yet: both are found or
// created inside the save's transaction, so a refused or failed save leaves
// no supplier or item behind and the next attempt creates each once.  The
// window sets the values before each save.
class PurchaseInPlan : public SavePlan {
public:
    PurchaseInPlan();

    SupplierChoice supplier; // id set when picked; otherwise found or made by name
    QString purchaser;
    QString handler;
    QString warehouseId;
    QString warehouseName;
    QString documentDate; // "yyyy-mm-dd" of the date picker
    QString remark;

    Refusal checkHeader() override;
    // Every line with a code, with or without an item.
    bool isDocumentLine(const EntryLines& lines, int row) const override;
    // Per line: price and count filled, count above 0.
    Refusal checkLineCells(const QList<SaveLine>& lines, int& row) override;
    void writeFirst(Database& db) override;
    void writeHeader(Database& db, const QString& number) override;
    void writeLine(Database& db, const QString& number, int n, const SaveLine& line) override;

    // The item with this code, or a new one made from the line's name,
    // specification, unit and price.
    static qint64 itemFor(Database& db, const SaveLine& line);

private:
    const EntryKind& kind_;
    QString supplierId_; // of the save under way
};
