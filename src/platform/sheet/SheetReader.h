#pragma once

#include "platform/sheet/SheetBudget.h"
#include "platform/sheet/SheetRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class SheetSource;

// Reads the import sheets: the worksheet named Sheet1 of an .xls or .xlsx file
// (told apart by content, not by name), whose first row holds the headers.
// Data rows come as text keyed by header, so columns may stand in any order
// and other columns are ignored.  Numbers come in their shortest form
// ("1.50" -> "1.5"); text keeps its leading zeros; rows without any value are
// skipped.  A row keeps only its cells with a value under the header row's
// columns, and what the rows handed out take is counted in a SheetBudget:
// no file makes the reading take more memory than that bound.
//
//   SheetReader reader;
//   if (!reader.open(path) || !reader.requireHeaders({"物品编码", "单价"}))
//       return fail(reader.errorText());
//   SheetRow row;
//   while (reader.next(row)) ...;
//   if (!reader.errorText().isEmpty()) return fail(reader.errorText());
class SheetReader {
public:
    SheetReader();
    ~SheetReader();
    SheetReader(const SheetReader&) = delete;
    SheetReader& operator=(const SheetReader&) = delete;

    static QString defaultSheet() { return QStringLiteral("Sheet1"); }

    // Opens the sheet and reads its header row.  False with errorText() set
    // when the file is no readable spreadsheet or has no such sheet.
    bool open(const QString& path, const QString& sheetName = defaultSheet());
    // Header texts, in sheet order (trimmed; empty for a column without one).
    const QStringList& headers() const { return headers_; }
    // False, naming every missing header in errorText(), unless all are there.
    bool requireHeaders(const QStringList& needed);
    // The next data row; false at the end, or on a damaged file with
    // errorText() set.
    bool next(SheetRow& row);
    QString errorText() const { return error_; }

    // Every data row at once; std::nullopt with *error set on any failure.
    static std::optional<QList<SheetRow>> readAll(const QString& path, const QStringList& needed,
                                                  QString* error,
                                                  const QString& sheetName = defaultSheet());

private:
    SheetBudget budget_; // before the source, which counts in it
    std::unique_ptr<SheetSource> source_;
    QString sheetName_;
    QStringList headers_;
    std::shared_ptr<SheetRow::HeaderIndex> index_;
    QString error_;
    SheetCells scratch_; // the row being read
};
