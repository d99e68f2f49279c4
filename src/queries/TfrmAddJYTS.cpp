/*
 * Dialog adding days to one borrow line: the save step parses the digits and passes them to
 * DocumentCorrection::addBorrowDays.
 */
#include "queries/TfrmAddJYTS.h"

#include "data/DocumentCorrection.h"

#include <stdexcept>

TfrmAddJYTS::TfrmAddJYTS(qint64 lineId, QWidget* parent)
    : ValueDialog(QStringLiteral("增加借用天数"), QStringLiteral("增加借用天数："), parent) {
    setObjectName(QStringLiteral("TfrmAddJYTS"));
    setAllowed(QStringLiteral("0-9"));
    setSave([lineId](const QString& text) {
        bool ok = true;
        // Empty text adds 0 days; digits beyond the int range fail toInt and are refused.
        const int days = text.isEmpty() ? 0 : text.toInt(&ok);
        if (!ok)
            throw std::invalid_argument(QStringLiteral("请输入正确的天数！").toStdString());
        DocumentCorrection::addBorrowDays(lineId, days);
    });
}
