#pragma once

#include "platform/sheet/SheetLayout.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

// The "Excel" button of every list: writes the export to a file and leaves it
// open in the desktop's spreadsheet application.
class SheetLauncher {
public:
    // Fills the next row (one value per layout column); false when done.
    using RowSource = std::function<bool(QVariantList& row)>;

    // Writes to path, or when path is empty to a new file named by the caption
    // in the user's private folder, then opens it.  Returns the file written,
    // or an empty string when nothing was written (the user has been told why).
    static QString exportAndOpen(QWidget* parent, const SheetLayout& layout, const RowSource& rows,
                                 const QString& path = QString());
    static QString exportAndOpen(QWidget* parent, const SheetLayout& layout,
                                 const QList<QVariantList>& rows, const QString& path = QString());

    // A new empty file named by the caption in the user's private folder
    // (see PrivateFiles); empty with the reason in *error when none could be made.
    static QString temporaryPath(const QString& caption, QString* error);

    static QString cannotCreateText();
};
