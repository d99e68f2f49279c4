#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

#include <stdexcept>
#include <vector>

// Raised by a redraw that finds the encoder's state inconsistent; the message
// is "Illegal <what> : <value>".
class EQRCodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// QR Code (Model 2) encoder that draws its symbol into a bitmap. Properties
// that shape the symbol redraw it at once when set; out-of-range values are
// ignored and leave the property as it was. The version is fixed by the
// caller: content that does not fit is not drawn.
class TQRCode {
public:
    enum TQRMode { qrSingle = 0, qrConnect = 1, qrPlus = 2 };
    enum TSymbolPicture { picBMP = 0, picEMF = 1, picWMF = 2 };

    TQRCode();

    // The content; text outside tilde escapes is taken in GBK, the program's
    // 8-bit character set.
    const QString& Code() const { return code_; }
    void setCode(const QString& text);
    bool BinaryOperation() const { return binaryOperation_; }
    void setBinaryOperation(bool on);
    const QByteArray& contentBytes() const { return content_; }
    int Len() const { return static_cast<int>(content_.size()); }
    bool Binary() const { return binary_; }

    int Eclevel() const { return eclevel_; }
    void setEclevel(int level);
    int Version() const { return version_; }
    void setVersion(int version);
    int Emode() const { return emode_; }
    void setEmode(int mode);
    int EmodeR() const { return emodeR_; }
    int Masktype() const { return masktype_; }
    void setMasktype(int mask);
    int MasktypeR() const { return masktypeR_; }
    bool Usejis() const { return usejis_; }
    void setUsejis(bool on);

    // Mode and Count as the last redraw made them; the values set are kept
    // as the request for every later redraw.
    TQRMode Mode() const { return mode_; }
    void setMode(TQRMode mode);
    int Count() const { return count_; }
    void setCount(int count);
    int Column() const { return column_; }
    void setColumn(int column);
    int Parity() const { return parity_; }

    int Pxmag() const { return pxmag_; }
    void setPxmag(int pixels);
    int QuietZone() const { return 4 * pxmag_; }
    int SymbolWidth() const;
    int SymbolHeight() const { return SymbolWidth(); }
    int SymbolWidthA() const;
    int SymbolHeightA() const;
    int Capacity() const;

    QColor SymbolColor() const { return symbolColor_; }
    void setSymbolColor(const QColor& color);
    QColor BackColor() const { return backColor_; }
    void setBackColor(const QColor& color);
    bool Match() const { return match_; }
    void setMatch(bool on);
    TSymbolPicture SymbolPicture() const { return symbolPicture_; }
    void setSymbolPicture(TSymbolPicture kind);
    int Angle() const { return angle_; }
    void setAngle(int degrees);
    bool SymbolEnabled() const { return symbolEnabled_; }
    void setSymbolEnabled(bool on);
    bool SymbolDisped() const { return symbolDisped_; }
    bool ClearOption() const { return clearOption_; }
    void setClearOption(bool on);

    const QImage& Picture() const { return picture_; }
    // Writes the picture as a BMP file; false when it cannot be written.
    bool SaveToFile(const QString& fileName) const;
    void Clear() { picture_ = QImage(); }
    void Redraw();

    // The eight mask penalties of the last symbol drawn with automatic masking.
    const std::vector<int>& maskScores() const { return maskScores_; }

    // Content bytes of a text: tilde escapes ("~~" a tilde, "~4142~" hex
    // bytes) while binaryOperation is on. A malformed escape makes the whole
    // text literal and switches binaryOperation off. binary tells whether an
    // escape produced a control byte (other than tab, LF, CR) or 161..255.
    static QByteArray toContentBytes(const QString& text, bool& binaryOperation, bool* binary);
    // Empty when the pieces are consistent, otherwise the error message.
    static QString validationError(int len, int count, int mode, int column,
                                   const std::vector<int>& offsets);

private:
    void convertCode();
    std::vector<int> divideContent();
    QImage blankPicture() const;

    QString code_;
    QByteArray content_;
    bool binaryOperation_ = true;
    bool binary_ = false;
    int eclevel_ = 0;
    int version_ = 1;
    int emode_ = -1;
    int emodeR_ = -1;
    int masktype_ = -1;
    int masktypeR_ = -1;
    bool usejis_ = false;
    TQRMode modeSet_ = qrSingle;
    int countSet_ = 1;
    TQRMode mode_ = qrSingle;
    int count_ = 1;
    int column_ = 16;
    int parity_ = 0;
    int pxmag_ = 1;
    QColor symbolColor_ = Qt::black;
    QColor backColor_ = Qt::white;
    bool match_ = true;
    TSymbolPicture symbolPicture_ = picBMP;
    int angle_ = 0;
    bool symbolEnabled_ = true;
    bool symbolDisped_ = false;
    bool clearOption_ = false;
    QImage picture_;
    std::vector<int> maskScores_;
};
