#include "admin/TfrmDepartment.h"

#include "admin/MasterTables.h"

TfrmDepartment::TfrmDepartment(QWidget* parent)
    : MasterEditor(MasterTables::department(), QStringLiteral("部门管理"), parent) {
    setObjectName(QStringLiteral("TfrmDepartment"));
}
