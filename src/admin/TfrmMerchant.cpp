#include "admin/TfrmMerchant.h"

#include "admin/MasterTables.h"

TfrmMerchant::TfrmMerchant(QWidget* parent)
    : MasterEditor(MasterTables::merchant(), QStringLiteral("供应商管理"), parent) {
    setObjectName(QStringLiteral("TfrmMerchant"));
}
