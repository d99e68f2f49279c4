#pragma once

#include "data/RowSet.h"

#include <QHash>
#include <QString>
#include <QStringList>

class Database;

// The lists of the supplier, person and open-line pickers, on bound
// statements; typed text is matched literally.
namespace PickerQueries {
// Suppliers whose name or pinyin code contains the text.
RowSet suppliers(Database& db, const QString& text);
// Persons whose name, pinyin code or staff number contains the text,
// everybody for an empty text; ordered by department and name.
RowSet persons(Database& db, const QString& text);

// The source line tables of a return.
inline const QString borrowLines = QStringLiteral("UOut_JC_Bill");
inline const QString requisitionLines = QStringLiteral("UOut_LY_Bill");
// Open (not fully returned, not deleted) lines of the table whose person is
// the returner and whose item matches the text, without the excluded items.
RowSet openLines(Database& db, const QString& table, const QString& returner, const QString& text,
                 const QStringList& exclude);
// The return-in cells of an open line.
QHash<int, QString> openLineCells(const RowSet& rows, int row, const QString& table);
} // namespace PickerQueries
