#pragma once

#include "widgets/ValueDialog.h"

struct DocumentKind;

// A line's remark, at most 50 characters (it may be emptied); "退出" leaves
// it as it was.
class TfrmMRemark : public ValueDialog {
    Q_OBJECT
public:
    TfrmMRemark(const QString& caption, const DocumentKind& kind, qint64 lineId,
                QWidget* parent = nullptr);
};
