#pragma once

#include "documents/EntryWindow.h"
#include "documents/PurchaseInPlan.h"

// 采购入库单: goods bought from a supplier into one warehouse.  Suppliers and
// items may be new; the save creates them.  Lines can come from a request
// (theSQNum, set before showing) or from a spreadsheet.
class TfrmIN_CG : public EntryWindow {
    Q_OBJECT
public:
    explicit TfrmIN_CG(QWidget* parent = nullptr);

    // The request to load when the window first shows.
    QString theSQNum;

    QLineEdit* purchaser() const { return purchaser_; }
    QLineEdit* handler() const { return handler_; }
    QComboBox* warehouse() const { return warehouse_; }
    QPushButton* importButton() const { return import_; }

    // "导入采购物品信息".
    void importClick();

protected:
    SavePlan& plan() override;
    void showEvent(QShowEvent* event) override;

private:
    void loadRequest();

    PurchaseInPlan plan_;
    QLineEdit* purchaser_;
    QLineEdit* handler_;
    QComboBox* warehouse_;
    QPushButton* import_;
    bool requestLoaded_ = false;
};
