#include "documents/TfrmIN_CG.h"

#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "documents/EntryGrid.h"
#include "documents/HeaderGroup.h"
#include "documents/PurchaseImport.h"
#include "documents/RequestLoad.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmIN_CG::TfrmIN_CG(QWidget* parent)
    : EntryWindow(EntryKind::of(QStringLiteral("cg")), parent),
      purchaser_(addPersonBox(QStringLiteral("frmIN_CG.Edit7.Text"), false)),
      handler_(addPersonBox(QStringLiteral("frmIN_CG.Edit8.Text"), false)),
      warehouse_(addWarehouseList(QStringLiteral("warehouse"))),
      import_(new QPushButton(QStringLiteral("导入采购物品信息"), this)) {
    addField(QStringLiteral("purchaser"), purchaser_);
    addField(QStringLiteral("handler"), handler_);
    addSupplierBoxes(QStringLiteral("CG"));
    import_->setObjectName(QStringLiteral("importButton"));
    import_->setAutoDefault(false);
    connect(import_, &QPushButton::clicked, this, &TfrmIN_CG::importClick);

    addHeaderGroup(QStringLiteral("供应商信息"),
                   {{{QStringLiteral("商家名称："), supplierBox(QStringLiteral("MName"))},
                     {QString(), supplierHint()}},
                    {{QStringLiteral("电话号码："), supplierBox(QStringLiteral("MPhone"))},
                     {QStringLiteral("联  系  人："), supplierBox(QStringLiteral("MProson"))}},
                    {{QStringLiteral("地        址："), supplierBox(QStringLiteral("MAddress"))},
                     {QStringLiteral("备        注："), supplierBox(QStringLiteral("MRemark"))}},
                    {{QString(), import_}}});
    addHeaderGroup(
        QStringLiteral("采购信息"),
        {{{QStringLiteral("采购日期："), dateBox()}, {QStringLiteral("采  购  人："), purchaser_}},
         {{QStringLiteral("经  办  人："), handler_}, {QStringLiteral("入库仓库："), warehouse_}},
         {{QStringLiteral("备        注："), remarkBox()}}});
    setHelp(QStringLiteral(
        "温馨提示：采购人，经办人 按回车或鼠标双击即可选择，如采购人为 张三 ，录入 ZS 按回车"));
}

SavePlan& TfrmIN_CG::plan() {
    plan_.supplier = SupplierChoice{supplierId(),
                                    supplierBox(QStringLiteral("MName"))->text(),
                                    supplierBox(QStringLiteral("MPhone"))->text(),
                                    supplierBox(QStringLiteral("MProson"))->text(),
                                    supplierBox(QStringLiteral("MAddress"))->text(),
                                    supplierBox(QStringLiteral("MRemark"))->text()};
    plan_.purchaser = purchaser_->text();
    plan_.handler = handler_->text();
    plan_.warehouseId = warehouseId(QStringLiteral("warehouse"));
    plan_.warehouseName = warehouseName(QStringLiteral("warehouse"));
    plan_.documentDate = documentDate();
    plan_.remark = remarkBox()->text();
    return plan_;
}

void TfrmIN_CG::showEvent(QShowEvent* event) {
    EntryWindow::showEvent(event);
    if (requestLoaded_ || theSQNum.isEmpty())
        return;
    requestLoaded_ = true;
    loadRequest();
}

void TfrmIN_CG::loadRequest() {
    try {
        // What is still to be bought of each line, not what was asked for.
        const RequestLoad::Request r =
            RequestLoad::read(DM().db(), theSQNum, QStringLiteral("theCG"));
        if (r.found) {
            purchaser_->setText(r.requester);
            handler_->setText(r.handler);
            remarkBox()->setText(r.remark);
        }
        const int left = RequestLoad::fill(lines(), r);
        showLines();
        if (r.lines.isEmpty() && r.doneLines > 0)
            prompt::info(this, RequestLoad::nothingOutstandingText(theSQNum, QStringLiteral("theCG")));
        if (left > 0)
            prompt::warning(this, QStringLiteral("申请单 %1 还有 %2 行物品没有位置，未载入。")
                                      .arg(theSQNum)
                                      .arg(left));
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

void TfrmIN_CG::importClick() {
    const QString file = prompt::openFile(
        this, QStringLiteral("导入采购物品信息"), QString(),
        QStringLiteral("Excel文件(*.xls);;Excel文件(*.xlsx);;Excel文件(*.xls *.xlsx)"));
    if (file.isEmpty())
        return;
    const PurchaseImport::Result r = PurchaseImport::read(file);
    if (!r.error.isEmpty()) {
        prompt::warning(this, r.error);
        return;
    }
    PurchaseImport::apply(lines(), r.rows);
    showLines();
}
