#pragma once

#include "platform/report/ReportBand.h"
#include "platform/report/ReportTable.h"

#include <QMarginsF>
#include <QSizeF>
#include <QVariantMap>
#include <optional>

// A report before layout: the page, its bands and the row sources they read.
//
// Bands, from the top of page one: the title (page one only), the page
// header (top of every page), the data band (once per row of dataSource)
// and the footer (once, after the last data row; not a page footer).
// Any band may be left out.
struct ReportDesign {
    QString name;                      // the preview's caption and the PDF's title
    QSizeF pageSize{210, 297};         // mm, portrait A4 by default
    QMarginsF margins{10, 10, 10, 10}; // mm: left, top, right, bottom

    std::optional<ReportBand> title;
    std::optional<ReportBand> pageHeader;
    std::optional<ReportBand> data;
    std::optional<ReportBand> footer;
    QString dataSource; // the source whose rows drive the data band

    // Named values for [name] expressions, such as the print time.
    QVariantMap variables;

    ReportBand& addTitle(double height);
    ReportBand& addPageHeader(double height);
    ReportBand& addData(const QString& source, double height);
    ReportBand& addFooter(double height);

    // Adds or replaces a row source. Sources other than the data source are
    // read at their first row (one-row sources: the unit, the header row).
    void setSource(const QString& name, const ReportTable& table);
    const ReportTable* source(const QString& name) const;
    QStringList sourceNames() const;

    double printableWidth() const { return pageSize.width() - margins.left() - margins.right(); }

private:
    QList<QPair<QString, ReportTable>> m_sources;
};
