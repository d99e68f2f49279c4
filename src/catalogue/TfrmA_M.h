#pragma once

#include "catalogue/ArticleDialog.h"

// 物品信息: modifies one item (opened from the item query and the stock
// list).  The pinyin code follows the name on every save.
class TfrmA_M : public ArticleDialog {
    Q_OBJECT
public:
    explicit TfrmA_M(QWidget* parent = nullptr);

protected:
    void save() override;
};
