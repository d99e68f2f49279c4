#include "documents/TfrmIn_BY.h"

#include "documents/EntryGrid.h"
#include "documents/HeaderGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

TfrmIn_BY::TfrmIn_BY(QWidget* parent)
    : EntryWindow(EntryKind::of(QStringLiteral("by")), parent), plan_(kind()),
      approver_(addPersonBox(QStringLiteral("frmIn_BY.Edit2.Text"), false)),
      handler_(addPersonBox(QStringLiteral("frmIn_BY.Edit3.Text"), false)),
      warehouse_(addWarehouseList(QStringLiteral("warehouse"))) {
    addField(QStringLiteral("approver"), approver_);
    addField(QStringLiteral("handler"), handler_);
    addHeaderGroup(QStringLiteral("报溢信息"), {{{QStringLiteral("审  批  人："), approver_},
                                                 {QStringLiteral("报溢日期："), dateBox()}},
                                                {{QStringLiteral("经  办  人："), handler_},
                                                 {QStringLiteral("入库仓库："), warehouse_}}});
    addHeaderGroup(QStringLiteral("其他信息"), {{{QStringLiteral("备        注："), remarkBox()}}});
    setHelp(QStringLiteral(
        "温馨提示：审批人，经办人 按回车或鼠标双击即可选择，如审批人为 张三 ，录入 ZS 按回车"));
    // Lines belong to the warehouse they were looked up in.
    connect(warehouse_, &QComboBox::activated, this, [this] {
        lines().reset();
        showLines();
    });
}

SavePlan& TfrmIn_BY::plan() {
    const QString warehouse = QStringLiteral("warehouse");
    plan_.required = {
        {warehouseId(warehouse), QStringLiteral("入库仓库 不能为空！请选择 入库仓库！"), warehouse},
        {approver_->text(), QStringLiteral("审批人 不能为空！请选择 审批人！"),
         QStringLiteral("approver")},
        {handler_->text(), QStringLiteral("经办人 不能为空！请选择 经办人！"),
         QStringLiteral("handler")}};
    plan_.warehouseId = warehouseId(warehouse);
    plan_.documentDate = documentDate();
    plan_.remark = remarkBox()->text();
    plan_.headerValues = {{QStringLiteral("thePZPro"), approver_->text()},
                          {QStringLiteral("theBGPro"), handler_->text()},
                          {QStringLiteral("SName"), warehouseName(warehouse)}};
    return plan_;
}
