#pragma once

#include "catalogue/ArticleDialog.h"

// 物品录入: creates an item while a purchase-in ("CG") or request ("SQ")
// document is entered; the opener puts the new item into its current line.
class TfrmA_In : public ArticleDialog {
    Q_OBJECT
public:
    explicit TfrmA_In(QWidget* parent = nullptr);

signals:
    // The item as stored, before the dialog closes; lineCells() gives the
    // cells 1 to 9 of the opener's current line.
    void created(const Article& article);

protected:
    void load() override;
    void save() override;
};
