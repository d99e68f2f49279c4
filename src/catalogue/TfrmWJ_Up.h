#pragma once

#include "catalogue/FileTransferWindow.h"

// 文件上传: attaches a file to an item, replacing its earlier one.  The
// opener sets the caption (code and name + " 文件上传") and theAID.
class TfrmWJ_Up : public FileTransferWindow {
    Q_OBJECT
public:
    explicit TfrmWJ_Up(QWidget* parent = nullptr);

    QString theAID;

private:
    void BitBtnOpenClick();
    void BitBtn1Click();
};
