#pragma once

#include "documents/LinePicker.h"

// Warehouse name + " 物品 查找": the stock rows of one warehouse for the
// stock-based kinds ("ly", "jy", "th", "bs", "by", "db").  The opener runs
// the statement, sets the rows and the caption.
class TfrmFindArticle7 : public LinePicker {
    Q_OBJECT
public:
    TfrmFindArticle7(const QString& theMode, LineReceiver& receiver, QWidget* parent = nullptr);

    const QString theMode;
    QString borrowDays; // written into a borrow line ("jy")

protected:
    QHash<int, QString> cells(int row) const override;
};
