#include "qrcode/QrLabel.h"

#include "qrcode/QrEncoder.h"
#include "qrcode/TQRCode.h"

namespace {
constexpr int LevelQ = 2;
} // namespace

int qrLabelBytes(const QString& text) {
    bool binaryOperation = true;
    return int(TQRCode::toContentBytes(text, binaryOperation, nullptr).size());
}

int qrLabelCapacity() {
    return QrEncoder::capacity(QrLabelMaxVersion, LevelQ, QrEncoder::Byte);
}

int qrLabelVersion(const QString& text) {
    // Without Kanji mode the whole text is one 8-bit byte segment.
    const int bytes = qrLabelBytes(text);
    for (int version = 1; version <= QrLabelMaxVersion; ++version)
        if (QrEncoder::capacity(version, LevelQ, QrEncoder::Byte) >= bytes)
            return version;
    return 0;
}

bool my2wm(const QString& text, const QString& file) {
    const int version = qrLabelVersion(text);
    if (version == 0)
        return false;
    TQRCode qr;
    // Drawn once, when everything is set.
    qr.setSymbolEnabled(false);
    qr.setEclevel(LevelQ);
    qr.setPxmag(1);
    qr.setVersion(version);
    qr.setSymbolPicture(TQRCode::picBMP);
    qr.setMatch(true);
    qr.setUsejis(false);
    qr.setCode(text);
    qr.setBackColor(Qt::white);
    qr.setSymbolColor(Qt::black);
    qr.setAngle(0);
    qr.setSymbolEnabled(true);
    return qr.SymbolDisped() && qr.SaveToFile(file);
}
