#include "platform/barcode/Code39.h"

#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// zbarimg is the judge of what the bars say.
static QString decode(const QImage& image, int* exitCode = nullptr) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!image.save(file))
        return QStringLiteral("<not saved>");
    QProcess zbar;
    zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                           QStringLiteral("-Scode39.enable"), file});
    zbar.waitForFinished(30000);
    if (exitCode)
        *exitCode = zbar.exitCode();
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

class tst_Code39 : public QObject {
    Q_OBJECT
private slots:
    void decodes_data();
    void decodes();
    void modulePattern();
    void refuses_data();
    void refuses();
    void paintsIntoRectangle();
};

void tst_Code39::decodes_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("expected");
    const QStringList codes = {QStringLiteral("0123456789"), QStringLiteral("ABCDEFGHIJKLM"),
                               QStringLiteral("NOPQRSTUVWXYZ"), QStringLiteral("A-B.C D"),
                               QStringLiteral("$/+%")};
    for (double ratio : {2.0, 3.0})
        for (const QString& c : codes)
            QTest::addRow("%s @%g", qPrintable(c), ratio) << c << ratio << c;
    QTest::addRow("ratio 2.5") << QStringLiteral("WH-0042") << 2.5 << QStringLiteral("WH-0042");
}

void tst_Code39::decodes() {
    QFETCH(QString, data);
    QFETCH(double, ratio);
    QFETCH(QString, expected);
    Code39::Options o;
    o.ratio = ratio;
    const Code39 code = Code39::encode(data, o);
    QVERIFY2(code.isValid(), qPrintable(code.error()));
    QCOMPARE(code.text(), expected);
    QCOMPARE(decode(code.toImage(2, 80)), expected);
}

void tst_Code39::modulePattern() {
    Code39::Options o;
    o.quietZone = 0;
    const Code39 a = Code39::encode(QStringLiteral("A"), o);
    const QString star = QStringLiteral("100101101101");
    QCOMPARE(a.modules(), star + "0" + QStringLiteral("110101001011") + "0" + star);

    o.ratio = 3.0;
    o.quietZone = 10;
    const Code39 wide = Code39::encode(QStringLiteral("A"), o);
    // three characters of 6 narrow + 3 wide, two gaps, two quiet zones
    QCOMPARE(wide.totalWidth(), 3 * (6 + 3 * 3.0) + 2 + 20);
    QCOMPARE(wide.modules().size(), 67);
    QVERIFY(wide.modules().startsWith(QString(10, QLatin1Char('0')) + "1000"));
}

void tst_Code39::refuses_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<double>("ratio");
    QTest::addColumn<QString>("mentions");
    QTest::addRow("underscore") << QStringLiteral("AB_12") << 2.0 << QStringLiteral("_");
    QTest::addRow("lower case") << QStringLiteral("ab-12") << 2.0 << QStringLiteral("小写字母 ab");
    QTest::addRow("asterisk") << QStringLiteral("A*B") << 2.0 << QStringLiteral("*");
    QTest::addRow("chinese") << QStringLiteral("物品01") << 2.0 << QStringLiteral("物品");
    QTest::addRow("empty") << QString() << 2.0 << QStringLiteral("为空");
    QTest::addRow("ratio too small") << QStringLiteral("A") << 1.5 << QStringLiteral("宽窄比");
    QTest::addRow("ratio too large") << QStringLiteral("A") << 3.5 << QStringLiteral("宽窄比");
}

void tst_Code39::refuses() {
    QFETCH(QString, data);
    QFETCH(double, ratio);
    QFETCH(QString, mentions);
    Code39::Options o;
    o.ratio = ratio;
    const Code39 code = Code39::encode(data, o);
    QVERIFY(!code.isValid());
    QVERIFY2(code.error().contains(mentions), qPrintable(code.error()));
    QVERIFY(code.widths().isEmpty());
    QVERIFY(code.modules().isEmpty());
    // What is drawn in its place must not scan as anything.
    int exitCode = 0;
    QCOMPARE(decode(code.toImage(2, 80), &exitCode), QString());
    QCOMPARE(exitCode, 4); // zbarimg: no symbol found
}

void tst_Code39::paintsIntoRectangle() {
    // A rectangle that is not a whole number of narrow widths still scans,
    // and the bars stay inside it.
    const Code39 code = Code39::encode(QStringLiteral("ZX-2024.07"));
    QImage image(700, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.translate(30, 20);
        code.paint(p, QRectF(0, 0, 637.3, 120));
    }
    QCOMPARE(decode(image), QStringLiteral("ZX-2024.07"));
    for (int y = 0; y < image.height(); ++y)
        for (int x : {0, 29, 668, 699})
            QCOMPARE(image.pixelColor(x, y), QColor(Qt::white));
}

QTEST_MAIN(tst_Code39)
#include "tst_Code39.moc"
