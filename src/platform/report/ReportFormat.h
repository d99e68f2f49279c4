#pragma once

#include "platform/report/ReportItem.h"

#include <QVariant>

// Turns field values into report text.
namespace ReportFormat {
// A number in the given format; "-0" never appears.
QString number(double value, NumberFormat format);
// Numbers (of a numeric type) in the given format, dates as yyyy-MM-dd,
// null as nothing, text exactly as it is (an item code "0012" stays so).
QString value(const QVariant& value, NumberFormat format);
// True for the numeric variant types.
bool isNumber(const QVariant& value);
} // namespace ReportFormat
