#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// 更换背景: replaces or removes the main window's background picture.  It
// is read at start, so the change shows from the next start.
class TfrmBImage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBImage(QWidget* parent = nullptr);

    QLineEdit* pathBox() const { return Edit1; }
    QPushButton* openButton() const { return BitBtn1; }
    QPushButton* clearButton() const { return BitBtn2; }
    QPushButton* saveButton() const { return BitBtn3; }

private:
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QPushButton* BitBtn4;
};
