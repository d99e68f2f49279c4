#include "qrcode/QrLabel.h"

#include "qrcode/TQRCode.h"

bool my2wm(const QString& text, const QString& file) {
    TQRCode qr;
    // Drawn once, when everything is set. A text that does not fit then
    // leaves the blank picture of a first failed drawing, never a symbol of
    // some intermediate state.
    qr.setSymbolEnabled(false);
    qr.setEclevel(2);
    qr.setPxmag(1);
    qr.setVersion(10);
    qr.setSymbolPicture(TQRCode::picBMP);
    qr.setMatch(true);
    qr.setUsejis(false);
    qr.setCode(text);
    qr.setBackColor(Qt::white);
    qr.setSymbolColor(Qt::black);
    qr.setAngle(0);
    qr.setSymbolEnabled(true);
    return qr.SaveToFile(file);
}
