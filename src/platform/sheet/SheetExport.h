#pragma once

#include "platform/sheet/SheetLayout.h"
#include "platform/sheet/SheetWriter.h"

#include <QList>
#include <QVariant>
#include <QVector>

// Writes one list in the common export layout to an .xlsx file, row by row:
//   row 1   the title (organisation name + list title), merged over all columns,
//           "宋体" 16, bold, centred;
//   row 2   the headers, bold and centred; 序号 in column A;
//   row 3.. one row per record with its running 序号 (centred);
//   then    the optional total row: "合计" in A and the sums of the summed
//           columns (an empty sum leaves its cell empty);
// with thin borders and the 9-point font from A2 to the last written row, the
// page in landscape where asked and the centre footer with page numbers.  The
// plain form has no title row, no framing and no page set-up.
//
// Values as ExportCell writes them, the columns that keep text deciding by
// SheetColumn::keepsText().
class SheetExport {
public:
    explicit SheetExport(SheetLayout layout);

    // False when the file cannot be created.
    bool begin(const QString& path);
    // One value per layout column (序号 is added).  False, and the row is not
    // written, once the sheet has no room left.
    bool addRow(const QVariantList& values);
    // Writes the total row and the file.  False when the file could not be
    // written; no file is left then.
    bool finish();
    // Abandons the export and removes the file.
    void discard();

    // Why begin() or finish() failed, for the user.
    QString errorText() const { return writer_.errorText(); }
    int rowCount() const { return rows_; }
    // Data rows that fit into one sheet with this layout.
    static int capacity(const SheetLayout& layout);
    // The centre footer: the program name, the web address and page numbers.
    static QString footer(const QString& webAddress);

    // The whole export in one call.
    static bool write(const QString& path, const SheetLayout& layout,
                      const QList<QVariantList>& rows);

private:
    int firstDataRow() const { return layout_.plain ? 1 : 2; }
    SheetWriter::Style style(SheetWriter::Style framed) const;

    SheetLayout layout_;
    SheetWriter writer_;
    int rows_ = 0;
    QVector<double> sums_;
    QVector<bool> summed_;
};
