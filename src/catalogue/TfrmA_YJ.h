#pragma once

#include "catalogue/ArticleDialog.h"

class QCheckBox;
class QLineEdit;

// 预警设置: an item's stock-alert thresholds.  The item boxes are shown for
// reference and never saved.  The caption is the item's code and name
// followed by " 预警设置".
class TfrmA_YJ : public ArticleDialog {
    Q_OBJECT
public:
    explicit TfrmA_YJ(QWidget* parent = nullptr);
    QLineEdit* minBox() const { return min_; }
    QLineEdit* maxBox() const { return max_; }
    QCheckBox* alertBox() const { return alert_; }

protected:
    void load() override;
    void save() override;
    QWidget* firstBox() const override;

private:
    QLineEdit* min_;
    QLineEdit* max_;
    QCheckBox* alert_;
};
