#pragma once

#include "catalogue/ArticleDialog.h"

class QLineEdit;

// 修改物品拼音码: sets an item's pinyin search code by hand; the item is
// shown for reference only.
class TfrmAPY : public ArticleDialog {
    Q_OBJECT
public:
    explicit TfrmAPY(QWidget* parent = nullptr);
    QLineEdit* pinyinBox() const { return pinyin_; }

protected:
    void load() override;
    void save() override;
    QWidget* firstBox() const override;

private:
    QLineEdit* pinyin_;
};
