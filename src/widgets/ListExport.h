#pragma once

#include "platform/sheet/SheetLauncher.h"

// The export every list window's "Excel" button runs: refused silently when
// the user may not export; otherwise titled with the organisation's name,
// footed with the web address, written and opened.
namespace ListExport {
bool allowed();
// Returns the file written, or empty when nothing was (refused, or the user
// was told why).
QString run(QWidget* parent, SheetLayout layout, const SheetLauncher::RowSource& rows,
            const QString& path = QString());
QString run(QWidget* parent, SheetLayout layout, const QList<QVariantList>& rows,
            const QString& path = QString());
} // namespace ListExport
