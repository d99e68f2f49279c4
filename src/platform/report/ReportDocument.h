#pragma once

#include "platform/report/ReportItem.h"

#include <QList>
#include <QSizeF>
#include <QStringList>

// One laid-out page: its objects with their rectangles in millimetres from
// the page's top-left corner and their final texts.
struct ReportPage {
    QList<ReportItem> items;

    // The objects of that name, in page order.
    QList<ReportItem> named(const QString& name) const;
    // The texts of the objects of that name.
    QStringList texts(const QString& name) const;
};

// A report after layout, ready to paint, print or export.
struct ReportDocument {
    QString name;
    QSizeF pageSize; // mm
    QList<ReportPage> pages;
    // Problems met while laying out: unknown fields, bar codes that could
    // not be made. The report is still complete apart from those values.
    QStringList errors;
};
