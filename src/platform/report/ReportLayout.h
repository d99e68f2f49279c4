#pragma once

#include "platform/report/ReportDesign.h"
#include "platform/report/ReportDocument.h"

// Turns a design and its sources into pages of placed objects; no painting,
// no fonts, so pagination and values can be checked on their own.
//
// Page one starts with the title band, then the page header; every later
// page starts with the page header. Data bands follow one per row; a band
// that does not fit above the bottom margin starts a new page. The footer
// follows the last row, on a new page when it does not fit. A band taller
// than a whole page is placed anyway, cut off at the page's foot.
namespace ReportLayout {
ReportDocument build(const ReportDesign& design);
}
