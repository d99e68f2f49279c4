/*
 * Checks the login's export right, then stamps the layout with the unit name and the web address
 * and hands the rows to SheetLauncher to write and open.
 */
#include "widgets/ListExport.h"

#include "data/AppSettings.h"
#include "data/LoginContext.h"

namespace ListExport {

namespace {
void complete(SheetLayout& layout) {
    layout.unitName = RunDefaults::current().UnitName;
    layout.webAddress = AppSettings::webAddress();
}
} // namespace

bool allowed() {
    return LoginContext::current().canExport();
}

QString run(QWidget* parent, SheetLayout layout, const SheetLauncher::RowSource& rows,
            const QString& path) {
    if (!allowed())
        return QString();
    // The layout is a by-value parameter, so these stamps change only this call's copy and never
    // the caller's layout.
    complete(layout);
    return SheetLauncher::exportAndOpen(parent, layout, rows, path);
}

QString run(QWidget* parent, SheetLayout layout, const QList<QVariantList>& rows,
            const QString& path) {
    if (!allowed())
        return QString();
    complete(layout);
    return SheetLauncher::exportAndOpen(parent, layout, rows, path);
}

} // namespace ListExport
