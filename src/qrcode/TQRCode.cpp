#include "qrcode/TQRCode.h"

#include "qrcode/QrEncoder.h"
#include "qrcode/QrMatrix.h"
#include "qrcode/QrTables.h"

#include <QStringEncoder>
#include <QTransform>

#include <algorithm>

namespace {

constexpr int kMaxPieceBytes = 7089;

QByteArray toGbk(QStringView text) {
    QStringEncoder gbk("GBK");
    return gbk.encode(text);
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

// Marks the second byte of every GBK double-byte character, so that pieces of
// a divided content never split one.
std::vector<bool> trailBytes(const QByteArray& bytes) {
    std::vector<bool> trail(bytes.size(), false);
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (b >= 0x81 && b <= 0xFE && i + 1 < bytes.size()) {
            trail[i + 1] = true;
            i += 2;
        } else {
            ++i;
        }
    }
    return trail;
}

void paintSymbol(QImage& image, const QrMatrix& m, int left, int top, int pxmag, QRgb dark) {
    for (int y = 0; y < m.size(); ++y) {
        for (int x = 0; x < m.size();) {
            if (!m.dark(x, y)) {
                ++x;
                continue;
            }
            int end = x;
            while (end < m.size() && m.dark(end, y))
                ++end;
            for (int py = 0; py < pxmag; ++py) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(top + y * pxmag + py));
                std::fill(line + left + x * pxmag, line + left + end * pxmag, dark);
            }
            x = end;
        }
    }
}

} // namespace

TQRCode::TQRCode() = default;

QByteArray TQRCode::toContentBytes(const QString& text, bool& binaryOperation, bool* binary) {
    if (binary)
        *binary = false;
    if (!binaryOperation)
        return toGbk(text);

    QByteArray out;
    bool controlOrHigh = false;
    qsizetype plainStart = 0;
    qsizetype i = 0;
    auto flushPlain = [&](qsizetype end) {
        out += toGbk(QStringView(text).mid(plainStart, end - plainStart));
    };
    while (i < text.size()) {
        if (text[i] != u'~') {
            ++i;
            continue;
        }
        const qsizetype close = text.indexOf(u'~', i + 1);
        if (close < 0)
            break;
        flushPlain(i);
        if (close == i + 1) {
            out += '~';
        } else {
            const qsizetype digits = close - i - 1;
            if (digits % 2 != 0)
                break;
            bool bad = false;
            for (qsizetype k = i + 1; k < close; k += 2) {
                const int hi = hexValue(text[k]);
                const int lo = hexValue(text[k + 1]);
                if (hi < 0 || lo < 0) {
                    bad = true;
                    break;
                }
                const int byte = hi * 16 + lo;
                if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte >= 161)
                    controlOrHigh = true;
                out += static_cast<char>(byte);
            }
            if (bad)
                break;
        }
        i = close + 1;
        plainStart = i;
    }
    if (i < text.size()) {
        // A malformed escape: the text stands as it is, without escapes.
        binaryOperation = false;
        return toGbk(text);
    }
    flushPlain(text.size());
    if (binary)
        *binary = controlOrHigh;
    return out;
}

QString TQRCode::validationError(int len, int count, int mode, int column,
                                 const std::vector<int>& offsets) {
    auto illegal = [](const QString& what, int value) {
        return QStringLiteral("Illegal %1 : %2").arg(what).arg(value);
    };
    auto offset = [&](int i) {
        return i >= 0 && i < static_cast<int>(offsets.size()) ? offsets[i] : -1;
    };
    auto offsetName = [](int i) { return QStringLiteral("Offset[%1]").arg(i); };
    if (len < 0)
        return illegal("Len", len);
    if (count < 1 || count > 1024)
        return illegal("Count", count);
    if (mode != qrSingle && mode != qrConnect && mode != qrPlus)
        return illegal("Mode", mode);
    if (column < 1 || column > 1024)
        return illegal("Column", column);
    if (len > 0) {
        if (len < count || (mode == qrSingle && count != 1) ||
            (mode == qrConnect && (count < 2 || count > 16)) ||
            (mode == qrPlus && (count < 2 || count > 1024)))
            return illegal("Count", count);
        if (offset(0) != 0)
            return illegal(offsetName(0), offset(0));
        if (offset(count) != len)
            return illegal(offsetName(count), offset(count));
        for (int i = 1; i <= count; ++i)
            if (offset(i - 1) >= offset(i))
                return illegal(offsetName(i), offset(i));
        return {};
    }
    if (count != 1)
        return illegal("Count", count);
    if (mode != qrSingle)
        return illegal("Mode", mode);
    if (offset(0) != 0)
        return illegal(offsetName(0), offset(0));
    if (offset(1) != 0)
        return illegal(offsetName(1), offset(1));
    return {};
}

void TQRCode::convertCode() {
    content_ = toContentBytes(code_, binaryOperation_, &binary_);
}

void TQRCode::setCode(const QString& text) {
    code_ = text;
    convertCode();
    Redraw();
}

void TQRCode::setBinaryOperation(bool on) {
    binaryOperation_ = on;
    convertCode();
    Redraw();
}

void TQRCode::setEclevel(int level) {
    if (level < 0 || level > 3 || level == eclevel_)
        return;
    eclevel_ = level;
    Redraw();
}

void TQRCode::setVersion(int version) {
    if (version < qrtables::minVersion || version > qrtables::maxVersion || version == version_)
        return;
    version_ = version;
    Redraw();
}

void TQRCode::setEmode(int mode) {
    if (mode < -1 || mode > 3 || mode == emode_)
        return;
    emode_ = mode;
    Redraw();
}

void TQRCode::setMasktype(int mask) {
    if (mask < -1 || mask > 7 || mask == masktype_)
        return;
    masktype_ = mask;
    Redraw();
}

void TQRCode::setUsejis(bool on) {
    if (on == usejis_)
        return;
    usejis_ = on;
    Redraw();
}

void TQRCode::setMode(TQRMode mode) {
    if (mode != qrSingle && mode != qrConnect && mode != qrPlus)
        return;
    modeSet_ = mode;
    if (mode == qrSingle)
        countSet_ = 1;
    else
        countSet_ = std::clamp(countSet_, 2, mode == qrConnect ? 16 : 1024);
    mode_ = modeSet_;
    count_ = countSet_;
    Redraw();
}

void TQRCode::setCount(int count) {
    if (count < 1 || count > 1024 || count == countSet_)
        return;
    countSet_ = count;
    count_ = count;
    Redraw();
}

void TQRCode::setColumn(int column) {
    if (column < 1 || column > 1024 || column == column_)
        return;
    column_ = column;
    Redraw();
}

void TQRCode::setPxmag(int pixels) {
    if (pixels < 1 || pixels > 10 || pixels == pxmag_)
        return;
    pxmag_ = pixels;
    Redraw();
}

void TQRCode::setSymbolColor(const QColor& color) {
    if (!color.isValid() || color == symbolColor_)
        return;
    symbolColor_ = color;
    Redraw();
}

void TQRCode::setBackColor(const QColor& color) {
    if (!color.isValid() || color == backColor_)
        return;
    backColor_ = color;
    Redraw();
}

void TQRCode::setMatch(bool on) {
    if (on == match_)
        return;
    match_ = on;
    if (!on)
        symbolPicture_ = picBMP;
    Redraw();
}

void TQRCode::setSymbolPicture(TSymbolPicture kind) {
    // Only bitmaps are drawn; the metafile kinds are not offered.
    if (kind != picBMP || !match_)
        return;
    symbolPicture_ = kind;
}

void TQRCode::setAngle(int degrees) {
    if ((degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) || degrees == angle_)
        return;
    angle_ = degrees;
    Redraw();
}

void TQRCode::setSymbolEnabled(bool on) {
    if (on == symbolEnabled_)
        return;
    symbolEnabled_ = on;
    if (on)
        Redraw();
}

void TQRCode::setClearOption(bool on) {
    clearOption_ = on;
}

int TQRCode::SymbolWidth() const {
    return (qrtables::moduleCount(version_) + 8) * pxmag_;
}

int TQRCode::SymbolWidthA() const {
    return std::min(count_, column_) * SymbolWidth();
}

int TQRCode::SymbolHeightA() const {
    return (count_ + column_ - 1) / column_ * SymbolHeight();
}

int TQRCode::Capacity() const {
    const int mode = emodeR_ >= 0 ? emodeR_ : QrEncoder::Alphanumeric;
    return QrEncoder::capacity(version_, eclevel_, mode) * count_;
}

bool TQRCode::SaveToFile(const QString& fileName) const {
    return !picture_.isNull() && picture_.save(fileName, "BMP");
}

std::vector<int> TQRCode::divideContent() {
    const int len = Len();
    // An empty or short content lowers the count for this drawing only, so a
    // count set before the content is not lost.
    const int count = std::clamp(std::min(countSet_, len), 1, 1024);
    int n = len / count;
    if (n * count < len && (n + 1) * (count - 1) < len)
        ++n;
    const std::vector<bool> trail = trailBytes(content_);
    std::vector<int> offsets{0};
    for (int k = 1; k < count; ++k) {
        int cut = offsets.back() + n;
        if (cut >= len)
            break;
        if (trail[cut])
            cut = cut - 1 > offsets.back() ? cut - 1 : cut + 1;
        if (cut >= len)
            break;
        offsets.push_back(cut);
    }
    offsets.push_back(len);

    count_ = static_cast<int>(offsets.size()) - 1;
    if (count_ == 1)
        mode_ = qrSingle;
    else if (count_ > 16)
        mode_ = qrPlus;
    else
        mode_ = modeSet_ == qrSingle ? qrConnect : modeSet_;
    return offsets;
}

QImage TQRCode::blankPicture() const {
    QImage image(SymbolWidthA(), SymbolHeightA(), QImage::Format_RGB32);
    image.fill(backColor_);
    if (angle_ != 0)
        image = image.transformed(QTransform().rotate(angle_));
    return image;
}

void TQRCode::Redraw() {
    if (!symbolEnabled_)
        return;
    const std::vector<int> offsets = divideContent();
    const QString error = validationError(Len(), count_, mode_, column_, offsets);
    if (!error.isEmpty())
        throw EQRCodeError(error.toStdString());

    if (mode_ == qrConnect) {
        int parity = 0;
        for (char c : content_)
            parity ^= static_cast<uint8_t>(c);
        parity_ = parity;
    }

    // Every piece is encoded before anything is drawn: a piece that does not
    // fit leaves the previous picture untouched.
    std::vector<QrMatrix> symbols;
    std::vector<int> scores;
    int lastMode = -1;
    int lastMask = -1;
    for (int k = 0; k < count_; ++k) {
        QrEncoder::Input in;
        in.piece = content_.mid(offsets[k], offsets[k + 1] - offsets[k]);
        in.version = version_;
        in.level = eclevel_;
        in.emode = emode_;
        in.usejis = usejis_;
        if (mode_ == qrConnect) {
            in.symbolCount = count_;
            in.symbolNumber = k + 1;
            in.parity = parity_;
        }
        QrEncoder::Result r;
        if (in.piece.size() <= kMaxPieceBytes)
            r = QrEncoder::encode(in);
        if (!r.ok) {
            symbolDisped_ = false;
            if (clearOption_)
                picture_ = QImage();
            else if (picture_.isNull())
                picture_ = blankPicture();
            return;
        }
        QrMatrix matrix(version_);
        matrix.placeCodewords(r.codewords);
        scores.clear();
        lastMask = matrix.finish(eclevel_, masktype_, &scores);
        lastMode = r.lastMode;
        symbols.push_back(std::move(matrix));
    }

    QImage drawing(SymbolWidthA(), SymbolHeightA(), QImage::Format_RGB32);
    drawing.fill(backColor_);
    const QRgb dark = symbolColor_.rgb();
    for (int k = 0; k < count_; ++k) {
        const int left = (k % column_) * SymbolWidth() + QuietZone();
        const int top = (k / column_) * SymbolHeight() + QuietZone();
        paintSymbol(drawing, symbols[k], left, top, pxmag_, dark);
    }
    if (angle_ != 0)
        drawing = drawing.transformed(QTransform().rotate(angle_));

    if (match_ || picture_.isNull()) {
        picture_ = drawing;
    } else {
        // The picture keeps the size the caller gave it.
        picture_.fill(backColor_);
        for (int y = 0; y < std::min(picture_.height(), drawing.height()); ++y) {
            const auto* from = reinterpret_cast<const QRgb*>(drawing.constScanLine(y));
            auto* to = reinterpret_cast<QRgb*>(picture_.scanLine(y));
            std::copy(from, from + std::min(picture_.width(), drawing.width()), to);
        }
    }
    emodeR_ = lastMode;
    masktypeR_ = lastMask;
    maskScores_ = masktype_ < 0 ? scores : std::vector<int>{};
    symbolDisped_ = true;
}
