#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;

// A small modal dialog that takes one value: a group with a label and a box,
// "保存" (the default button, so Enter saves) and optionally "退出".  "保存"
// runs the save function with the box's text inside the slot guard: a
// refusal (std::invalid_argument) is shown as a warning and the dialog stays
// open with nothing written; an engine error is shown and the dialog stays;
// otherwise the dialog closes accepted.
class ValueDialog : public QDialog {
    Q_OBJECT
public:
    using Save = std::function<void(const QString& text)>;

    ValueDialog(const QString& caption, const QString& label, QWidget* parent = nullptr);

    // Only these characters may be typed ("0-9." for a quantity).
    void setAllowed(const QString& characterClass);
    void setMaxLength(int length);
    void setText(const QString& text);
    void setSave(Save save) { save_ = std::move(save); }
    void addExitButton();

    QLineEdit* box() const { return box_; }
    QGroupBox* group() const { return group_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* exitButton() const { return exitButton_; }

    // "保存" pressed: true when saved and closed.
    bool BitBtn1Click();

private:
    QGroupBox* group_;
    QLineEdit* box_;
    QPushButton* saveButton_;
    QPushButton* exitButton_ = nullptr;
    Save save_;
};
