#pragma once

#include "platform/report/ReportDesign.h"
#include "platform/report/ReportDocument.h"

class QWidget;

// The print preview: maximised and modal, with print, page set-up, export
// to PDF, zoom and page navigation. The calls return when it closes.
namespace ReportPreview {
void show(const ReportDocument& doc, QWidget* parent = nullptr);
// Lays the design out afresh and shows it.
void show(const ReportDesign& design, QWidget* parent = nullptr);
// Asks for a file name and writes the document there as PDF; tells the
// user when it fails. Returns false when cancelled or failed.
bool exportPdf(const ReportDocument& doc, QWidget* parent = nullptr);
} // namespace ReportPreview
