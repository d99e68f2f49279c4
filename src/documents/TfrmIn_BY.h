#pragma once

#include "documents/EntryWindow.h"
#include "documents/StockDocumentPlan.h"

// 报溢入库单: a surplus found in a warehouse is booked in.
class TfrmIn_BY : public EntryWindow {
    Q_OBJECT
public:
    explicit TfrmIn_BY(QWidget* parent = nullptr);

    QLineEdit* approver() const { return approver_; }
    QLineEdit* handler() const { return handler_; }
    QComboBox* warehouse() const { return warehouse_; }

protected:
    SavePlan& plan() override;

private:
    StockDocumentPlan plan_;
    QLineEdit* approver_;
    QLineEdit* handler_;
    QComboBox* warehouse_;
};
