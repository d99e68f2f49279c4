#pragma once

#include "documents/EntryWindow.h"
#include "documents/OutgoingKind.h"
#include "documents/StockDocumentPlan.h"

#include <QHash>

// The entry window of the four outgoing kinds, built from their row of
// OutgoingKind: boxes, checks, header columns and the warehouse rule.
class OutgoingWindow : public EntryWindow {
    Q_OBJECT
public:
    const OutgoingKind& outgoing() const { return outgoing_; }
    // A box by its name in OutgoingKind ("requisitioner", "warehouse", ...).
    QWidget* box(const QString& name) const { return boxes_.value(name); }

    // The request to load when the window shows, for the kinds made from
    // requests (requisition, borrow); empty: none.
    QString theSQNum;

protected:
    OutgoingWindow(const OutgoingKind& kind, QWidget* parent);

    SavePlan& plan() override;
    void showEvent(QShowEvent* event) override;

private:
    // The value of a check's or header column's source.
    QString value(const QString& source) const;
    void warehouseChanged();
    void loadRequest();

    const OutgoingKind& outgoing_;
    StockDocumentPlan plan_;
    QHash<QString, QWidget*> boxes_;
    bool requestLoaded_ = false;
};
