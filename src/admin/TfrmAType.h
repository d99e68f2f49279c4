#pragma once

#include "widgets/MasterEditor.h"

// 物品分类管理: Item categories.
class TfrmAType : public MasterEditor {
    Q_OBJECT
public:
    explicit TfrmAType(QWidget* parent = nullptr);
};
