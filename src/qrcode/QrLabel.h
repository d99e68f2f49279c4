#pragma once

#include <QString>

// The QR picture of an item label: level Q, one pixel per module, the text
// in GBK, in the smallest version that holds it.
//
// The label prints the picture, quiet zone included, 110/96 inch (29 mm)
// wide.  A label printer of 203 dpi draws a module evenly when it gets at
// least three dots (0.375 mm), which allows 77 modules across: version 13
// (69 modules and the quiet zone of 4 on each side).  A text that needs a
// larger version is refused rather than printed too fine to scan.
constexpr int QrLabelMaxVersion = 13;

// Bytes the text takes in the symbol (GBK, tilde escapes applied).
int qrLabelBytes(const QString& text);
// Bytes the largest label symbol holds.
int qrLabelCapacity();
// The smallest version that holds the text, or 0 when none up to
// QrLabelMaxVersion does.
int qrLabelVersion(const QString& text);

// Writes the picture to file as a bitmap ((4 x version + 25) pixels square).
// False, and nothing written, when the text does not fit (qrLabelVersion()
// is 0) or the file cannot be written.
bool my2wm(const QString& text, const QString& file);
