#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// 数据恢复: puts a backup in place of the database.  The backup is checked
// first and the current data kept beside it; the program then goes back to
// its login on the restored data.
class TfrmRecover : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRecover(QWidget* parent = nullptr);

    QLineEdit* fileBox() const { return Edit1; }
    QPushButton* chooseButton() const { return BitBtn3; }
    QPushButton* restoreButton() const { return BitBtn1; }

private:
    void BitBtn3Click();
    void BitBtn1Click();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
};
