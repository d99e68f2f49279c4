#pragma once

#include "documents/DocumentSave.h"

#include <QList>
#include <QPair>
#include <QVariant>

// The save plan of a kind with one warehouse whose lines are item, warehouse,
// count, remark, line number and price, with one stock change and one ledger
// row per line (requisition out, borrow out, return to supplier, loss out,
// overflow in).  A kind with borrow days writes them with the line; a line
// taken from a request raises that request line's requestLink column.  The
// window sets the values before each save.
class StockDocumentPlan : public SavePlan {
public:
    explicit StockDocumentPlan(const EntryKind& kind) : kind_(kind) {}

    // A header box that may not be empty: its value, message and box.
    struct Required {
        QString value;
        QString message;
        QString field;
    };
    QList<Required> required; // in the kind's order
    QString warehouseId;
    QString documentDate; // "yyyy-mm-dd" of the date picker
    QString remark;
    // The kind's own header columns and values (people, warehouse name).
    QList<QPair<QString, QVariant>> headerValues;
    // The USQ_Bill column a linked line adds its count to ("theLY"); empty: none.
    QString requestLink;

    Refusal checkHeader() override;
    QString stockWarehouse() const override;
    void writeHeader(Database& db, const QString& number) override;
    void writeLine(Database& db, const QString& number, int n, const SaveLine& line) override;

private:
    const EntryKind& kind_;
};
