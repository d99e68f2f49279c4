#pragma once

#include "catalogue/TfrmPic_V.h"

class QLineEdit;
class QPushButton;

// 图片管理: an item's picture.  "打开" shows a candidate picture, "上传"
// stores it (with its thumbnail), "压缩" scales the stored picture, "删除"
// removes it.  The opener sets the caption and theFile.
class TfrmPic_M : public TfrmPic_V {
    Q_OBJECT
public:
    explicit TfrmPic_M(QWidget* parent = nullptr);

    QLineEdit* percentBox() const { return percent_; }

protected:
    void myRef() override { showStored(); }

private:
    void BitBtnOpenClick();
    void BitBtnUpClick();
    void BitBtnYSClick();
    void BitBtnDelClick();
    void showStored();

    QLineEdit* percent_;
    QString candidate_;
    QSize shownSize_; // of the stored picture; empty when none is shown
};
