#pragma once

#include "widgets/EditDescriptor.h"

// 物品管理 on the shared editing cycle: the item list, its boxes, the
// checks, the creation defaults and the delete rule.
namespace ArticleMaster {
EditDescriptor descriptor();
// Refuses to delete an item with stock (positive or negative) in any
// warehouse.
DeleteGuard stockGuard();
} // namespace ArticleMaster
