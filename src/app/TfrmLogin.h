#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The login window: choose a user, type the password, "登录".
class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget* parent = nullptr);

    QComboBox* userBox() const { return ComboBox1; }
    QLineEdit* passwordBox() const { return Edit1; }

signals:
    // Emitted after a successful login; the login context is filled.
    void loggedIn();

public slots:
    void BitBtn1Click(); // 登录

protected:
    void showEvent(QShowEvent* e) override;

private:
    void tryLogin();

    bool usersLoaded_ = false;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
