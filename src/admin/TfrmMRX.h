#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// 默认项设置: the defaults entry windows preset and the start-up reminders.
// They are read once per run, so a save ends the program.
class TfrmMRX : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMRX(QWidget* parent = nullptr);

    enum Lookup { Storage, Handler, Purchaser, Approver };
    QComboBox* lookup(Lookup which) const { return choices_[which].box; }
    QCheckBox* emptyBox(Lookup which) const { return choices_[which].empty; }
    QCheckBox* negativeStockBox() const { return CheckBox5; }
    QCheckBox* reminderBox() const { return CheckBox6; }
    QLineEdit* daysBox() const { return Edit1; }
    QCheckBox* lowStockBox() const { return CheckBox7; }
    QCheckBox* highStockBox() const { return CheckBox8; }
    QPushButton* saveButton() const { return BitBtn1; }

protected:
    // The lists and the defaults are read when first shown.
    void showEvent(QShowEvent* event) override;

private:
    struct Choice {
        QComboBox* box = nullptr;
        QCheckBox* empty = nullptr;
        // What is saved: a warehouse's ID, a person's name.  It changes only
        // when the user chooses or ticks 空, so a default whose warehouse or
        // person is gone from the list is kept as it was.
        QString value;
    };
    void load();
    void showChoice(Choice& c, const QString& value);
    void save();

    Choice choices_[4];
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QLineEdit* Edit1;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    bool loaded_ = false;
};
