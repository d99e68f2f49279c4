#pragma once

#include <QString>
#include <QVariantList>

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
// Whether any such line or item exists: what the start-up needs, and it
// stops at the first match instead of counting them all.
bool anyOverdueBorrow();
bool anyBelowMinimum();
bool anyAboveMaximum();

// The statements behind the counts, with their values, for the login's
// users and today's date.
struct Statement {
    QString sql;
    QVariantList params;
};
enum class Form { Count, Exists }; // count(*), or one row when there is any
Statement overdueBorrowStatement(Form form = Form::Count);
Statement belowMinimumStatement(Form form = Form::Count);
Statement aboveMaximumStatement(Form form = Form::Count);
} // namespace StartupAlerts
