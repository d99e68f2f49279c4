/*
 * Dialog setting one line's price: the save step turns the typed digits and dots into a double and
 * passes it, with the document kind, to DocumentCorrection::changePrice.
 */
#include "queries/TfrmMPrice.h"

#include "data/DocumentCorrection.h"

#include <stdexcept>

TfrmMPrice::TfrmMPrice(const QString& caption, const DocumentKind& kind, qint64 lineId,
                       QWidget* parent)
    : ValueDialog(caption, QStringLiteral("单价："), parent) {
    setObjectName(QStringLiteral("TfrmMPrice"));
    setAllowed(QStringLiteral("0-9."));
    setSave([&kind, lineId](const QString& text) {
        double price = 0;
        if (!text.isEmpty() && text != QLatin1String(".")) {
            bool ok = false;
            price = text.toDouble(&ok);
            if (!ok)
                throw std::invalid_argument(QStringLiteral("请输入正确的单价！").toStdString());
        }
        DocumentCorrection::changePrice(kind, lineId, price);
    });
}
