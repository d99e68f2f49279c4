/*
 * Builds the common list window: filter box and buttons on top, the SortableGrid over a ListModel
 * in a splitter, and a status strip of labels below. The query button runs myRef, which collects
 * the condition, detaches the model, runs list_, reattaches the model and fills the strip. The
 * Excel button hands ListExport either the rows shown on screen or a fresh read of list_. The
 * model's progress callback owns a modal QProgressDialog for the length of one title sort's
 * reading.
 */
#include "widgets/ListWindow.h"

#include "data/TfrmDM.h"
#include "widgets/ButtonMnemonics.h"
#include "widgets/FilterBox.h"
#include "widgets/ListExport.h"
#include "widgets/ListModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressDialog>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

ListWindow::ListWindow(const QString& caption, ListSpec spec, QWidget* parent)
    : QWidget(parent), list_(DM().db(), std::move(spec)) {
    setWindowTitle(caption);
    filterBox_ = new FilterBox(&filters_, this);

    queryButton_ = new QPushButton(QStringLiteral("查询"), this);
    queryButton_->setObjectName(QStringLiteral("queryButton"));
    exportButton_ = new QPushButton(QStringLiteral("Excel"), this);
    exportButton_->setObjectName(QStringLiteral("exportButton"));
    // The button is enabled in the query slot, and only after myRef has returned without throwing.
    exportButton_->setEnabled(false);
    exitButton_ = new QPushButton(QStringLiteral("退出"), this);
    exitButton_->setObjectName(QStringLiteral("exitButton"));
    buttons_ = new QHBoxLayout;
    for (QPushButton* b : {queryButton_, exportButton_, exitButton_}) {
        b->setMinimumWidth(80);
        b->setAutoDefault(true);
        buttons_->addWidget(b);
    }
    auto* top = new QHBoxLayout;
    top->addWidget(filterBox_, 1);
    top->addLayout(buttons_);

    model_ = new ListModel(this);
    grid_ = new SortableGrid(this);
    grid_->setObjectName(QStringLiteral("listGrid"));
    grid_->setRowSetModel(model_);
    splitter_ = new QSplitter(Qt::Vertical, this);
    splitter_->addWidget(grid_);

    status_ = new QWidget(this);
    status_->setObjectName(QStringLiteral("statusStrip"));
    auto* strip = new QHBoxLayout(status_);
    strip->setContentsMargins(4, 2, 4, 2);
    // Three labels exist up front. showStatus adds more when a query brings more texts.
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(status_);
        label->setObjectName(QStringLiteral("statusLabel%1").arg(i));
        label->setMinimumWidth(160);
        strip->addWidget(label);
        statusLabels_ << label;
    }
    strip->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter_, 1);
    layout->addWidget(status_);

    connect(queryButton_, &QPushButton::clicked, this, SlotGuard::slot(this, [this] {
                // A failed query leaves an empty list, not the previous one.
                model_->setQuery(nullptr);
                // Clears the previous counts before running, so a failed query does not leave old
                // figures in the strip.
                showStatus({});
                myRef();
                exportButton_->setEnabled(true);
            }));
    connect(exportButton_, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { exportList(); }));
    connect(exitButton_, &QPushButton::clicked, this, &ListWindow::closeWindow);
    connect(model_, &ListModel::fetchFailed, this,
            [this](const QString& text) { SlotGuard::showFailure(this, text); });
    // A title sort over a long list reads the rest first: the clerk sees how
    // far it has come (after half a second) and may stop it.
    model_->setProgress([this](int loaded, int total) {
        // The dialog is created on the first report of a reading. With a minimum duration of 500
        // ms, Qt shows it only if the reading lasts that long.
        if (!reading_) {
            reading_ = std::make_unique<QProgressDialog>(QStringLiteral("正在读取全部记录……"),
                                                         QStringLiteral("取消"), 0, total, this);
            reading_->setObjectName(QStringLiteral("readingProgress"));
            reading_->setWindowTitle(windowTitle());
            reading_->setWindowModality(Qt::WindowModal);
            reading_->setMinimumDuration(500);
            reading_->setValue(0);
        }
        // The maximum is set on every report because the total can change between reports; the
        // last part reports loaded equal to total.
        reading_->setMaximum(total);
        reading_->setValue(std::min(loaded, total));
        const bool goOn = !reading_->wasCanceled();
        // The dialog is dropped on cancel or on the last part, so the next sort starts with a new
        // one.
        if (!goOn || loaded >= total)
            reading_.reset();
        return goOn;
    });
    new ButtonMnemonics(this, {queryButton_, exportButton_, exitButton_});
}

ListWindow::~ListWindow() {
    // The model lets go of the query before the query goes.
    model_->setQuery(nullptr);
}

QLabel* ListWindow::statusLabel(int i) const {
    // An index outside the labels gives nullptr.
    return statusLabels_.value(i);
}

void ListWindow::setExport(SheetLayout layout, QStringList columns) {
    exportLayout_ = std::move(layout);
    exportColumns_ = std::move(columns);
}

SqlCondition ListWindow::condition() {
    // The filter inputs are copied into filters_ before the condition is built from them.
    filterBox_->collect();
    return filters_.condition();
}

void ListWindow::myRef() {
    const SqlCondition c = condition();
    // The model lets go first, because run() drops the query's pages. If run() throws, the grid
    // stays detached and empty, and afterRef is skipped.
    model_->setQuery(nullptr);
    list_.run(c);
    model_->setQuery(&list_);
    showStatus(list_.statusTexts());
    afterRef();
}

void ListWindow::showStatus(const QStringList& texts) {
    // A window with more totals than labels gets one more label each.
    while (statusLabels_.size() < texts.size()) {
        auto* label = new QLabel(status_);
        label->setObjectName(QStringLiteral("statusLabel%1").arg(statusLabels_.size()));
        label->setMinimumWidth(160);
        auto* strip = static_cast<QHBoxLayout*>(status_->layout());
        // Inserting at the current label count keeps each new label ahead of the stretch at the
        // end of the strip.
        strip->insertWidget(statusLabels_.size(), label);
        statusLabels_ << label;
    }
    for (int i = 0; i < statusLabels_.size(); ++i)
        statusLabels_[i]->setText(texts.value(i));
}

QString ListWindow::exportList(const QString& path) {
    // Before the first query, or without the export right, nothing is written and the result is
    // empty.
    if (!list_.hasRun() || !ListExport::allowed())
        return QString();
    // A list sorted on screen is written as shown; otherwise in the
    // statement's order, read afresh so the grid keeps only what it shows.
    const auto rows = model_->sortColumn() >= 0
                          ? ListQuery::exportRows(model_->rowSet(), exportColumns_)
                          : list_.exportRows(exportColumns_);
    return ListExport::run(this, exportLayout_, rows, path);
}

void ListWindow::closeWindow() {
    // When hosted in an MDI area, the subwindow frame is closed instead of only this widget.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
