#include "admin/TfrmAType.h"

#include "admin/MasterTables.h"

TfrmAType::TfrmAType(QWidget* parent)
    : MasterEditor(MasterTables::atype(), QStringLiteral("物品分类管理"), parent) {
    setObjectName(QStringLiteral("TfrmAType"));
}
