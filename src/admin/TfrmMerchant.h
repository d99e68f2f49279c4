#pragma once

#include "widgets/MasterEditor.h"

// 供应商管理: Suppliers.
class TfrmMerchant : public MasterEditor {
    Q_OBJECT
public:
    explicit TfrmMerchant(QWidget* parent = nullptr);
};
