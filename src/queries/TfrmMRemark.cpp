/*
 * Dialog setting one line's remark: the save step passes the text, possibly empty, unchanged to
 * DocumentCorrection::changeRemark for the given document kind.
 */
#include "queries/TfrmMRemark.h"

#include "data/DocumentCorrection.h"

TfrmMRemark::TfrmMRemark(const QString& caption, const DocumentKind& kind, qint64 lineId,
                         QWidget* parent)
    : ValueDialog(caption, QStringLiteral("备        注："), parent) {
    setObjectName(QStringLiteral("TfrmMRemark"));
    setMaxLength(50);
    addExitButton();
    setSave([&kind, lineId](const QString& text) {
        DocumentCorrection::changeRemark(kind, lineId, text);
    });
}
