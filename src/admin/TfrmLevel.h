#pragma once

#include <QDialog>

class QCheckBox;
class QListWidget;
class QPushButton;

// 操作权限: the menu entries a user may open and the general rights
// (modify, delete, export).  They take effect at the user's next login.
class TfrmLevel : public QDialog {
    Q_OBJECT
public:
    TfrmLevel(qint64 userId, const QString& userName, QWidget* parent = nullptr);

    QListWidget* list() const { return CheckListBox1; }
    QCheckBox* allBox() const { return CheckBox1; }
    QCheckBox* modifyBox() const { return CheckBox2; }
    QCheckBox* deleteBox() const { return CheckBox3; }
    QCheckBox* exportBox() const { return CheckBox4; }
    QPushButton* saveButton() const { return BitBtn1; }

protected:
    // The entries and the user's rights are read when first shown.
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void selectAll(bool on);
    void save();

    qint64 userId_;
    QString group_;
    QListWidget* CheckListBox1;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool loaded_ = false;
};
