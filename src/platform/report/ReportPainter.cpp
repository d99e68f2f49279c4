#include "platform/report/ReportPainter.h"

#include "platform/barcode/Code39.h"
#include "platform/report/ReportFonts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace ReportPainter {

namespace {

QRectF toDevice(const QRectF& mm, double dpmm) {
    return QRectF(mm.left() * dpmm, mm.top() * dpmm, mm.width() * dpmm, mm.height() * dpmm);
}

Qt::Alignment alignmentOf(const ReportItem& item) {
    Qt::Alignment a;
    switch (item.hAlign) {
    case HAlign::Left:
        a = Qt::AlignLeft;
        break;
    case HAlign::Centre:
        a = Qt::AlignHCenter;
        break;
    case HAlign::Right:
        a = Qt::AlignRight;
        break;
    }
    switch (item.vAlign) {
    case VAlign::Top:
        a |= Qt::AlignTop;
        break;
    case VAlign::Centre:
        a |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        a |= Qt::AlignBottom;
        break;
    }
    return a;
}

void paintFrame(QPainter& p, const ReportItem& item, const QRectF& r, double dpmm) {
    if (item.frame == NoSides)
        return;
    p.setPen(QPen(Qt::black, item.lineWidth * dpmm, Qt::SolidLine, Qt::SquareCap));
    if (item.frame & LeftSide)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame & TopSide)
        p.drawLine(r.topLeft(), r.topRight());
    if (item.frame & RightSide)
        p.drawLine(r.topRight(), r.bottomRight());
    if (item.frame & BottomSide)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

// Smallest size a number is shrunk to before it runs over its box's edge.
constexpr double kNumberFloorPoints = 5.0;

// The box a too-wide text spills into: away from the side it is aligned to.
QRectF spill(const QRectF& box, double width, HAlign align) {
    const double extra = width - box.width();
    switch (align) {
    case HAlign::Left:
        return box.adjusted(0, 0, extra, 0);
    case HAlign::Right:
        return box.adjusted(-extra, 0, 0, 0);
    case HAlign::Centre:
        break;
    }
    return box.adjusted(-extra / 2, 0, extra / 2, 0);
}

void paintText(QPainter& p, const ReportItem& item, const QRectF& r, double dpmm) {
    paintFrame(p, item, r, dpmm);
    if (item.text.isEmpty())
        return;
    p.save();
    QFont font = ReportFonts::font(item.font);
    const double pad = item.padding * dpmm;
    QRectF box = r.adjusted(pad, 0, -pad, 0);
    int flags = int(alignmentOf(item));
    QString text = item.text;
    bool clip = true;
    if (item.wordWrap) {
        flags |= Qt::TextWordWrap;
    } else {
        const auto widthAt = [&](const QFont& f) {
            return QFontMetricsF(f, p.device()).horizontalAdvance(text);
        };
        double width = widthAt(font);
        if (width > box.width() && item.numeric) {
            // Shrink in proportion, then step down where hinting rounds up.
            double size = qMax(kNumberFloorPoints, font.pointSizeF() * box.width() / width);
            font.setPointSizeF(size);
            while ((width = widthAt(font)) > box.width() && size > kNumberFloorPoints) {
                size = qMax(kNumberFloorPoints, size - 0.25);
                font.setPointSizeF(size);
            }
            if (width > box.width()) {
                // Still too wide at the floor: print it whole over the edge
                // rather than lose leading digits.
                box = spill(box, width, item.hAlign);
                clip = false;
            }
        } else if (width > box.width()) {
            text = QFontMetricsF(font, p.device()).elidedText(text, Qt::ElideRight, box.width());
        }
    }
    if (clip)
        p.setClipRect(r);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(box, flags, text);
    p.restore();
}

void paintPicture(QPainter& p, const ReportItem& item, const QRectF& r) {
    if (item.image.isNull())
        return;
    QRectF target = r;
    if (item.keepAspect) {
        QSizeF s = item.image.size();
        s.scale(r.size(), Qt::KeepAspectRatio);
        target = QRectF(QPointF(), s);
        target.moveCenter(r.center());
    }
    p.drawImage(target, item.image);
}

void paintBarcode(QPainter& p, const ReportItem& item, const QRectF& r) {
    Code39::Options o;
    o.ratio = item.barRatio;
    o.showText = item.barText;
    Code39::encode(item.text, o).paint(p, r, ReportFonts::font(item.font));
}

} // namespace

void paintPage(QPainter& painter, const ReportPage& page, double dotsPerMm) {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (const ReportItem& item : page.items) {
        const QRectF r = toDevice(item.rect, dotsPerMm);
        switch (item.kind) {
        case ReportItem::Kind::Text:
            paintText(painter, item, r, dotsPerMm);
            break;
        case ReportItem::Kind::Line:
            painter.setPen(
                QPen(Qt::black, item.lineWidth * dotsPerMm, Qt::SolidLine, Qt::SquareCap));
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ReportItem::Kind::Picture:
            paintPicture(painter, item, r);
            break;
        case ReportItem::Kind::Barcode:
            paintBarcode(painter, item, r);
            break;
        }
    }
    painter.restore();
}

QPageLayout pageLayout(const ReportDocument& doc) {
    const QSizeF s = doc.pageSize.isValid() ? doc.pageSize : QSizeF(210, 297);
    // Paper sizes are portrait; a wide page is a turned one.
    const bool wide = s.width() > s.height();
    const QPageSize size(wide ? s.transposed() : s, QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void setUpPrinter(QPrinter& printer, const ReportDocument& doc) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(doc));
    printer.setDocName(doc.name);
}

bool print(const ReportDocument& doc, QPrinter& printer) {
    int first = 1;
    int last = int(doc.pages.size());
    if (printer.fromPage() > 0) {
        first = qMax(first, printer.fromPage());
        last = qMin(last, printer.toPage() > 0 ? printer.toPage() : last);
    }
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const double dpmm = printer.resolution() / 25.4;
    for (int i = first; i <= last; ++i) {
        if (i > first)
            printer.newPage();
        paintPage(painter, doc.pages.at(i - 1), dpmm);
    }
    painter.end();
    return true;
}

bool exportPdf(const ReportDocument& doc, const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1：%2").arg(fileName, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(doc.name);
        writer.setResolution(1200);
        writer.setPageLayout(pageLayout(doc));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error)
                *error = QStringLiteral("不能生成 PDF 文件 %1").arg(fileName);
            file.remove();
            return false;
        }
        const double dpmm = writer.resolution() / 25.4;
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, doc.pages.at(i), dpmm);
        }
        painter.end();
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral("不能写入文件 %1：%2").arg(fileName, file.errorString());
        file.remove();
        return false;
    }
    return true;
}

QImage renderPage(const ReportDocument& doc, int page, int dpi) {
    const double dpmm = dpi / 25.4;
    QImage image(qMax(1, qRound(doc.pageSize.width() * dpmm)),
                 qMax(1, qRound(doc.pageSize.height() * dpmm)), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    if (page >= 0 && page < doc.pages.size()) {
        QPainter painter(&image);
        paintPage(painter, doc.pages.at(page), dpmm);
    }
    return image;
}

} // namespace ReportPainter
