#pragma once

#include "platform/sheet/SheetLayout.h"
#include "widgets/FilterGroup.h"
#include "widgets/ListQuery.h"

#include <QStringList>

// The person and supplier queries as lists: statements, filters and export
// layouts.  Rows come in a fixed order (the key last), so the list can be
// read page by page.
namespace PartyLists {
ListSpec personSpec();
void addPersonFilters(FilterGroup& filters); // "department", "name"
SheetLayout personLayout();
QStringList personColumns(); // the list column of each export column

ListSpec merchantSpec();
void addMerchantFilters(FilterGroup& filters); // "name", "contact"
SheetLayout merchantLayout();
QStringList merchantColumns();

// The query applies a filter only when its input is filled: an empty one
// is left out (and its tick cleared), whatever its tick said.
void leaveOutEmpty(FilterGroup& filters);
} // namespace PartyLists
