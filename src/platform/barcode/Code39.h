#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

class QPainter;

// A Code 39 symbol: start "*", the data characters, stop "*", each character
// five bars and four spaces of which three are wide, one narrow space between
// characters and a quiet zone on either side.
//
// Data may use 0-9, A-Z, space and - . $ / + %. Any other character
// (lower-case letters included: a scan must give back the very code that was
// printed), and empty data, make the symbol invalid with a message in
// error(), and it is never drawn as bars.
class Code39 {
public:
    struct Options {
        double ratio = 2.0;   // wide element : narrow element, 2 to 3
        int quietZone = 10;   // narrow widths of blank on each side
        bool showText = true; // the data printed under the bars
    };

    static Code39 encode(const QString& data, const Options& options);
    static Code39 encode(const QString& data) { return encode(data, Options()); }

    bool isValid() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    // The encoded data without the start and stop characters.
    QString text() const { return m_text; }
    const Options& options() const { return m_options; }

    // Element widths in narrow units, bar first and alternating with spaces,
    // from the start character to the stop character, inter-character gaps
    // included, quiet zones excluded. Empty when invalid.
    QList<double> widths() const;
    // Whole symbol width in narrow units, quiet zones included.
    double totalWidth() const;
    // One character per narrow module, '1' bar and '0' space, quiet zones
    // included; the wide width is rounded to whole modules.
    QString modules() const;

    // Draws the symbol filling rect (painter units); the bars keep a whole
    // number of device pixels per narrow width when the device allows, and
    // the symbol is centred. An invalid symbol draws its error text instead.
    // font gives the family of the printed text; its size follows the rect.
    void paint(QPainter& painter, const QRectF& rect, const QFont& font = QFont()) const;
    // The symbol alone on white, narrowPixels per narrow width.
    QImage toImage(int narrowPixels, int heightPixels) const;

private:
    QString m_text;
    QString m_error;
    Options m_options;
};
