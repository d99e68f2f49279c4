#include "platform/report/ReportBand.h"

ReportItem& ReportBand::addText(const QRectF& rect, const QString& text) {
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.rect = rect;
    item.text = text;
    items.append(item);
    return items.last();
}

ReportItem& ReportBand::addLine(const QPointF& from, const QPointF& to, double width) {
    ReportItem item;
    item.kind = ReportItem::Kind::Line;
    item.rect = QRectF(from, to);
    item.lineWidth = width;
    items.append(item);
    return items.last();
}

ReportItem& ReportBand::addPicture(const QRectF& rect, const QImage& image, bool keepAspect) {
    ReportItem item;
    item.kind = ReportItem::Kind::Picture;
    item.rect = rect;
    item.image = image;
    item.keepAspect = keepAspect;
    items.append(item);
    return items.last();
}

ReportItem& ReportBand::addBarcode(const QRectF& rect, const QString& text, double ratio,
                                   bool showText) {
    ReportItem item;
    item.kind = ReportItem::Kind::Barcode;
    item.rect = rect;
    item.text = text;
    item.barRatio = ratio;
    item.barText = showText;
    items.append(item);
    return items.last();
}
