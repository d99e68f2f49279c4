/*
 * Shows one item's details in read-only boxes and six history grids, then writes everything on
 * screen to a spreadsheet. The opener fills theAID, storageName and stockCount before the dialog
 * is first shown; the first showEvent runs load, which fills the boxes and gives each model the
 * rows of its StockLedger::historyGrids() entry. exportHistory reads the boxes and the models as
 * they stand, so it exports only what load put there. Boxes are found by column caption through
 * boxes_, and grids and models share the index of their grid definition.
 */
#include "reports/TfrmLDJL.h"

#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Desktop.h"
#include "platform/Prompt.h"
#include "platform/sheet/SheetLauncher.h"
#include "reports/ItemHistorySheet.h"
#include "reports/StockLedger.h"
#include "widgets/RowSetModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmLDJL::TfrmLDJL(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TfrmLDJL"));
    setWindowTitle(QStringLiteral("物品流动记录"));
    resize(946, 660);

    // The item's data, shown only.
    auto* info = new QGroupBox(QStringLiteral("物品信息"), this);
    info->setEnabled(false);
    auto* boxes = new QGridLayout(info);
    // Each label sits at col and its box at col + 1, spanning span columns; 物品名称 at col 2 spans 3,
    // filling columns 3 to 5, so 规格 starts at column 6.
    const struct {
        const char* label;
        const char* column;
        int row, col, span;
    } fields[] = {{"物品编码：", "物品编码", 0, 0, 1}, {"物品名称：", "物品名称", 0, 2, 3},
                  {"规       格：", "规格", 0, 6, 1},  {"单        价：", "单价", 1, 0, 1},
                  {"所在仓库：", "所在仓库", 1, 2, 1}, {"库存数量：", "库存数量", 1, 4, 1},
                  {"单        位：", "单位", 1, 6, 1}};
    for (const auto& f : fields) {
        auto* box = new QLineEdit(info);
        box->setObjectName(QString::fromUtf8(f.column));
        box->setReadOnly(true);
        boxes->addWidget(new QLabel(QString::fromUtf8(f.label), info), f.row, f.col);
        boxes->addWidget(box, f.row, f.col + 1, 1, f.span);
        // The column caption is the key that itemBox matches, so load and exportHistory must use
        // the same captions as this table.
        boxes_.append({QString::fromUtf8(f.column), box});
    }

    const QList<StockLedger::HistoryGrid>& defs = StockLedger::historyGrids();
    QList<QGroupBox*> groups;
    // Grid i, model i and group i all come from definition i, which keeps model(i) and grid(i) in
    // step with historyGrids().
    for (int i = 0; i < defs.size(); ++i) {
        auto* group = new QGroupBox(defs[i].group, this);
        auto* grid = new SortableGrid(group);
        // Models are parented to the dialog rather than to the group, so they live exactly as long
        // as the dialog.
        auto* model = new RowSetModel(this);
        grid->setObjectName(QStringLiteral("DBGrid%1").arg(i + 1));
        grid->setRowSetModel(model);
        for (const auto& [column, width] : defs[i].widths)
            grid->setColumnWidthByName(column, width);
        auto* l = new QVBoxLayout(group);
        l->setContentsMargins(2, 2, 2, 2);
        l->addWidget(grid);
        grids_ << grid;
        models_ << model;
        groups << group;
    }
    // Purchases across the width; requisition over return-in on the left,
    // borrow, loss and overflow on the right.
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(groups[1]);
    left->addWidget(groups[3]);
    auto* right = new QVBoxLayout;
    right->addWidget(groups[2]);
    right->addWidget(groups[4]);
    right->addWidget(groups[5]);
    columns->addLayout(left);
    columns->addLayout(right);

    excel_ = new QPushButton(QStringLiteral("Excel"), this);
    excel_->setObjectName(QStringLiteral("BitBtn1"));
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("BitBtn2"));
    connect(excel_, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { exportHistory(); }));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(excel_);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(info);
    // The purchases group gets stretch 1 and the two columns below it get 2, so extra height goes
    // to the lower grids in a 1:2 ratio.
    layout->addWidget(groups[0], 1);
    layout->addLayout(columns, 2);
    layout->addLayout(buttons);
}

// Linear search over the seven boxes; nullptr for a caption not in the field table.
QLineEdit* TfrmLDJL::itemBox(const QString& caption) const {
    for (const auto& [column, box] : boxes_)
        if (column == caption)
            return box;
    return nullptr;
}

void TfrmLDJL::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Loads on the first show only, so hiding and showing the dialog again keeps the rows already
    // loaded.
    if (shown_)
        return;
    shown_ = true;
    SlotGuard::run(this, [this] { load(); });
}

void TfrmLDJL::load() {
    // Warehouse and stock come from the opener and are shown even when no item id is given.
    itemBox(QStringLiteral("所在仓库"))->setText(storageName);
    itemBox(QStringLiteral("库存数量"))->setText(stockCount);
    if (theAID.isEmpty())
        return;
    const qint64 aid = theAID.toLongLong();
    // When the item is not found, the boxes are cleared rather than left with earlier text.
    const RowSet item = StockLedger::item(DM().db(), aid);
    for (const char* column : {"物品编码", "物品名称", "规格", "单位", "单价"})
        itemBox(QString::fromUtf8(column))
            ->setText(item.isEmpty() ? QString() : item.text(0, QString::fromUtf8(column)));
    const QList<StockLedger::HistoryGrid>& defs = StockLedger::historyGrids();
    for (int i = 0; i < defs.size(); ++i)
        models_[i]->setRowSet(StockLedger::history(DM().db(), defs[i], aid));
}

QString TfrmLDJL::exportHistory(const QString& path) {
    ItemHistorySheet::Content content;
    content.title = RunDefaults::current().UnitName + QStringLiteral("物品流动记录表");
    // 物品编码 is not exported; the item part holds these six values in this order.
    for (const char* column : {"物品名称", "规格", "单位", "单价", "所在仓库", "库存数量"})
        content.item << itemBox(QString::fromUtf8(column))->text();
    for (RowSetModel* m : std::as_const(models_))
        content.grids << m->rowSet();
    QString error;
    QString target = path;
    if (target.isEmpty())
        target = SheetLauncher::temporaryPath(content.title, &error);
    if (target.isEmpty() || !ItemHistorySheet::write(target, content, &error)) {
        // Shows the specific reason when one was reported, otherwise the generic cannot-create
        // text, and returns empty.
        prompt::error(this, error.isEmpty() ? SheetLauncher::cannotCreateText() : error);
        return QString();
    }
    // Only a file this method chose itself is opened; if nothing opens it, the saved location is
    // shown instead.
    if (path.isEmpty() && !Desktop::open(QUrl::fromLocalFile(target)))
        prompt::info(this, QStringLiteral("表格已保存到：\n%1\n没有找到可以打开它的表格软件，"
                                          "请自行打开。")
                               .arg(QDir::toNativeSeparators(target)));
    return target;
}
