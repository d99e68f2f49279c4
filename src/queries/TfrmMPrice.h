#pragma once

#include "widgets/ValueDialog.h"

struct DocumentKind;

// A line's price (purchase-in and return-out).  An empty box or a lone "."
// saves 0; stock and ledger are not touched.
class TfrmMPrice : public ValueDialog {
    Q_OBJECT
public:
    TfrmMPrice(const QString& caption, const DocumentKind& kind, qint64 lineId,
               QWidget* parent = nullptr);
};
