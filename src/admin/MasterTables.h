#pragma once

#include "widgets/EditDescriptor.h"

// The master tables edited through the shared editing cycle: their lists,
// boxes, checks and delete guards.
namespace MasterTables {
EditDescriptor department(); // SDepartment, 部门管理
EditDescriptor person();     // SPerson, 人员管理
EditDescriptor storage();    // SStorage, 仓库设置
EditDescriptor merchant();   // UMerchant, 供应商管理
EditDescriptor atype();      // UAType, 物品分类管理
} // namespace MasterTables
