#include "platform/report/ReportItem.h"

ReportItem& ReportItem::setFont(const QString& family, double size, bool bold) {
    font.family = family;
    font.size = size;
    font.bold = bold;
    return *this;
}

ReportItem& ReportItem::setSize(double size) {
    font.size = size;
    return *this;
}

ReportItem& ReportItem::setBold(bool bold) {
    font.bold = bold;
    return *this;
}

ReportItem& ReportItem::setAlign(HAlign h, VAlign v) {
    hAlign = h;
    vAlign = v;
    return *this;
}

ReportItem& ReportItem::setWordWrap(bool wrap) {
    wordWrap = wrap;
    return *this;
}

ReportItem& ReportItem::setFormat(NumberFormat f) {
    format = f;
    return *this;
}

ReportItem& ReportItem::setFrame(ReportSides sides, double width) {
    frame = sides;
    lineWidth = width;
    return *this;
}

ReportItem& ReportItem::setName(const QString& n) {
    name = n;
    return *this;
}
