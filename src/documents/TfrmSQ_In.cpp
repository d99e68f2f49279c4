#include "documents/TfrmSQ_In.h"

#include "documents/EntryGrid.h"
#include "documents/HeaderGroup.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

TfrmSQ_In::TfrmSQ_In(QWidget* parent)
    : EntryWindow(EntryKind::of(QStringLiteral("sq")), parent),
      requester_(addPersonBox(QStringLiteral("frmSQ_In.Edit2.Text"), true)),
      handler_(addPersonBox(QStringLiteral("frmSQ_In.Edit3.Text"), false)) {
    addField(QStringLiteral("requester"), requester_);
    addField(QStringLiteral("handler"), handler_);
    addHeaderGroup(QStringLiteral("申请信息"), {{{QStringLiteral("申  请  人："), requester_},
                                                 {QStringLiteral("申请日期："), dateBox()}},
                                                {{QStringLiteral("经  办  人："), handler_}}});
    addHeaderGroup(QStringLiteral("其他信息"), {{{QStringLiteral("备        注："), remarkBox()}}});
    setHelp(QStringLiteral(
        "温馨提示：申请人，经办人 按回车或鼠标双击即可选择，如申请人为 张三 ，录入 ZS 按回车"));
}

SavePlan& TfrmSQ_In::plan() {
    const QString requester = QStringLiteral("requester");
    plan_.required = {
        {requester_->text(), QStringLiteral("申请人 不能为空！请选择 申请人！"), requester},
        {department(), QStringLiteral("请按回车选择 申请人！"), requester},
        {handler_->text(), QStringLiteral("经办人 不能为空！请选择 经办人！"),
         QStringLiteral("handler")}};
    plan_.documentDate = documentDate();
    plan_.remark = remarkBox()->text();
    plan_.headerValues = {{QStringLiteral("theSQPro"), requester_->text()},
                          {QStringLiteral("theBGPro"), handler_->text()},
                          {QStringLiteral("DName"), department()}};
    return plan_;
}
