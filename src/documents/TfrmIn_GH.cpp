#include "documents/TfrmIn_GH.h"

#include "documents/EntryGrid.h"
#include "documents/HeaderGroup.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>

TfrmIn_GH::TfrmIn_GH(QWidget* parent)
    : EntryWindow(EntryKind::of(QStringLiteral("gh")), parent),
      returner_(addPersonBox(QStringLiteral("frmIN_GH.Edit2.Text"), false)),
      handler_(addPersonBox(QStringLiteral("frmIN_GH.Edit3.Text"), false)) {
    addField(QStringLiteral("returner"), returner_);
    addField(QStringLiteral("handler"), handler_);
    addHeaderGroup(QStringLiteral("归还信息"), {{{QStringLiteral("归  还  人："), returner_},
                                                 {QStringLiteral("归还日期："), dateBox()}},
                                                {{QStringLiteral("经  办  人："), handler_}}});
    addHeaderGroup(QStringLiteral("其他信息"), {{{QStringLiteral("备        注："), remarkBox()}}});
    setHelp(QStringLiteral(
        "温馨提示：归还人，经办人 按回车或鼠标双击即可选择，如归还人为 张三 ，录入 ZS 按回车"));
    // The lines are the returner's: another returner, no lines.
    connect(returner_, &QLineEdit::textChanged, this, [this] {
        lines().reset();
        showLines();
    });
    connect(this, &EntryWindow::documentSaved, this, [this] {
        if (!theFrom.isEmpty())
            accept();
    });
}

void TfrmIn_GH::openWithLine(const QString& returner, const QHash<int, QString>& cells,
                             const QString& from) {
    returner_->setText(returner);
    pending_ = cells;
    theFrom = from;
}

void TfrmIn_GH::showEvent(QShowEvent* event) {
    EntryWindow::showEvent(event);
    if (pending_.isEmpty())
        return;
    lines().fill(1, pending_);
    lines().setCurrent(2, EntryLines::Code);
    pending_.clear();
    showLines();
}

SavePlan& TfrmIn_GH::plan() {
    plan_.required = {{returner_->text(), QStringLiteral("归还人 不能为空！请选择 归还人！"),
                       QStringLiteral("returner")},
                      {handler_->text(), QStringLiteral("经办人 不能为空！请选择 经办人！"),
                       QStringLiteral("handler")}};
    plan_.documentDate = documentDate();
    plan_.remark = remarkBox()->text();
    plan_.headerValues = {{QStringLiteral("theGHPro"), returner_->text()},
                          {QStringLiteral("theBGPro"), handler_->text()}};
    return plan_;
}
