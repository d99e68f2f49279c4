#pragma once

#include <QString>
#include <optional>

// How quantities and money are written as text throughout the program.
namespace NumberText {
// Shortest decimal form after rounding to four places: 2.0 -> "2",
// 0.1 + 0.2 -> "0.3", -0.00001 -> "0".
QString plain(double value);
// Thousands separators and exactly two decimals: 1234.5 -> "1,234.50".
QString money(double value);
// Rounds to four decimal places, half away from zero.
double round4(double value);
// The number a typed or imported text means, surrounding blanks ignored;
// nothing for a text that is no number, and for "nan", "inf" and numbers
// too large for a double.  Every number written to the database passes
// through this (or std::isfinite for one already computed).
std::optional<double> finiteNumber(const QString& text);
} // namespace NumberText
