/*
 * Builds the day, month or year report window and runs its report on demand. The constructor lays
 * out the query box, the three buttons, the progress bar and the grid, and sets the default range
 * from the login's working date. On the first show the warehouse list is loaded. 统计 checks the
 * range, runs PeriodReport over it, appends the 合计 row and sizes the figure columns. Excel exports
 * the shown periods, leaving out that 合计 row because the sheet adds its own total.
 */
#include "reports/PeriodReportWindow.h"

#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/ButtonMnemonics.h"
#include "widgets/ListExport.h"
#include "widgets/RowSetModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
// Every date field shares one setup: a calendar popup and the same "yyyy-MM-dd" text the working
// date is parsed from.
QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(QLatin1String(name));
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    return e;
}
} // namespace

PeriodReportWindow::PeriodReportWindow(PeriodReport::Length length, QWidget* parent)
    : QWidget(parent), length_(length) {
    const QString caption = PeriodReport::caption(length);
    setWindowTitle(caption);
    setObjectName(length == PeriodReport::Length::Day     ? QStringLiteral("TfrmBB_D")
                  : length == PeriodReport::Length::Month ? QStringLiteral("TfrmBB_M")
                                                          : QStringLiteral("TfrmBB_Y"));

    // A working date that is empty or not in "yyyy-MM-dd" parses as invalid, so the default range
    // is built around today's date instead.
    const QDate work =
        QDate::fromString(LoginContext::current().WorkDate, QStringLiteral("yyyy-MM-dd"));
    const auto range = PeriodReport::defaultRange(length, work.isValid() ? work
                                                                         : QDate::currentDate());
    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* g = new QGridLayout(group);
    dateTick_ = new QCheckBox(QStringLiteral("操作日期"), group);
    dateTick_->setObjectName(QStringLiteral("dateTick"));
    dateTick_->setChecked(true);
    from_ = dateEdit(group, "fromDate", range.first);
    to_ = dateEdit(group, "toDate", range.second);
    storageTick_ = new QCheckBox(QStringLiteral("仓库名称"), group);
    storageTick_->setObjectName(QStringLiteral("storageTick"));
    storage_ = new QComboBox(group);
    storage_->setObjectName(QStringLiteral("storageBox"));
    storage_->setMinimumWidth(140);
    g->addWidget(dateTick_, 0, 0);
    g->addWidget(from_, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("至："), group), 0, 2);
    g->addWidget(to_, 0, 3);
    g->addWidget(storageTick_, 0, 4);
    g->addWidget(storage_, 0, 5);
    g->setColumnStretch(6, 1);

    run_ = new QPushButton(QStringLiteral("统计"), this);
    run_->setObjectName(QStringLiteral("runButton"));
    run_->setDefault(true);
    export_ = new QPushButton(QStringLiteral("Excel"), this);
    export_->setObjectName(QStringLiteral("exportButton"));
    export_->setEnabled(false);
    exit_ = new QPushButton(QStringLiteral("退出"), this);
    exit_->setObjectName(QStringLiteral("exitButton"));
    auto* top = new QHBoxLayout;
    top->addWidget(group, 1);
    for (QPushButton* b : {run_, export_, exit_}) {
        b->setMinimumWidth(80);
        top->addWidget(b);
    }

    progress_ = new QProgressBar(this);
    progress_->setObjectName(QStringLiteral("progressBar"));
    progress_->setMaximumHeight(8);
    progress_->setTextVisible(false);
    progress_->setRange(0, PeriodReport::steps());
    progress_->setValue(0);

    model_ = new RowSetModel(this);
    grid_ = new SortableGrid(this);
    grid_->setObjectName(QStringLiteral("reportGrid"));
    grid_->setRowSetModel(model_);
    grid_->setTitleSort(false);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(progress_);
    layout->addWidget(grid_, 1);

    // Changing an input ticks its box; the date range applies either way.
    auto tickDates = [this] { dateTick_->setChecked(true); };
    // userDateChanged fires only on user edits, so setting the initial range above does not
    // trigger tickDates.
    connect(from_, &QDateEdit::userDateChanged, this, tickDates);
    connect(to_, &QDateEdit::userDateChanged, this, tickDates);
    // activated fires only when the user picks an entry, so clearing the selection in showEvent
    // leaves the warehouse box unticked.
    connect(storage_, &QComboBox::activated, this, [this] { storageTick_->setChecked(true); });
    connect(run_, &QPushButton::clicked, this, SlotGuard::slot(this, [this] { BitBtn1Click(); }));
    connect(export_, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn3Click(); }));
    connect(exit_, &QPushButton::clicked, this, &PeriodReportWindow::closeWindow);
    new ButtonMnemonics(this, {run_, export_, exit_});
}

void PeriodReportWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The warehouse list is filled on the first show, not in the constructor, and later shows
    // leave it as it is.
    if (!loaded_) {
        loaded_ = true;
        SlotGuard::run(this, [this] {
            storage_->setModel(DM().DBComStorage());
            // Index -1 leaves no warehouse chosen, so the box starts blank until the user picks
            // one.
            storage_->setCurrentIndex(-1);
        });
    }
}

void PeriodReportWindow::BitBtn1Click() {
    // A reversed range is refused here and never reaches run, which would return no periods for
    // it.
    if (from_->date() > to_->date()) {
        prompt::info(this, QStringLiteral("日期选择错误，请重新选择日期！"));
        return;
    }
    // With no entry chosen, currentData gives an invalid QVariant, and toLongLong turns that into
    // 0, which run treats as no warehouse.
    const qint64 warehouse =
        storageTick_->isChecked() ? storage_->currentData(Qt::UserRole).toLongLong() : 0;
    // The grid is emptied before running, so a DatabaseError thrown by run leaves no stale periods
    // on screen.
    model_->setRowSet(RowSet());
    progress_->setValue(0);
    RowSet rows = PeriodReport::run(DM().db(), length_, from_->date(), to_->date(), warehouse,
                                    [this](int done, int steps) {
                                        // The range is reset from each callback's step count, so
                                        // the bar follows run's own count even if it differs from
                                        // steps().
                                        progress_->setRange(0, steps);
                                        progress_->setValue(done);
                                    });
    // totalRow is computed from the period rows only, before the 合计 row itself is appended to
    // them.
    rows.appendRow(PeriodReport::totalRow(rows));
    model_->setRowSet(std::move(rows));
    // The key column matches none of the three endings, so it keeps the grid's default width.
    for (const QString& c : PeriodReport::columns(length_)) {
        if (c.endsWith(QStringLiteral("单数")))
            grid_->setColumnWidthByName(c, 60);
        else if (c.endsWith(QStringLiteral("数量")))
            grid_->setColumnWidthByName(c, 70);
        else if (c.endsWith(QStringLiteral("金额")))
            grid_->setColumnWidthByName(c, 80);
    }
    export_->setEnabled(true);
}

QString PeriodReportWindow::BitBtn3Click(const QString& path) {
    SheetLayout layout;
    layout.title = PeriodReport::caption(length_);
    layout.totalRow = true;
    const QStringList columns = PeriodReport::columns(length_);
    for (int c = 0; c < columns.size(); ++c)
        layout.columns << SheetColumn{columns[c], 0, false, c > 0};
    // The periods shown; the export writes its own 合计 row after them.
    const RowSet& shown = model_->rowSet();
    int periods = shown.count();
    // Only a last row whose key is 合计 is dropped. For example, 3 periods plus 合计 give a count of
    // 4, so periods becomes 3. An empty grid exports no rows.
    if (periods > 0 && shown.text(periods - 1, 0) == PeriodReport::totalCaption())
        --periods;
    QList<QVariantList> rows;
    rows.reserve(periods);
    for (int r = 0; r < periods; ++r) {
        QVariantList row;
        for (int c = 0; c < columns.size(); ++c)
            row << shown.text(r, c);
        rows << row;
    }
    return ListExport::run(this, layout, rows, path);
}

void PeriodReportWindow::closeWindow() {
    // Inside an MDI area the whole subwindow frame is closed. Otherwise the widget closes itself.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}
