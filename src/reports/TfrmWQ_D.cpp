/*
 * Writes a movement report to a spreadsheet for the rows given at construction. An optional date
 * range can limit it. BitBtn1Click first lets MovementSummary load its per-kind sums from the
 * database for that range. It then writes one sheet row per given row, taken from
 * summary.sheetRow. A progress dialog covers both phases and can cancel either one. Any failure or
 * cancel returns an empty string, and success returns the written file's path.
 */
#include "reports/TfrmWQ_D.h"

#include "data/AppSettings.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Prompt.h"
#include "platform/sheet/SheetExport.h"
#include "platform/sheet/SheetLauncher.h"
#include "reports/MovementSummary.h"
#include "widgets/SlotGuard.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmWQ_D::TfrmWQ_D(RowSet rows, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      rows_(std::move(rows)) {
    setObjectName(QStringLiteral("TfrmWQ_D"));
    setWindowTitle(QStringLiteral("查看物品流动报表"));
    auto* group = new QGroupBox(QStringLiteral("查询条件"), this);
    dates_ = new QCheckBox(QStringLiteral("操作日期"), group);
    dates_->setObjectName(QStringLiteral("CheckBox1"));
    const QDate today = Clock::now().date();
    // The default range runs from one month ago to today, but it is applied only when the 操作日期 box
    // is checked.
    from_ = new QDateEdit(today.addMonths(-1), group);
    from_->setObjectName(QStringLiteral("DateTimePicker1"));
    to_ = new QDateEdit(today, group);
    to_->setObjectName(QStringLiteral("DateTimePicker2"));
    for (QDateEdit* d : {from_, to_}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto* row = new QHBoxLayout(group);
    row->addWidget(dates_);
    row->addWidget(from_);
    row->addWidget(new QLabel(QStringLiteral("至："), group));
    row->addWidget(to_);

    excel_ = new QPushButton(QStringLiteral("Excel"), this);
    excel_->setObjectName(QStringLiteral("BitBtn1"));
    auto* exit = new QPushButton(QStringLiteral("退出"), this);
    exit->setObjectName(QStringLiteral("BitBtn2"));
    connect(excel_, &QPushButton::clicked, this, SlotGuard::slot(this, [this] { BitBtn1Click(); }));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(excel_);
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}

QString TfrmWQ_D::BitBtn1Click(const QString& path) {
    QString from, to;
    // Unchecked leaves from and to empty, and that empty pair is what layout and load receive.
    if (dates_->isChecked()) {
        from = from_->date().toString(QStringLiteral("yyyy-MM-dd"));
        to = to_->date().toString(QStringLiteral("yyyy-MM-dd"));
    }
    SheetLayout layout = MovementSummary::layout(from, to);
    layout.unitName = RunDefaults::current().UnitName;
    layout.webAddress = AppSettings::webAddress();

    // The ten sums first, then the rows; both steps can be cancelled.
    const int rows = rows_.count();
    // The progress range is the sum phase plus one step per row, so with 500 rows it runs from 0
    // to KindCount + 500.
    QProgressDialog progress(QStringLiteral("正在生成物品流动报表……"), QStringLiteral("取消"), 0,
                             MovementSummary::KindCount + rows, this);
    progress.setObjectName(QStringLiteral("progress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once: it also keeps this dialog's buttons from a second
    // press while the work runs.
    progress.setMinimumDuration(0);
    progress.show();
    progress.setValue(0);
    MovementSummary summary;
    // The callback reports sums done and returns false once cancelled, which makes load return
    // false.
    const bool loaded = summary.load(DM().db(), from, to, [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    if (!loaded)
        return QString();

    QString error;
    QString target = path;
    if (target.isEmpty())
        target = SheetLauncher::temporaryPath(layout.caption(), &error);
    SheetExport out(layout);
    // When target is empty, begin is never called, so error holds the temporary-path failure.
    if (target.isEmpty() || !out.begin(target)) {
        // The message comes from the temporary-path error, then the exporter's own error, then the
        // generic text.
        prompt::error(this, !error.isEmpty()             ? error
                            : !out.errorText().isEmpty() ? out.errorText()
                                                         : SheetLauncher::cannotCreateText());
        return QString();
    }
    for (int r = 0; r < rows; ++r) {
        // Progress and cancel are checked every 200 rows, at rows 0, 200, 400 and so on, which
        // keeps the update cost low on large row sets.
        if (r % 200 == 0) {
            progress.setValue(MovementSummary::KindCount + r);
            if (progress.wasCanceled()) {
                // A cancel drops the partly written output, so no incomplete file is left for the
                // caller.
                out.discard();
                return QString();
            }
        }
        // addRow fails when the sheet's row capacity is reached; the output is discarded and the
        // warning gives that capacity.
        if (!out.addRow(summary.sheetRow(rows_, r))) {
            out.discard();
            prompt::warning(this, QStringLiteral("要导出的记录超过工作表的上限 %1 "
                                                 "行，请缩小查询范围后再导出。")
                                      .arg(SheetExport::capacity(layout)));
            return QString();
        }
    }
    // Fills the bar completely before finish, which may still fail on writing.
    progress.setValue(MovementSummary::KindCount + rows);
    if (!out.finish()) {
        prompt::error(this, out.errorText().isEmpty() ? SheetLauncher::cannotCreateText()
                                                      : out.errorText());
        return QString();
    }
    // Only a temporary file is opened; a caller-given path is returned without opening it.
    if (path.isEmpty() && !Desktop::open(QUrl::fromLocalFile(target)))
        prompt::info(this, QStringLiteral("表格已保存到：\n%1\n没有找到可以打开它的表格软件，"
                                          "请自行打开。")
                               .arg(QDir::toNativeSeparators(target)));
    return target;
}
