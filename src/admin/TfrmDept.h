#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// 单位设置: the organisation's name.  It is read once per run, so a saved
// name ends the program and takes effect at the next start.
class TfrmDept : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDept(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return Edit1; }
    QPushButton* saveButton() const { return BitBtn1; }
    QPushButton* exitButton() const { return BitBtn2; }

protected:
    // The name is read when the dialog is first shown.
    void showEvent(QShowEvent* event) override;

private:
    void BitBtn1Click();

    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool loaded_ = false;
};
