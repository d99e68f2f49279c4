#pragma once

#include "catalogue/FileTransferWindow.h"

// 文件下载: copies an item's attached file into a folder the user chooses.
// The opener sets the caption (code and name + " 文件下载") and theFile,
// the stored name from myRetAF.
class TfrmWJ_Do : public FileTransferWindow {
    Q_OBJECT
public:
    explicit TfrmWJ_Do(QWidget* parent = nullptr);

    QString theFile;

private:
    void BitBtnOpenClick();
    void BitBtn1Click();
};
