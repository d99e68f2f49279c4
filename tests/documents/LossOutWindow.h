/*
 * A loss-out ("bs") entry window that adds approver and handler person boxes and a warehouse list
 * to EntryWindow, lays them out in two header groups, and rebuilds its StockDocumentPlan from the
 * boxes each time plan() is called.
 */
#pragma once

// A loss-out entry window built on the shared one, as a kind's window is:
// its boxes, its plan and its defaults.

#include "data/LoginContext.h"
#include "documents/EntryWindow.h"
#include "documents/StockDocumentPlan.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>

class LossOutWindow : public EntryWindow {
public:
    // Members are initialised in declaration order, so plan_ exists first and the three boxes are
    // created by the base class before the header groups place them.
    LossOutWindow()
        : EntryWindow(EntryKind::of("bs"), nullptr), plan_(EntryKind::of("bs")),
          approver_(addPersonBox("frmOut_BS.Edit2.Text", false)),
          handler_(addPersonBox("frmOut_BS.Edit3.Text", false)),
          warehouse_(addWarehouseList("warehouse")) {
        addField("approver", approver_);
        addField("handler", handler_);
        addHeaderGroup("报损信息", {{{"审  批  人：", approver_}, {"报损日期：", dateBox()}},
                                    {{"经  办  人：", handler_}, {"出库仓库：", warehouse_}}});
        addHeaderGroup("其他信息", {{{"备        注：", remarkBox()}}});
        setHelp(
            "温馨提示：审批人，经办人 按回车或鼠标双击即可选择，如审批人为 张三 ，录入 ZS 按回车");
    }

    QLineEdit* approver() const { return approver_; }
    QLineEdit* handler() const { return handler_; }
    QComboBox* warehouse() const { return warehouse_; }

protected:
    // The plan is filled from the boxes at the moment of the call, so a save sees their current
    // text. Each required entry pairs a value with its message and the field name used for that
    // box.
    SavePlan& plan() override {
        plan_.required = {
            {warehouseId("warehouse"), "出库仓库 不能为空！请选择 出库仓库！", "warehouse"},
            {approver_->text(), "审批人 不能为空！请选择 审批人！", "approver"},
            {handler_->text(), "经办人 不能为空！请选择 经办人！", "handler"}};
        plan_.warehouseId = warehouseId("warehouse");
        plan_.documentDate = documentDate();
        plan_.remark = remarkBox()->text();
        // SName stores the warehouse name as text beside warehouseId.
        plan_.headerValues = {{"thePZPro", approver_->text()},
                              {"theBGPro", handler_->text()},
                              {"SName", warehouseName("warehouse")}};
        return plan_;
    }

private:
    StockDocumentPlan plan_;
    QLineEdit* approver_;
    QLineEdit* handler_;
    QComboBox* warehouse_;
};
