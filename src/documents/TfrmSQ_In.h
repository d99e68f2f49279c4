#pragma once

#include "documents/EntryWindow.h"
#include "documents/RequestPlan.h"

// 物品申请单: a person asks for items; no stock moves.
class TfrmSQ_In : public EntryWindow {
    Q_OBJECT
public:
    explicit TfrmSQ_In(QWidget* parent = nullptr);

    QLineEdit* requester() const { return requester_; }
    QLineEdit* handler() const { return handler_; }

protected:
    SavePlan& plan() override;

private:
    RequestPlan plan_;
    QLineEdit* requester_;
    QLineEdit* handler_;
};
