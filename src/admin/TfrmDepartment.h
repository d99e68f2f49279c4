#pragma once

#include "widgets/MasterEditor.h"

// 部门管理: Departments: the names persons and documents copy.
class TfrmDepartment : public MasterEditor {
    Q_OBJECT
public:
    explicit TfrmDepartment(QWidget* parent = nullptr);
};
