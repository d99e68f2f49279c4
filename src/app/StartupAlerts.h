#pragma once

// What is read once when the main window first shows: the defaults (SMRX
// row 1), the organisation's name, and the counts behind the start-up alerts.
namespace StartupAlerts {
// Fills RunDefaults::current(); a missing row leaves everything empty/false.
void loadDefaults();
// Lines of valid borrow documents of the user's warehouses that are overdue
// and not fully returned.
int overdueBorrowCount();
// Items with alerts switched on whose stock is below their minimum / above
// their maximum, in the user's warehouses.
int belowMinimumCount();
int aboveMaximumCount();
} // namespace StartupAlerts
