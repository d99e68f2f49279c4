#include "catalogue/TfrmA_FJ.h"

#include "catalogue/ArticleService.h"
#include "catalogue/BoxFilters.h"
#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

TfrmA_FJ::TfrmA_FJ(QWidget* parent) : QDialog(parent), service_(DM().db()) {
    setObjectName(QStringLiteral("TfrmA_FJ"));
    setWindowTitle(QStringLiteral("附件管理"));

    auto* info = new QGroupBox(QStringLiteral("附件信息"), this);
    auto* form = new QGridLayout(info);
    name_ = new QLineEdit(info);
    name_->setObjectName(QStringLiteral("theNameBox"));
    name_->setMaxLength(30);
    count_ = new QLineEdit(QStringLiteral("1"), info);
    count_->setObjectName(QStringLiteral("theCountBox"));
    BoxFilters::digits(count_, 3);
    remark_ = new QLineEdit(info);
    remark_->setObjectName(QStringLiteral("RemarkBox"));
    remark_->setMaxLength(50);
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"附件名称：", name_}, {"数        量：", count_}, {"备        注：", remark_}};
    int at = 0;
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), info);
        label->setBuddy(box);
        // Name and count side by side, the remark across the width.
        const int row = at / 2, column = 2 * (at % 2);
        form->addWidget(label, row, column);
        form->addWidget(box, row, column + 1, 1, box == remark_ ? 3 : 1);
        ++at;
    }
    form->setColumnStretch(1, 2);
    form->setColumnStretch(3, 1);

    auto* listGroup = new QGroupBox(QStringLiteral("附件列表"), this);
    auto* listLayout = new QVBoxLayout(listGroup);
    model_ = new RowSetModel(this);
    grid_ = new SortableGrid(listGroup);
    grid_->setObjectName(QStringLiteral("accessoryGrid"));
    grid_->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));
    grid_->setHiddenColumns({QStringLiteral("ID"), QStringLiteral("AID")});
    grid_->setColumnWidthByName(QStringLiteral("备注"), 300);
    grid_->setRowSetModel(model_);
    listLayout->addWidget(grid_);

    auto* menu = new QMenu(grid_);
    deleteAction_ = menu->addAction(QStringLiteral("删除 &D"));
    deleteAction_->setObjectName(QStringLiteral("deleteAction"));
    // The Delete key on the list does the same.
    deleteAction_->setShortcut(QKeySequence::Delete);
    deleteAction_->setShortcutContext(Qt::WidgetShortcut);
    grid_->addAction(deleteAction_);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& pos) { menu->popup(grid_->viewport()->mapToGlobal(pos)); });
    connect(deleteAction_, &QAction::triggered, this, &TfrmA_FJ::N1Click);

    saveButton_ = new QPushButton(QStringLiteral("保存"), this);
    saveButton_->setObjectName(QStringLiteral("saveButton"));
    exitButton_ = new QPushButton(QStringLiteral("退出"), this);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    for (QPushButton* b : {saveButton_, exitButton_}) {
        b->setAutoDefault(true);
        b->setMinimumWidth(96);
        bar->addWidget(b);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(listGroup, 1);
    layout->addLayout(bar);

    setTabOrder(name_, count_);
    setTabOrder(count_, remark_);
    setTabOrder(remark_, saveButton_);
    setTabOrder(saveButton_, exitButton_);
    setTabOrder(exitButton_, grid_);
    new EnterChain(
        {name_, count_, remark_}, [this] { saveButton_->click(); }, this);
    connect(saveButton_, &QPushButton::clicked, this, &TfrmA_FJ::BitBtn1Click);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 460);
}

qint64 TfrmA_FJ::aid() const {
    return theAID.trimmed().toLongLong();
}

void TfrmA_FJ::myRef() {
    model_->setRowSet(service_.list(aid()));
    // The first accessory is current, as 删除 acts on the current one.
    if (model_->dataRowCount() > 0)
        grid_->selectRow(0);
}

void TfrmA_FJ::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    try {
        if (const auto item = ArticleService(DM().db()).load(theAID))
            setWindowTitle(item->theNum + QLatin1Char(' ') + item->AName +
                           QStringLiteral(" 附件管理"));
        myRef();
    } catch (const DatabaseError& e) {
        prompt::error(this, QStringLiteral("读取附件失败：\n%1").arg(e.message()));
    }
    name_->setFocus(Qt::OtherFocusReason);
}

void TfrmA_FJ::BitBtn1Click() {
    const QString name = name_->text().trimmed();
    const QString count = count_->text().trimmed();
    if (const Refusal r = AccessoryService::check(name, count)) {
        prompt::info(this, r.message);
        QLineEdit* box = r.field == QLatin1String("theName") ? name_ : count_;
        box->setFocus(Qt::OtherFocusReason);
        box->selectAll();
        return;
    }
    try {
        service_.add(aid(), name, count, remark_->text().trimmed());
    } catch (const DatabaseError& e) {
        prompt::error(this, QStringLiteral("保存失败，没有写入任何内容：\n%1").arg(e.message()));
        return;
    }
    prompt::info(this, windowTitle() + QStringLiteral(" 附件保存成功！"));
    myRef();
    name_->clear();
    remark_->clear();
    count_->setText(QStringLiteral("1"));
    name_->setFocus(Qt::OtherFocusReason);
}

void TfrmA_FJ::N1Click() {
    const int row = grid_->currentIndex().row();
    if (model_->dataRowCount() == 0 || row < 0 || row >= model_->dataRowCount())
        return;
    if (!prompt::question(this, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                          QStringLiteral("删除"), false))
        return;
    const RowSet& rs = model_->rowSet();
    try {
        service_.remove(rs.integer(row, QStringLiteral("AID")),
                        rs.integer(row, QStringLiteral("ID")));
    } catch (const DatabaseError& e) {
        prompt::error(this, QStringLiteral("删除失败，没有删除任何内容：\n%1").arg(e.message()));
        return;
    }
    myRef();
}

void TfrmA_FJ::done(int result) {
    QDialog::done(result);
    emit closed(aid());
}
