#pragma once

#include "platform/report/ReportItem.h"

#include <QList>

// A horizontal strip of the page, as wide as the printable area, with its
// objects placed in millimetres from its top-left corner.
//
// The add functions return the new object for further settings; the
// reference is valid until the next object is added.
struct ReportBand {
    double height = 0; // mm
    QList<ReportItem> items;

    ReportItem& addText(const QRectF& rect, const QString& text);
    ReportItem& addLine(const QPointF& from, const QPointF& to, double width = 0.2);
    ReportItem& addPicture(const QRectF& rect, const QImage& image, bool keepAspect = true);
    // A Code 39 bar code of text (which may hold expressions).
    ReportItem& addBarcode(const QRectF& rect, const QString& text, double ratio = 2.0,
                           bool showText = true);
};
