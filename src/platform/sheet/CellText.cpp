#include "platform/sheet/CellText.h"

#include <QDate>
#include <QTime>
#include <cmath>
#include <cstdio>

QString CellText::number(double value) {
    if (!std::isfinite(value))
        return QString::number(value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const double rounded = std::strtod(buf, nullptr);
    QString text = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text;
}

QString CellText::dateTime(double serial, bool date1904) {
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return number(serial);
    // Round to the second first, so 0.99999999 is the next day, not 23:59:60.
    const qint64 seconds = qint64(std::llround(serial * 86400.0));
    qint64 days = seconds / 86400;
    const int secs = int(seconds % 86400);
    QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 31);
    // The 1900 system counts a 29 February 1900 that never was.
    if (!date1904 && days >= 60)
        --days;
    const QDate date = base.addDays(days);
    const QTime time = QTime(0, 0).addSecs(secs);
    if (secs == 0)
        return date.toString(QStringLiteral("yyyy-MM-dd"));
    if (days == 0 && !date1904)
        return time.toString(QStringLiteral("hh:mm:ss"));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + u' ' +
           time.toString(QStringLiteral("hh:mm:ss"));
}

QString CellText::unescape(const QString& text) {
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            bool ok = false;
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}
