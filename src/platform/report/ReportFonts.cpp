#include "platform/report/ReportFonts.h"

namespace ReportFonts {

namespace {
const QString kChinese = QStringLiteral("WenQuanYi Micro Hei");
}

QString family(const QString& name) {
    static const QList<QPair<QString, QString>> map = {
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
        {QStringLiteral("宋体"), kChinese},
        {QStringLiteral("SimSun"), kChinese},
        {QStringLiteral("黑体"), kChinese},
        {QStringLiteral("SimHei"), kChinese},
        {QStringLiteral("微软雅黑"), kChinese},
        {QStringLiteral("Microsoft YaHei"), kChinese},
    };
    for (const auto& m : map)
        if (m.first.compare(name, Qt::CaseInsensitive) == 0)
            return m.second;
    return name.isEmpty() ? QStringLiteral("Liberation Sans") : name;
}

QFont font(const ReportFont& f) {
    QFont font;
    const QString main = family(f.family);
    font.setFamilies(main == kChinese ? QStringList{kChinese} : QStringList{main, kChinese});
    font.setPointSizeF(f.size > 0 ? f.size : 9);
    font.setBold(f.bold);
    return font;
}

} // namespace ReportFonts
