#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// 修改密码: the logged-in user changes their own password.
class TfrmChangePass : public QDialog {
    Q_OBJECT
public:
    explicit TfrmChangePass(QWidget* parent = nullptr);

    // Right after a login with the initial password: the old password is
    // known, the user only chooses the new one (or leaves with 退出).
    void askForNewPassword(const QString& oldPassword);

    QLineEdit* oldBox() const { return Edit1; }
    QLineEdit* newBox() const { return Edit2; }
    QLineEdit* confirmBox() const { return Edit3; }
    QPushButton* okButton() const { return BitBtn1; }
    QPushButton* exitButton() const { return BitBtn2; }

private:
    void BitBtn1Click();

    QLabel* note_;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
