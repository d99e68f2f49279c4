#pragma once

#include "widgets/EditDescriptor.h"

// 物品管理 on the shared editing cycle: the item list, its boxes, the
// checks, the creation defaults and the delete rule.
namespace ArticleMaster {
EditDescriptor descriptor();
// Refuses to delete an item that stock, a loan or a document holds
// (ArticleDeletion).
DeleteGuard holdGuard();
} // namespace ArticleMaster
