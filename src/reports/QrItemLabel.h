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
    // Why the content cannot go into the label's symbol (it is longer than
    // the largest symbol the label prints legibly), or empty when it fits.
    QString tooLongText() const;
    // Draws the symbol into pictureFile(); false with the reason when the
    // content does not fit or the file cannot be written.
    bool writePicture(const QString& dataDir, QString* error) const;
    // The label page, with the picture when pictureFile() holds one.
    ReportDesign design(const QString& dataDir) const;
};
