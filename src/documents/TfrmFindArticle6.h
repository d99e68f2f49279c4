#pragma once

#include "documents/LinePicker.h"

// 物品 查找: catalogue items for the purchase-in ("cg") and request ("sq")
// lines.  The opener runs the statement and sets the rows.
class TfrmFindArticle6 : public LinePicker {
    Q_OBJECT
public:
    TfrmFindArticle6(const QString& theMode, LineReceiver& receiver, QWidget* parent = nullptr);

    const QString theMode;

protected:
    QHash<int, QString> cells(int row) const override;
};
