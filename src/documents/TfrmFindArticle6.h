#pragma once

#include "documents/PickerDialog.h"

class LineReceiver;

// 物品 查找: catalogue items for the purchase-in ("cg") and request ("sq")
// lines.  The opener runs the statement and sets the rows.
class TfrmFindArticle6 : public PickerDialog {
    Q_OBJECT
public:
    TfrmFindArticle6(const QString& theMode, LineReceiver& receiver, QWidget* parent = nullptr);

    const QString theMode;

protected:
    void take(int row) override;
    void afterEachOfAll() override;

private:
    LineReceiver& receiver_;
};
