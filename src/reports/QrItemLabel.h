#pragma once

#include "platform/report/ReportDesign.h"

#include <QString>

// The QR label of one item: a 90 x 35 mm page with the item's QR picture
// and six text lines beside it.
struct QrItemLabel {
    QString code, type, name, standard, unit, price;

    // The symbol's content: six lines "编码：..." to "单价：..." joined by
    // CR LF, without a final line end.
    QString content() const;
    // Where the QR picture is written: Image/<code>.bmp in the data folder.
    // A code that cannot be a file name has its separators replaced.
    QString pictureFile(const QString& dataDir) const;
    // Draws the symbol into pictureFile(); false with the reason when the
    // file cannot be written.
    bool writePicture(const QString& dataDir, QString* error) const;
    // The label page, with the picture when pictureFile() holds one.
    ReportDesign design(const QString& dataDir) const;
};
