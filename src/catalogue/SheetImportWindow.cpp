#include "catalogue/SheetImportWindow.h"

#include "catalogue/SheetRowsModel.h"
#include "data/Database.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "platform/sheet/SheetLauncher.h"
#include "platform/sheet/SheetReader.h"
#include "widgets/SlotGuard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

SheetImportWindow::SheetImportWindow(const ImportKind& kind, QWidget* parent)
    : QDialog(parent), kind_(kind) {
    setObjectName(QStringLiteral("SheetImportWindow"));
    setWindowTitle(kind.caption);
    resize(kind.size);

    auto* openGroup = new QGroupBox(QStringLiteral("打开EXCEL文件"), this);
    auto* hint = new QLabel(kind.hint, openGroup);
    hint->setWordWrap(true);
    auto* openButton = new QPushButton(QStringLiteral("打开"), openGroup);
    openButton->setObjectName(QStringLiteral("openButton"));
    auto* openRow = new QHBoxLayout(openGroup);
    openRow->addWidget(hint, 1);
    openRow->addWidget(openButton);

    dataGroup_ = new QGroupBox(QStringLiteral("EXCEL数据"), this);
    grid_ = new QTableView(dataGroup_);
    grid_->setObjectName(QStringLiteral("sheetGrid"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    model_ = new SheetRowsModel(grid_);
    grid_->setModel(model_);
    (new QVBoxLayout(dataGroup_))->addWidget(grid_);

    importButton_ = new QPushButton(QStringLiteral("导入"), this);
    importButton_->setObjectName(QStringLiteral("importButton"));
    importButton_->setEnabled(false);
    auto* exitButton = new QPushButton(QStringLiteral("退出"), this);
    exitButton->setObjectName(QStringLiteral("exitButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);

    if (kind.id == ImportKind::Items) {
        auto* storeGroup = new QGroupBox(QStringLiteral("仓库名称"), this);
        auto* storeRow = new QHBoxLayout(storeGroup);
        warehouse_ = new QComboBox(storeGroup);
        warehouse_->setObjectName(QStringLiteral("warehouseList"));
        warehouse_->setMinimumWidth(160);
        bookStock_ = new QCheckBox(QStringLiteral("保存库存"), storeGroup);
        bookStock_->setObjectName(QStringLiteral("bookStockBox"));
        auto* label = new QLabel(QStringLiteral("仓库名称："), storeGroup);
        label->setBuddy(warehouse_);
        storeRow->addWidget(label);
        storeRow->addWidget(warehouse_);
        storeRow->addWidget(bookStock_);
        storeRow->addStretch(1);
        buttons->insertWidget(0, storeGroup, 3);
        connect(warehouse_, &QComboBox::activated, this, [this] { bookStock_->setChecked(true); });
    }
    buttons->addWidget(importButton_);
    buttons->addWidget(exitButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(openGroup);
    layout->addWidget(dataGroup_, 1);
    layout->addLayout(buttons);

    connect(openButton, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { chooseFile(); }));
    connect(importButton_, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { importRows(); }));
    connect(exitButton, &QPushButton::clicked, this, &QDialog::reject);
}

void SheetImportWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_ || !warehouse_)
        return;
    loaded_ = true;
    SlotGuard::run(this, [this] {
        warehouse_->setModel(DM().DBComStorage());
        warehouse_->setCurrentIndex(-1);
    });
}

int SheetImportWindow::rowCount() const {
    return model_->rowCount();
}

void SheetImportWindow::chooseFile() {
    const QString path = prompt::openFile(
        this, QStringLiteral("打开"), QString(),
        QStringLiteral("Excel文件(*.xls *.xlsx);;Excel文件(*.xls);;Excel文件(*.xlsx)"));
    if (!path.isEmpty())
        openSheet(path);
}

bool SheetImportWindow::openSheet(const QString& path) {
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SheetReader reader;
    std::optional<QList<SheetRow>> rows;
    QStringList headers;
    if (reader.open(path) && reader.requireHeaders(kind_.headers)) {
        headers = reader.headers();
        rows.emplace();
        SheetRow row;
        while (reader.next(row))
            rows->append(row);
        if (!reader.errorText().isEmpty())
            rows.reset();
    }
    QApplication::restoreOverrideCursor();
    if (!rows) {
        prompt::error(this, QStringLiteral("无法导入文件 %1：\n%2").arg(path, reader.errorText()));
        return false;
    }
    model_->setRows(headers, std::move(*rows));
    for (int c = 0; c < headers.size(); ++c) {
        const int at = int(kind_.headers.indexOf(headers.at(c)));
        if (at >= 0)
            grid_->setColumnWidth(c, kind_.widths.value(at, 100));
    }
    dataGroup_->setTitle(QStringLiteral("EXCEL数据  共有 %1 条数据").arg(model_->rowCount()));
    importButton_->setEnabled(model_->rowCount() > 0);
    return true;
}

void SheetImportWindow::importRows() {
    SheetImport import(DM().db(), kind_);
    if (bookStock_ && bookStock_->isChecked()) {
        if (warehouse_->currentIndex() < 0) {
            prompt::info(this, QStringLiteral("请选择 仓库名称！"));
            warehouse_->setFocus();
            return;
        }
        import.setStockWarehouse(warehouse_->currentData(Qt::UserRole).toLongLong());
    }
    const int total = model_->rowCount();
    QProgressDialog progress(QStringLiteral("正在导入数据……"), QStringLiteral("取消"), 0, total,
                             this);
    progress.setWindowTitle(kind_.caption);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    ImportResult result;
    try {
        result = import.run(model_->rows(), [&](int done, int) {
            progress.setValue(done);
            return !progress.wasCanceled();
        });
    } catch (const std::exception& e) {
        progress.reset();
        prompt::error(
            this, QStringLiteral("导入失败，没有导入任何数据。\n%1").arg(SlotGuard::describe(e)));
        return;
    }
    progress.reset();
    if (result.cancelled) {
        prompt::info(this, QStringLiteral("导入已取消，没有导入任何数据。"));
        return;
    }
    showResult(result);
    accept();
}

void SheetImportWindow::showResult(const ImportResult& result) {
    if (result.refused.isEmpty()) {
        prompt::info(this, result.summary(kind_));
        return;
    }
    if (!prompt::question(
            this, result.summary(kind_) + QStringLiteral("\n\n是否把未导入的行导出到Excel？"),
            kind_.caption, false))
        return;
    SheetLayout layout;
    layout.title = kind_.caption + QStringLiteral("未导入的行");
    layout.columns = {{QStringLiteral("行号"), 8}, {QStringLiteral("原因"), 60, true}};
    QList<QVariantList> rows;
    for (const ImportRefusal& r : result.refused)
        rows.append({r.line, r.reason});
    SheetLauncher::exportAndOpen(this, layout, rows);
}
