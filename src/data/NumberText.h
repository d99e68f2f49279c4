#pragma once

#include <QString>

// How quantities and money are written as text throughout the program.
namespace NumberText {
// Shortest decimal form after rounding to four places: 2.0 -> "2",
// 0.1 + 0.2 -> "0.3", -0.00001 -> "0".
QString plain(double value);
// Thousands separators and exactly two decimals: 1234.5 -> "1,234.50".
QString money(double value);
// Rounds to four decimal places, half away from zero.
double round4(double value);
} // namespace NumberText
