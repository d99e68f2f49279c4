#pragma once

#include "platform/report/ReportDocument.h"

#include <QImage>
#include <QPageLayout>

class QPainter;
class QPrinter;

// Draws laid-out reports. Positions are millimetres from the paper's edge,
// so devices are used full-page with no margins of their own.
namespace ReportPainter {
// One page on a painter whose device is untransformed; dotsPerMm converts
// millimetres to the device's units.
void paintPage(QPainter& painter, const ReportPage& page, double dotsPerMm);

// The paper of the document: its size, no margins.
QPageLayout pageLayout(const ReportDocument& doc);
// Makes a printer ready for the document: full page, the document's paper.
void setUpPrinter(QPrinter& printer, const ReportDocument& doc);
// Prints the pages in the printer's page range (all when none is set).
// Returns false when the printer cannot start.
bool print(const ReportDocument& doc, QPrinter& printer);
// Writes the document as a PDF file; on failure returns false with the
// reason in error.
bool exportPdf(const ReportDocument& doc, const QString& fileName, QString* error = nullptr);
// One page (from 0) as a white picture at the given resolution.
QImage renderPage(const ReportDocument& doc, int page, int dpi);
} // namespace ReportPainter
