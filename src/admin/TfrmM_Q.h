#pragma once

#include "widgets/ListWindow.h"

class QLineEdit;

// 供应商查询: finds suppliers by name (or pinyin initials) and contact.
class TfrmM_Q : public ListWindow {
    Q_OBJECT
public:
    explicit TfrmM_Q(QWidget* parent = nullptr);

    QLineEdit* nameBox() const { return name_; }
    QLineEdit* contactBox() const { return contact_; }

protected:
    SqlCondition condition() override;
    void afterRef() override;

private:
    QLineEdit* name_;
    QLineEdit* contact_;
};
