/*
 * Builds the printable QR label of one item. content() joins the six fields into the symbol's
 * text. tooLongText() checks that text against the label's capacity. writePicture() refuses text
 * that does not fit and otherwise draws the symbol to a BMP under the data folder's Image
 * directory. design() then builds the 90 x 35 mm page from that file if it exists, plus six text
 * lines whose values are given as variables. So writePicture must run before design for the label
 * to show its symbol.
 */
#include "reports/QrItemLabel.h"

#include "qrcode/QrLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {
// The label's objects are placed in screen units, 96 to the inch.
double mm(double units) {
    // For example, 96 units make 25.4 mm, and the picture's 110 units make about 29.1 mm.
    return units * 25.4 / 96.0;
}
} // namespace

QString QrItemLabel::content() const {
    return QStringList{QStringLiteral("编码：") + code, QStringLiteral("分类：") + type,
                       QStringLiteral("名称：") + name, QStringLiteral("规格：") + standard,
                       QStringLiteral("单位：") + unit, QStringLiteral("单价：") + price}
        .join(QStringLiteral("\r\n"));
}

QString QrItemLabel::pictureFile(const QString& dataDir) const {
    QString name = code;
    // Separators become underscores, so "A/B" is written as Image/A_B.bmp and cannot reach another
    // folder.
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    name.remove(QChar(0));
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name.fill(QLatin1Char('_'), qMax(1, int(name.size())));
    return QDir(dataDir).filePath(QStringLiteral("Image/") + name + QStringLiteral(".bmp"));
}

QString QrItemLabel::tooLongText() const {
    const int bytes = qrLabelBytes(content());
    const int capacity = qrLabelCapacity();
    // A content exactly as long as the capacity still counts as fitting.
    if (bytes <= capacity)
        return QString();
    return QStringLiteral("二维码内容共 %1 字节，标签上的二维码最多只能容纳 %2 字节"
                          "（一个汉字占 2 字节），请缩短物品名称、规格型号等内容后再生成。")
        .arg(bytes)
        .arg(capacity);
}

bool QrItemLabel::writePicture(const QString& dataDir, QString* error) const {
    // Too long a text would print a blank symbol: refused, and said why.
    const QString tooLong = tooLongText();
    if (!tooLong.isEmpty()) {
        if (error)
            *error = tooLong;
        return false;
    }
    const QString file = pictureFile(dataDir);
    // Because of &&, the symbol is drawn only when the Image folder exists or could be made. Both
    // failures give the same message.
    if (QDir().mkpath(QFileInfo(file).absolutePath()) && my2wm(content(), file))
        return true;
    if (error)
        *error = QStringLiteral("无法写入二维码图片 %1").arg(QDir::toNativeSeparators(file));
    return false;
}

ReportDesign QrItemLabel::design(const QString& dataDir) const {
    ReportDesign d;
    d.name = QStringLiteral("物品二维码 ") + code;
    d.pageSize = QSizeF(90, 35);
    d.margins = QMarginsF(0, 0, 0, 0);
    // Values go in as variables: a "[" in a name is only a character.
    d.variables = {{QStringLiteral("QrCode"), code}, {QStringLiteral("QrType"), type},
                   {QStringLiteral("QrName"), name}, {QStringLiteral("QrStandard"), standard},
                   {QStringLiteral("QrUnit"), unit}, {QStringLiteral("QrPrice"), price}};
    // The title band is 35 mm high, the full page height, so the whole label sits in one band.
    ReportBand& page = d.addTitle(35);
    const QImage picture(pictureFile(dataDir));
    // One pixel per module: enlarged without smoothing first, so that the
    // page's own scaling cannot blur the modules into each other.
    if (!picture.isNull())
        page.addPicture(
                {mm(10), mm(10), mm(110), mm(110)},
                picture.scaled(picture.size() * 8, Qt::IgnoreAspectRatio, Qt::FastTransformation))
            .setName(QStringLiteral("qr"));
    // Text positions are in screen units. Left 120 is about 31.8 mm, and a width of 200 reaches
    // about 84.7 mm, inside the 90 mm page.
    const struct {
        const char* text;
        double left, top, width;
    } lines[] = {
        {"编码：[QrCode]", 120, 15, 200}, {"分类：[QrType]", 120, 35, 200},
        {"名称：[QrName]", 120, 55, 200}, {"规格：[QrStandard]", 120, 75, 200},
        {"单位：[QrUnit]", 120, 95, 100}, {"单价：[QrPrice]", 220, 95, 100},
    };
    for (const auto& l : lines)
        page.addText({mm(l.left), mm(l.top), mm(l.width), mm(15)}, QString::fromUtf8(l.text))
            .setFont(QStringLiteral("Arial"), 9)
            .setAlign(HAlign::Left, VAlign::Top)
            .setName(QStringLiteral("line"));
    return d;
}
