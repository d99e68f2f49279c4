#include "admin/TfrmPerson.h"

#include "admin/MasterTables.h"

TfrmPerson::TfrmPerson(QWidget* parent)
    : MasterEditor(MasterTables::person(), QStringLiteral("人员管理"), parent) {
    setObjectName(QStringLiteral("TfrmPerson"));
}
