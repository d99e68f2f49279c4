#include "data/NumberText.h"

#include <QLocale>
#include <cmath>

namespace NumberText {

double round4(double value) {
    if (!std::isfinite(value))
        return value;
    double r = std::round(value * 10000.0) / 10000.0;
    return r == 0.0 ? 0.0 : r; // no "-0"
}

std::optional<double> finiteNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString plain(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    QString s = QString::number(round4(value), 'f', 4);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    if (s == QLatin1String("-0"))
        s = QStringLiteral("0");
    return s;
}

QString money(double value) {
    QLocale c(QLocale::C);
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    double r = std::round(value * 100.0) / 100.0;
    if (r == 0.0)
        r = 0.0;
    return c.toString(r, 'f', 2);
}

} // namespace NumberText
