#include "app/ToolIcons.h"

#include "app/AppInfo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace ToolIcons {

namespace {
struct Tile {
    const char* glyph;
    QRgb color;
};
// One tile per tool button, in button order.
const Tile tiles[] = {
    {"申", 0x2e7d32}, {"采", 0x1565c0}, {"领", 0xef6c00}, {"借", 0x6a1b9a},
    {"归", 0x00838f}, {"调", 0x4e342e}, {"损", 0xc62828}, {"溢", 0x558b2f},
    {"库", 0x283593}, {"日", 0xad1457}, {"?", 0x0277bd},  {"×", 0x616161},
};
} // namespace

QIcon icon(int index) {
    const Tile& t = tiles[qBound(0, index, int(std::size(tiles)) - 1)];
    QIcon result;
    for (int size : {32, 40, 64}) {
        QPixmap pm(size, size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor base(t.color);
        QLinearGradient g(0, 0, 0, size);
        g.setColorAt(0, base.lighter(135));
        g.setColorAt(1, base);
        QPainterPath tile;
        const qreal r = size * 0.18;
        tile.addRoundedRect(QRectF(1, 1, size - 2, size - 2), r, r);
        p.fillPath(tile, g);
        p.setPen(QPen(base.darker(140), 1));
        p.drawPath(tile);
        // A sheet of paper behind the glyph for the document buttons.
        if (index < 8) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawRect(QRectF(size * 0.56, size * 0.14, size * 0.3, size * 0.38));
        }
        QFont f(QStringLiteral("WenQuanYi Micro Hei"));
        f.setPixelSize(int(size * 0.58));
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(t.glyph));
        p.end();
        result.addPixmap(pm);
    }
    return result;
}

QPixmap background(const QSize& size) {
    QPixmap pm(size.expandedTo(QSize(1, 1)));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, pm.height());
    g.setColorAt(0, QColor(0xe8, 0xf1, 0xf8));
    g.setColorAt(1, QColor(0xb9, 0xd3, 0xe8));
    p.fillRect(pm.rect(), g);
    // Ears of grain along the bottom, the program's emblem.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 9; ++i) {
        const qreal x = pm.width() * (0.08 + i * 0.105);
        const qreal base = pm.height() * 0.92;
        p.setBrush(QColor(0x7f, 0xa7, 0xc6, 90));
        for (int k = 0; k < 6; ++k)
            p.drawEllipse(QPointF(x + (k % 2 ? 7 : -7), base - 30 - k * 16), 7, 12);
        p.fillRect(QRectF(x - 1.5, base - 40, 3, 40), QColor(0x7f, 0xa7, 0xc6, 110));
    }
    QFont f(QStringLiteral("WenQuanYi Micro Hei"));
    f.setPixelSize(qMax(24, pm.height() / 10));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 170));
    p.drawText(pm.rect().adjusted(0, 0, 0, -pm.height() / 6), Qt::AlignCenter, AppInfo::title);
    return pm;
}

QPixmap emblem(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0); // drawn on a 64-unit square

    // The tile, as the tool buttons have it.
    const QColor base(0x1f, 0x5f, 0x8b);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, base.lighter(140));
    g.setColorAt(1, base);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, 62, 62), 11.5, 11.5);
    p.fillPath(tile, g);
    p.setPen(QPen(base.darker(140), 1.2));
    p.drawPath(tile);

    // A misty hill behind.
    p.save();
    p.setClipPath(tile);
    QPainterPath hill;
    hill.moveTo(0, 50);
    hill.cubicTo(14, 36, 26, 38, 36, 46);
    hill.cubicTo(44, 40, 54, 38, 64, 44);
    hill.lineTo(64, 64);
    hill.lineTo(0, 64);
    hill.closeSubpath();
    p.fillPath(hill, QColor(255, 255, 255, 70));
    p.restore();

    // The ear: a bending stalk with grains on both sides and a leaf.
    const QColor grain(0xff, 0xd5, 0x4f);
    QPainterPath stalk;
    stalk.moveTo(30, 58);
    stalk.cubicTo(31, 42, 33, 26, 42, 10);
    p.setPen(QPen(grain.darker(115), 2.6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stalk);
    QPainterPath leaf;
    leaf.moveTo(30.5, 50);
    leaf.cubicTo(22, 44, 16, 44, 12, 47);
    leaf.cubicTo(18, 49, 24, 50, 30.5, 52);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xa5, 0xd6, 0x7a));
    p.drawPath(leaf);
    p.setBrush(grain);
    for (int k = 0; k < 5; ++k) {
        const qreal t = 0.35 + k * 0.14;
        const QPointF at = stalk.pointAtPercent(t);
        const qreal angle = stalk.angleAtPercent(t);
        for (int side : {-1, 1}) {
            p.save();
            p.translate(at);
            p.rotate(-angle + 90 + side * 38);
            p.drawEllipse(QPointF(0, -5.5), 3.1, 5.6);
            p.restore();
        }
    }
    const QPointF tip = stalk.pointAtPercent(1.0);
    p.save();
    p.translate(tip);
    p.rotate(-stalk.angleAtPercent(1.0) + 90);
    p.drawEllipse(QPointF(0, -3.5), 2.8, 5);
    p.restore();
    p.end();
    return pm;
}

QList<int> emblemSizes() {
    return {16, 24, 32, 48, 64, 128, 256};
}

QIcon programIcon() {
    QIcon icon;
    for (int size : emblemSizes())
        icon.addFile(QStringLiteral(":/icons/lansui-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace ToolIcons
