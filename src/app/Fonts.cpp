#include "app/Fonts.h"

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace Fonts {

void install() {
    const QString chinese = QStringLiteral("WenQuanYi Micro Hei");
    QFont::insertSubstitutions(QStringLiteral("宋体"), {chinese, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("SimSun"), {chinese});
    QFont::insertSubstitutions(QStringLiteral("Arial"),
                               {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                                chinese});
    QFont f(chinese, 10);
    f.setStyleHint(QFont::SansSerif);
    QApplication::setFont(f);
}

} // namespace Fonts
