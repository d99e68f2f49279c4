#pragma once

#include <QString>

// Cell values turned into the text a reader hands out, the same for .xls and
// .xlsx files.
class CellText {
public:
    // Shortest plain form at a spreadsheet's 15 significant digits, never with
    // an exponent: 1.50 -> "1.5", 0.1+0.2 -> "0.3", 1e20 -> "100000000000000000000".
    static QString number(double value);
    // A date serial as "yyyy-MM-dd", "hh:mm:ss" or "yyyy-MM-dd hh:mm:ss".
    static QString dateTime(double serial, bool date1904);
    // Undoes the "_xHHHH_" escapes that xlsx files use for control characters.
    static QString unescape(const QString& text);
};
