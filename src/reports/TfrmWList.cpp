/*
 * Shows and edits the ledger rows of one item in one warehouse. The constructor builds the grid
 * and its context menu. The first show calls myRef, which loads StockLedger::rows for the aid and
 * sid it was given. Deleting a row and exporting both work on the model that myRef filled. A
 * deletion calls myRef again, so the grid always shows the ledger as it is after the change.
 */
#include "reports/TfrmWList.h"

#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "reports/StockLedger.h"
#include "widgets/ListExport.h"
#include "widgets/ListQuery.h"
#include "widgets/RowSetModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QMenu>
#include <QVBoxLayout>

TfrmWList::TfrmWList(const QString& caption, qint64 aid, qint64 sid, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), aid_(aid),
      sid_(sid), grid_(new SortableGrid(this)), model_(new RowSetModel(this)),
      menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("TfrmWList"));
    setWindowTitle(caption);
    resize(760, 480);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));
    grid_->setRowSetModel(model_);
    // The ID column stays in the model though hidden, because N_DelClick reads the row id from it.
    grid_->setHiddenColumns({QStringLiteral("ID")});
    for (const char* column : {"入库数量", "出库数量", "库存数量"})
        grid_->setColumnWidthByName(QString::fromUtf8(column), 80);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(grid_);

    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* excel = menu_->addAction(QStringLiteral("EXCEL导出 &E"));
    excel->setObjectName(QStringLiteral("N_Excel"));
    menu_->addSeparator();
    QAction* del = menu_->addAction(QStringLiteral("删除 &D"));
    del->setObjectName(QStringLiteral("N_Del"));
    connect(excel, &QAction::triggered, this, SlotGuard::slot(this, [this] { N_ExcelClick(); }));
    connect(del, &QAction::triggered, this, SlotGuard::slot(this, [this] { N_DelClick(); }));
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
}

void TfrmWList::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Rows are loaded on the first show only.
    if (shown_)
        return;
    shown_ = true;
    SlotGuard::run(this, [this] { myRef(); });
}

void TfrmWList::myRef() {
    model_->setRowSet(StockLedger::rows(DM().db(), aid_, sid_));
    // With rows oldest first, selecting the last row puts the newest entry current.
    if (model_->dataRowCount() > 0)
        grid_->setCurrentIndex(model_->index(model_->dataRowCount() - 1, 0));
}

void TfrmWList::N_DelClick() {
    const int count = model_->dataRowCount();
    // Does nothing on an empty list or for a user without delete permission.
    if (count == 0 || !LoginContext::current().canDelete())
        return;
    const int row = grid_->currentIndex().row();
    // With no valid current row, the first row is deleted.
    const qint64 id =
        model_->text(row >= 0 && row < count ? row : 0, QStringLiteral("ID")).toLongLong();
    if (!prompt::question(this, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                          QStringLiteral("删除"), false))
        return;
    // Only the history row goes; a deletion that would leave stock and
    // ledger telling different stories is confirmed with its consequence.
    const QString consequence = StockLedger::deleteConsequence(DM().db(), id);
    // An empty consequence means no second confirmation is needed.
    if (!consequence.isEmpty() &&
        !prompt::question(this, consequence, QStringLiteral("删除"), false))
        return;
    StockLedger::deleteRow(DM().db(), id);
    myRef();
}

void TfrmWList::N_ExcelClick() {
    exportLedger();
}

QString TfrmWList::exportLedger(const QString& path) {
    // When exporting is not allowed, returns empty without writing anything.
    if (!ListExport::allowed())
        return QString();
    SheetLayout layout;
    layout.plain = true;
    layout.title = windowTitle();
    const struct {
        const char* header;
        double width;
    } columns[] = {{"日期", 10},     {"用户", 12},     {"操作事件", 10}, {"编号", 10},
                   {"入库数量", 10}, {"出库数量", 10}, {"库存数量", 0}};
    QStringList names;
    for (const auto& c : columns) {
        SheetColumn col;
        col.header = QString::fromUtf8(c.header);
        col.width = c.width;
        layout.columns << col;
        names << col.header;
    }
    // The headers, in this order, are passed as the column names to take from the model's rows, so
    // they must match the model's column names; ID is not among them.
    return ListExport::run(this, layout, ListQuery::exportRows(model_->rowSet(), names), path);
}
