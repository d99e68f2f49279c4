#pragma once

#include "documents/PickerDialog.h"

class LineReceiver;

// Warehouse name + " 物品 查找": the stock rows of one warehouse for the
// stock-based kinds ("ly", "jy", "th", "bs", "by", "db").  The opener runs
// the statement, sets the rows and the caption.
class TfrmFindArticle7 : public PickerDialog {
    Q_OBJECT
public:
    TfrmFindArticle7(const QString& theMode, LineReceiver& receiver, QWidget* parent = nullptr);

    const QString theMode;
    QString borrowDays; // written into a borrow line ("jy")

protected:
    void take(int row) override;
    void afterEachOfAll() override;

private:
    LineReceiver& receiver_;
};
