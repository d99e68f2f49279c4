#include "platform/report/ReportFormat.h"

#include "platform/NumericVariant.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace ReportFormat {

namespace {
double roundTo(double value, double scale) {
    const double r = std::round(value * scale) / scale;
    return r == 0.0 ? 0.0 : r; // no negative zero
}
} // namespace

QString number(double value, NumberFormat format) {
    if (!std::isfinite(value))
        return QString();
    if (format == NumberFormat::Money) {
        QLocale c(QLocale::C);
        c.setNumberOptions(QLocale::DefaultNumberOptions); // with group separators
        return c.toString(roundTo(value, 100.0), 'f', 2);
    }
    QString s = QString::number(roundTo(value, 10000.0), 'f', 4);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

bool isNumber(const QVariant& value) { return isNumericVariant(value); }

QString value(const QVariant& value, NumberFormat format) {
    if (value.isNull())
        return QString();
    if (isNumber(value))
        return number(value.toDouble(), format);
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    default:
        return value.toString();
    }
}

} // namespace ReportFormat
