#pragma once

#include <QString>

// Writes the QR picture of an item label to file as a bitmap: level Q,
// version 10, one pixel per module, the text in GBK (65 x 65 pixels with the
// quiet zone). A text longer than the symbol holds (151 bytes) gives a blank
// picture of the same size. False when the file cannot be written.
bool my2wm(const QString& text, const QString& file);
