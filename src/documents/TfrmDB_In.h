#pragma once

#include "documents/EntryWindow.h"
#include "documents/TransferPlan.h"

// 物品调拨单: items move from one warehouse to another.
class TfrmDB_In : public EntryWindow {
    Q_OBJECT
public:
    explicit TfrmDB_In(QWidget* parent = nullptr);

    QComboBox* source() const { return source_; }
    QComboBox* destination() const { return destination_; }
    QLineEdit* handler() const { return handler_; }

protected:
    SavePlan& plan() override;
    // Both warehouse choices go too.
    void clearHeader() override;

private:
    TransferPlan plan_;
    QComboBox* source_;
    QComboBox* destination_;
    QLineEdit* handler_;
};
