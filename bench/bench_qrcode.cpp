// Encoding rate of item QR labels: 10,000 six-line label texts, first drawn in
// memory with the label settings set one by one (each setting redraws), then
// written as bitmap files by my2wm (one drawing per label).
#include "qrcode/QrLabel.h"
#include "qrcode/TQRCode.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

namespace {

QString labelText(int i) {
    static const char* const kinds[] = {"办公用品", "五金工具", "劳保用品", "电子耗材"};
    static const char* const names[] = {"活动扳手", "中性笔", "防护手套", "硒鼓"};
    return QString::fromUtf8("编码：A%1\r\n分类：%2\r\n名称：%3 %4号\r\n规格：%5mm\r\n"
                             "单位：个\r\n单价：%6")
        .arg(i, 5, 10, QChar('0'))
        .arg(QString::fromUtf8(kinds[i % 4]))
        .arg(QString::fromUtf8(names[i % 4]))
        .arg(i % 97)
        .arg(100 + i % 400)
        .arg(i % 1000 / 10.0, 0, 'f', 2);
}

} // namespace

int main() {
    constexpr int count = 10000;
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts << labelText(i);

    QElapsedTimer timer;
    timer.start();
    int drawn = 0;
    for (const QString& text : texts) {
        TQRCode qr;
        qr.setEclevel(2);
        qr.setVersion(10);
        qr.setCode(text);
        drawn += qr.SymbolDisped() ? 1 : 0;
    }
    const double memoryMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    QTemporaryDir dir;
    timer.restart();
    int written = 0;
    for (int i = 0; i < count; ++i)
        written += my2wm(texts[i], dir.filePath(QStringLiteral("A%1.bmp").arg(i))) ? 1 : 0;
    const double fileMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;

    std::printf("encode and draw in memory: %d labels (%d drawn) in %.0f ms, %.0f labels/s\n",
                count, drawn, memoryMs, count * 1000.0 / memoryMs);
    std::printf("my2wm to bitmap files:     %d labels (%d written) in %.0f ms, %.0f labels/s\n",
                count, written, fileMs, count * 1000.0 / fileMs);
    return drawn == count && written == count ? 0 : 1;
}
