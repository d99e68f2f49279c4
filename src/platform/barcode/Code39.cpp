#include "platform/barcode/Code39.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTransform>
#include <cmath>

namespace {

// Nine elements per character, bar first: 'n' narrow, 'w' wide.
struct Pattern {
    char ch;
    const char* elements;
};

constexpr Pattern kPatterns[] = {
    {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'2', "nnwwnnnnw"}, {'3', "wnwwnnnnn"},
    {'4', "nnnwwnnnw"}, {'5', "wnnwwnnnn"}, {'6', "nnwwwnnnn"}, {'7', "nnnwnnwnw"},
    {'8', "wnnwnnwnn"}, {'9', "nnwwnnwnn"}, {'A', "wnnnnwnnw"}, {'B', "nnwnnwnnw"},
    {'C', "wnwnnwnnn"}, {'D', "nnnnwwnnw"}, {'E', "wnnnwwnnn"}, {'F', "nnwnwwnnn"},
    {'G', "nnnnnwwnw"}, {'H', "wnnnnwwnn"}, {'I', "nnwnnwwnn"}, {'J', "nnnnwwwnn"},
    {'K', "wnnnnnnww"}, {'L', "nnwnnnnww"}, {'M', "wnwnnnnwn"}, {'N', "nnnnwnnww"},
    {'O', "wnnnwnnwn"}, {'P', "nnwnwnnwn"}, {'Q', "nnnnnnwww"}, {'R', "wnnnnnwwn"},
    {'S', "nnwnnnwwn"}, {'T', "nnnnwnwwn"}, {'U', "wwnnnnnnw"}, {'V', "nwwnnnnnw"},
    {'W', "wwwnnnnnn"}, {'X', "nwnnwnnnw"}, {'Y', "wwnnwnnnn"}, {'Z', "nwwnwnnnn"},
    {'-', "nwnnnnwnw"}, {'.', "wwnnnnwnn"}, {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"},
    {'/', "nwnwnnnwn"}, {'+', "nwnnnwnwn"}, {'%', "nnnwnwnwn"}, {'*', "nwnnwnwnn"},
};

const char* patternOf(QChar c) {
    for (const Pattern& p : kPatterns)
        if (c == QLatin1Char(p.ch))
            return p.elements;
    return nullptr;
}

// Widths in device units for a given narrow width, quiet zones included.
QList<double> scaledWidths(const QList<double>& units, const Code39::Options& o, double narrow,
                           bool wholePixels) {
    double wide = wholePixels ? std::round(o.ratio * narrow) : o.ratio * narrow;
    QList<double> out;
    out.reserve(units.size() + 2);
    out << o.quietZone * narrow;
    for (double u : units)
        out << (u > 1.0 ? wide : narrow);
    out << o.quietZone * narrow;
    return out;
}

double sum(const QList<double>& values) {
    double s = 0;
    for (double v : values)
        s += v;
    return s;
}

} // namespace

Code39 Code39::encode(const QString& data, const Options& options) {
    Code39 c;
    c.m_options = options;
    if (!(options.ratio >= 2.0 && options.ratio <= 3.0)) {
        c.m_error = QStringLiteral("条码宽窄比必须在 2 到 3 之间");
        return c;
    }
    if (options.quietZone < 0) {
        c.m_error = QStringLiteral("条码空白区不能为负");
        return c;
    }
    if (data.isEmpty()) {
        c.m_error = QStringLiteral("条码内容为空");
        return c;
    }
    // Lower case is refused rather than upper-cased: the scanned code would
    // then differ from the stored one and find nothing.
    QString lower;
    QString bad;
    for (QChar ch : data) {
        if (ch >= QLatin1Char('a') && ch <= QLatin1Char('z')) {
            if (!lower.contains(ch))
                lower += ch;
        } else if (ch == QLatin1Char('*') || !patternOf(ch)) {
            if (!bad.contains(ch))
                bad += ch;
        }
    }
    if (!bad.isEmpty()) {
        c.m_error = QStringLiteral("条码内容“%1”含有 Code 39 不能表示的字符：%2").arg(data, bad);
        return c;
    }
    if (!lower.isEmpty()) {
        c.m_error = QStringLiteral("条码内容“%1”含有小写字母 %2，Code 39 只能表示大写字母，"
                                   "请把物品编码改为大写")
                        .arg(data, lower);
        return c;
    }
    c.m_text = data;
    return c;
}

QList<double> Code39::widths() const {
    QList<double> out;
    if (!isValid())
        return out;
    const QString all = QLatin1Char('*') + m_text + QLatin1Char('*');
    for (int i = 0; i < all.size(); ++i) {
        if (i > 0)
            out << 1.0; // inter-character gap: one narrow space
        for (const char* e = patternOf(all.at(i)); *e; ++e)
            out << (*e == 'w' ? m_options.ratio : 1.0);
    }
    return out;
}

double Code39::totalWidth() const {
    if (!isValid())
        return 0;
    return sum(widths()) + 2.0 * m_options.quietZone;
}

QString Code39::modules() const {
    QString out;
    if (!isValid())
        return out;
    const QList<double> w = scaledWidths(widths(), m_options, 1.0, true);
    for (int i = 0; i < w.size(); ++i) {
        // Quiet zones (first and last) and odd positions are spaces.
        const bool bar = i > 0 && i < w.size() - 1 && (i - 1) % 2 == 0;
        out += QString(int(w.at(i)), bar ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return out;
}

void Code39::paint(QPainter& painter, const QRectF& rect, const QFont& font) const {
    painter.save();
    // Work in device pixels so the bars can be snapped to whole pixels.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF box = toDevice.mapRect(rect);
    painter.resetTransform();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(Qt::black);

    if (!isValid()) {
        QFont f = font;
        f.setPixelSize(qMax(1, int(qMin(box.height() / 4, box.width() / 12))));
        painter.setFont(f);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_error);
        painter.restore();
        return;
    }

    const double textHeight = m_options.showText ? box.height() * 0.25 : 0.0;
    const QRectF bars(box.left(), box.top(), box.width(), box.height() - textHeight);
    const QList<double> units = widths();
    const double total = totalWidth();

    double narrow = std::floor(box.width() / total);
    QList<double> w;
    if (narrow >= 1.0) {
        w = scaledWidths(units, m_options, narrow, true);
        while (sum(w) > box.width() && narrow > 1.0) {
            narrow -= 1.0;
            w = scaledWidths(units, m_options, narrow, true);
        }
    }
    if (w.isEmpty() || sum(w) > box.width()) // too small for whole pixels
        w = scaledWidths(units, m_options, box.width() / total, false);

    double x = std::round(box.left() + (box.width() - sum(w)) / 2.0);
    for (int i = 0; i < w.size(); ++i) {
        const bool bar = i > 0 && i < w.size() - 1 && (i - 1) % 2 == 0;
        if (bar)
            painter.fillRect(QRectF(x, bars.top(), w.at(i), bars.height()), Qt::black);
        x += w.at(i);
    }

    if (m_options.showText) {
        QFont f = font;
        f.setPixelSize(qMax(1, int(textHeight * 0.85)));
        // A long code is printed smaller rather than past the symbol's sides.
        const double wide = QFontMetricsF(f, painter.device()).horizontalAdvance(m_text);
        if (wide > box.width())
            f.setPixelSize(qMax(1, int(f.pixelSize() * box.width() / wide)));
        painter.setFont(f);
        painter.drawText(QRectF(box.left(), bars.bottom(), box.width(), textHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, m_text);
    }
    painter.restore();
}

QImage Code39::toImage(int narrowPixels, int heightPixels) const {
    const int n = qMax(1, narrowPixels);
    const int width = isValid() ? int(sum(scaledWidths(widths(), m_options, n, true))) : 400;
    QImage image(width, qMax(1, heightPixels), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    paint(p, QRectF(0, 0, image.width(), image.height()));
    return image;
}
