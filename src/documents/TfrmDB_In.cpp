/*
 * The transfer entry window. It lays out the source and destination warehouse lists, the handler
 * box, the date and the remark in two header groups. Picking another source empties the lines.
 * plan() copies the current boxes into the TransferPlan for each save, and clearHeader() also
 * resets both warehouse choices.
 */
#include "documents/TfrmDB_In.h"

#include "documents/EntryGrid.h"
#include "documents/HeaderGroup.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

TfrmDB_In::TfrmDB_In(QWidget* parent)
    : EntryWindow(EntryKind::of(QStringLiteral("db")), parent),
      source_(addWarehouseList(QStringLiteral("warehouse"))),
      destination_(addWarehouseList(QStringLiteral("destination"))),
      handler_(addPersonBox(QStringLiteral("frmDB_In.Edit1.Text"), false)) {
    addField(QStringLiteral("handler"), handler_);
    addHeaderGroup(QStringLiteral("调拨信息"), {{{QStringLiteral("调拨仓库："), source_},
                                                 {QStringLiteral("调拨日期："), dateBox()}},
                                                {{QStringLiteral("入库名称："), destination_},
                                                 {QStringLiteral("经  办  人："), handler_}}});
    addHeaderGroup(QStringLiteral("其他信息"), {{{QStringLiteral("备        注："), remarkBox()}}});
    setHelp(QStringLiteral(
        "温馨提示：经办人 按回车或鼠标双击即可选择，如经办人为 张三 ，录入 ZS 按回车"));
    // The lines carry the stock of the source; another source empties them.
    connect(source_, &QComboBox::activated, this, [this] {
        lines().reset();
        showLines();
    });
}

SavePlan& TfrmDB_In::plan() {
    // Read afresh for every save, so edits made after a refused save are picked up.
    plan_.warehouseId = warehouseId(QStringLiteral("warehouse"));
    plan_.destinationId = warehouseId(QStringLiteral("destination"));
    plan_.handler = handler_->text();
    plan_.documentDate = documentDate();
    plan_.remark = remarkBox()->text();
    // The whole list is replaced each time. It stores the handler and both warehouse names in
    // header columns, while the warehouse IDs travel in warehouseId and destinationId.
    plan_.headerValues = {{QStringLiteral("theBGPro"), handler_->text()},
                          {QStringLiteral("DBName"), warehouseName(QStringLiteral("warehouse"))},
                          {QStringLiteral("RKName"), warehouseName(QStringLiteral("destination"))}};
    return plan_;
}

void TfrmDB_In::clearHeader() {
    // The base clear runs first, then both warehouse lists are set to no choice.
    EntryWindow::clearHeader();
    setWarehouse(QStringLiteral("warehouse"), QString());
    setWarehouse(QStringLiteral("destination"), QString());
}
