#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// 数据备份: a copy of the database into a chosen folder, named by the
// working date.
class TfrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBackup(QWidget* parent = nullptr);

    QLineEdit* fileBox() const { return Edit1; }
    QPushButton* chooseButton() const { return BitBtn3; }
    QPushButton* backupButton() const { return BitBtn1; }

private:
    void BitBtn3Click();
    void BitBtn1Click();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
};
