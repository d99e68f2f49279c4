#pragma once

#include "widgets/ListWindow.h"

class QComboBox;
class QLineEdit;

// 人员查询: finds persons by department and by name or pinyin initials.
class TfrmP_Q : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmP_Q(QWidget* parent = nullptr);

    QComboBox* departmentBox() const { return department_; }
    QLineEdit* nameBox() const { return name_; }

protected:
    SqlCondition condition() override;
    void showEvent(QShowEvent* event) override;
    void afterRef() override;

private:
    QComboBox* department_;
    QLineEdit* name_;
    bool loaded_ = false;
};
