#pragma once

#include "platform/sheet/SheetWriter.h"

#include <QString>
#include <QStringView>
#include <QVariant>

// One value as every export writes it: text where the column keeps text or
// the value starts with "'" (which is dropped); otherwise a number where the
// value is one or is text that reads as a plain decimal; anything else text;
// nothing for an empty value.
struct ExportCell {
    enum Kind { Blank, Text, Number } kind = Blank;
    QString text;
    double number = 0;

    static ExportCell of(const QVariant& value, bool textColumn);
    // A plain decimal as the lists print it: optional minus, no leading
    // zeros, optional fraction, at most 15 significant digits.  "0012",
    // "1,234.50" and "1e3" are no plain decimals.
    static bool plainNumber(QStringView s, double& value);

    // Writes the cell (a blank with the style where it is empty).
    void write(SheetWriter& out, int row, int column, SheetWriter::Style style) const;
};
