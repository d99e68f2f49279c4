#pragma once

#include <QFlags>
#include <QImage>
#include <QRectF>
#include <QString>

// Font of a report text, by the names forms use ("Arial", "宋体"); the
// painter maps them to installed fonts.
struct ReportFont {
    QString family = QStringLiteral("Arial");
    double size = 9; // points
    bool bold = false;
};

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Centre, Bottom };

// How numbers inside a text are written. Text values are never changed.
enum class NumberFormat {
    General, // shortest form after rounding to four places: 2.0 -> "2"
    Money,   // "#,##0.00": 1234.5 -> "1,234.50"
};

enum ReportSide {
    NoSides = 0,
    LeftSide = 1,
    TopSide = 2,
    RightSide = 4,
    BottomSide = 8,
    AllSides = 15
};
Q_DECLARE_FLAGS(ReportSides, ReportSide)
Q_DECLARE_OPERATORS_FOR_FLAGS(ReportSides)

// One object of a report: a text box, a ruled line, a picture or a Code 39
// bar code. In a band, rect is in millimetres from the band's top-left
// corner (the page's left margin); after layout it is in millimetres from
// the page's top-left corner.
//
// text (text boxes and bar codes) is literal text with expressions in square
// brackets: [field] is a field of the data band's current row, of the
// report's variables or of the first row of another source; [source.field]
// names the source; [SUM(field)] adds a field over all rows of the data
// source. After layout, text holds the final text.
struct ReportItem {
    enum class Kind { Text, Line, Picture, Barcode };

    Kind kind = Kind::Text;
    QString name; // lets tests and callers find an item after layout
    QRectF rect;  // a line runs from rect.topLeft() to rect.bottomRight()
    QString text;

    // Text boxes
    ReportFont font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    NumberFormat format = NumberFormat::General;
    ReportSides frame = NoSides; // sides ruled around the box
    double padding = 0.5;        // mm between text and the box's left and right sides
    // After layout: the text shows a value of a number field.  A number is
    // never cut: a one-line box that is too narrow prints it smaller (down
    // to a floor), and past that whole over the box's edge; other text too
    // long for its one-line box ends in "…".
    bool numeric = false;

    // Frames and lines
    double lineWidth = 0.2; // mm

    // Pictures
    QImage image;
    bool keepAspect = true;

    // Bar codes
    double barRatio = 2.0;
    bool barText = true;
    QString error; // after layout: why a bar code could not be made

    ReportItem& setFont(const QString& family, double size, bool bold = false);
    ReportItem& setSize(double size);
    ReportItem& setBold(bool bold = true);
    ReportItem& setAlign(HAlign h, VAlign v = VAlign::Top);
    ReportItem& setWordWrap(bool wrap = true);
    ReportItem& setFormat(NumberFormat f);
    ReportItem& setFrame(ReportSides sides, double width = 0.2);
    ReportItem& setName(const QString& n);
};
