/*
 * Builds one line-list window from a LineListKind row. The constructor sets the statement, the
 * warehouse restriction, the filters, the optional return-status buttons, the grid, the
 * status-strip labels, the export layout and the context menu. At query time condition() appends
 * the chosen status. sums() splits the filters by table and asks LineListSums for the count and
 * totals, and it falls back to the statement when that returns nothing. myRef() clears the labels
 * and marks the list as filled, and afterRef() writes the count and totals into them. The picture
 * viewer and the return starter are callbacks shared by every window.
 */
#include "queries/LineListWindow.h"

#include "data/DocumentKind.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

const QString LineListWindow::notReturned = QStringLiteral("未还");
const QString LineListWindow::returned = QStringLiteral("已还");
const QString LineListWindow::allLines = QStringLiteral("全部");
const QString LineListWindow::overdue = QStringLiteral("超出归还天数");

namespace {
// The menu entries read these at build time, so a starter or viewer set after a window is built
// leaves that window's entries disabled.
LineListWindow::ReturnStarter& returnStarter() {
    static LineListWindow::ReturnStarter s;
    return s;
}
LineListWindow::PictureViewer& pictureViewer() {
    static LineListWindow::PictureViewer v;
    return v;
}

// Text filters match any of their columns; date and choice filters use only the first column, and
// an empty column list yields an empty name.
ListFilter listFilter(const LineListFilter& f) {
    switch (f.input) {
    case LineListFilter::Input::Text:
        return ListFilter::contains(f.key, f.caption, f.columns);
    case LineListFilter::Input::Dates:
        return ListFilter::range(f.key, f.caption, f.columns.value(0));
    default:
        return ListFilter::equal(f.key, f.caption, f.columns.value(0));
    }
}
} // namespace

void LineListWindow::setReturnStarter(ReturnStarter starter) {
    returnStarter() = std::move(starter);
}
void LineListWindow::setPictureViewer(PictureViewer viewer) {
    pictureViewer() = std::move(viewer);
}

LineListWindow::LineListWindow(const LineListKind& kind, const QString& option, QWidget* parent)
    : ListWindow(kind.caption, ListSpec{}, parent), kind_(kind) {
    setObjectName(kind.windowClass);
    ListSpec& spec = list().spec();
    spec.select = kind.select;
    spec.from = kind.from;
    spec.where = kind.where;
    if (kind.storageRestriction) {
        // By the warehouse's key: the header's, or the line's where the
        // warehouse belongs to the line.
        const DocumentKind& d = kind.kind();
        // The text and params are kept in restriction_ so that sums() can apply the same
        // restriction to the documents or to the lines.
        restriction_.text = LoginContext::current().storageCondition(
            (kind.storageOnLines ? d.lines() : d.header) + QStringLiteral(".SID"),
            restriction_.params);
        spec.where += restriction_.text;
        spec.whereParams += restriction_.params;
    }
    spec.orderBy = kind.orderBy;
    spec.totals = kind.totals;
    for (const LineListFigure& g : kind.figures) // each sums the list column of its name
        spec.summedColumns << g.alias;
    // The callback runs with the default threshold, so only long lists are summed in memory.
    spec.countAndTotals = [this](Database& db) { return sums(db); };

    filterBox()->setTitle(kind.groupCaption);
    buildFilters();
    buildStatus();

    grid()->setTitleSort(true);
    grid()->setHiddenColumns(kind.hidden);
    for (const auto& w : kind.widths)
        grid()->setColumnWidthByName(w.first, w.second);

    // The list's own status strip: the count and each total under its caption.
    auto* strip = qobject_cast<QHBoxLayout*>(statusStrip()->layout());
    // The inherited labels are hidden; the loop stops at the first index for which statusLabel
    // returns null.
    for (int i = 0; statusLabel(i); ++i)
        statusLabel(i)->hide();
    for (int i = 0; i < kind.statusCaptions.size(); ++i) {
        auto* label = new QLabel(statusStrip());
        label->setObjectName(QStringLiteral("totalsLabel%1").arg(i));
        label->setMinimumWidth(140);
        // Each label goes before the strip's last item, so the labels keep their caption order.
        strip->insertWidget(strip->count() - 1, label);
        labels_ << label;
    }

    SheetLayout layout;
    layout.title = kind.exportTitle;
    layout.totalRow = true;
    layout.landscape = true;
    QStringList columns;
    for (const LineListExportColumn& c : kind.exportColumns) {
        layout.columns << SheetColumn{c.header, c.width, c.text, c.sum};
        columns << c.source;
    }
    setExport(layout, columns);

    buildMenu();
    // The overdue option only takes effect on kinds that have the overdue button; the query then
    // runs when the window is first shown.
    if (option == overdue && statusButton(overdue)) {
        selectStatus(overdue);
        queryOnShow_ = true;
    }
}

void LineListWindow::buildFilters() {
    const QDateTime now = Clock::now();
    for (int i = 0; i < kind_.filters.size(); ++i) {
        const LineListFilter& f = kind_.filters[i];
        filters().add(listFilter(f));
        // Number and date share the first row; then three to a row.
        const int row = i < 2 ? 0 : 1 + (i - 2) / 3;
        const int slot = i < 2 ? i : (i - 2) % 3;
        switch (f.input) {
        case LineListFilter::Input::Text: {
            QLineEdit* edit = filterBox()->addText(f.key, row, slot);
            connect(edit, &QLineEdit::returnPressed, queryButton(), &QPushButton::click);
            break;
        }
        case LineListFilter::Input::Dates:
            // The date range starts at one month before the clock's date and ends on that date.
            filterBox()->addDates(f.key, row, slot, now.date().addMonths(-1), now.date());
            break;
        default: {
            // Filled when the window is first shown.
            QComboBox* box = filterBox()->addChoice(f.key, row, slot, nullptr);
            lookups_.add(box, f.input);
            break;
        }
        }
    }
    lookups_.connectDepartments(this);
}

void LineListWindow::buildStatus() {
    if (kind_.status == LineListKind::Status::None)
        return;
    QStringList captions{notReturned, returned, allLines};
    if (kind_.status == LineListKind::Status::ReturnAndOverdue)
        captions << overdue;
    // The button ids follow the caption order (0 未还, 1 已还, 2 全部, 3 超出归还天数), and statusCondition()
    // and sums() test these ids.
    statusGroup_ = new QButtonGroup(this);
    auto* column = new QVBoxLayout;
    for (int i = 0; i < captions.size(); ++i) {
        auto* b = new QRadioButton(captions[i], this);
        b->setObjectName(QStringLiteral("statusButton%1").arg(i));
        statusGroup_->addButton(b, i);
        column->addWidget(b);
    }
    buttonRow()->insertLayout(0, column);
    // Each status button runs the query, as 查询 does.
    connect(statusGroup_, &QButtonGroup::idClicked, queryButton(), &QPushButton::click);
}

QAbstractButton* LineListWindow::statusButton(const QString& caption) const {
    if (!statusGroup_)
        return nullptr;
    for (QAbstractButton* b : statusGroup_->buttons())
        if (b->text() == caption)
            return b;
    return nullptr;
}

void LineListWindow::selectStatus(const QString& caption) {
    if (QAbstractButton* b = statusButton(caption))
        b->setChecked(true);
}

void LineListWindow::buildMenu() {
    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("lineMenu"));
    QAction* picture = menu_->addAction(QStringLiteral("查看图片 &P"));
    picture->setObjectName(QStringLiteral("P1"));
    // Without a picture viewer in the program the entry stays disabled.
    picture->setEnabled(bool(pictureViewer()));
    connect(picture, &QAction::triggered, this, SlotGuard::slot(this, [this] { P1Click(); }));
    if (kind_.hasReturn()) {
        menu_->addSeparator();
        QAction* back = menu_->addAction(QStringLiteral("归还 &G"));
        back->setObjectName(QStringLiteral("G1"));
        back->setEnabled(bool(returnStarter()));
        connect(back, &QAction::triggered, this, SlotGuard::slot(this, [this] { G1Click(); }));
    }
    // Offered once the list has been filled.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // listed_ is set only in myRef(), so no menu appears before the first query.
        if (listed_)
            menu_->popup(grid()->viewport()->mapToGlobal(p));
    });
}

void LineListWindow::showEvent(QShowEvent* event) {
    ListWindow::showEvent(event);
    // The choice lookups are filled once, on the first show, rather than in the constructor.
    if (!loaded_) {
        loaded_ = true;
        SlotGuard::run(this, [this] { lookups_.fill(); });
    }
    // This runs the query the constructor queued for the overdue option, after the lookups have
    // been filled.
    if (queryOnShow_) {
        queryOnShow_ = false;
        queryButton()->click();
    }
}

// The condition of the chosen 未还 / 已还 / 全部 / 超出归还天数.
SqlCondition LineListWindow::statusCondition() const {
    SqlCondition c;
    // With no status group the id is -1, and 全部 (id 2) adds no condition, so both list every line.
    const int status = statusGroup_ ? statusGroup_->checkedId() : -1;
    if (status == 0)
        c.add(QStringLiteral("AND (theCount<>GHCount) "));
    else if (status == 1)
        c.add(QStringLiteral("AND (theCount=GHCount) "));
    else if (status == 3)
        c = LineListKind::overdueCondition();
    return c;
}

SqlCondition LineListWindow::condition() {
    SqlCondition c = ListWindow::condition();
    const SqlCondition status = statusCondition();
    c.add(status.text, status.params);
    return c;
}

std::optional<RowSet> LineListWindow::sums(Database& db, int minDocuments) {
    // 超出归还天数 weighs the document's date against the line's days.
    if (statusGroup_ && statusGroup_->checkedId() == 3)
        return std::nullopt;
    // The keys are grouped by Side, and the array is indexed by the enum's values 0 to 2.
    QStringList keys[3];
    for (const LineListFilter& f : kind_.filters)
        keys[int(f.side)] << f.key;
    LineListSums::Conditions c;
    c.documents = filters().condition(keys[int(LineListFilter::Side::Document)]);
    c.lines = filters().condition(keys[int(LineListFilter::Side::Line)]);
    c.items = filters().condition(keys[int(LineListFilter::Side::Item)]);
    (kind_.storageOnLines ? c.lines : c.documents).add(restriction_.text, restriction_.params);
    const SqlCondition status = statusCondition();
    // The status condition is added to the lines' conditions.
    c.lines.add(status.text, status.params);
    return LineListSums::countAndTotals(db, kind_, c, minDocuments);
}

void LineListWindow::myRef() {
    for (QLabel* l : std::as_const(labels_))
        l->clear();
    ListWindow::myRef();
    listed_ = true;
}

void LineListWindow::afterRef() {
    const RowSet& totals = list().totals();
    const QStringList& columns = totals.columns();
    // The count shares the totals' statement; its column comes first.
    const int first = columns.value(0) == QLatin1String("rowsCounted") ? 1 : 0;
    for (int i = 0; i < labels_.size(); ++i) {
        QString value;
        if (i == 0) {
            // Label 0 always shows the list's row count, whatever the totals row holds.
            value = QString::number(list().count());
        } else {
            const int c = first + i - 1;
            // A missing or empty total is shown as 0.
            value = totals.isEmpty() || c >= columns.size() ? QString() : totals.text(0, c);
            if (value.isEmpty())
                value = QStringLiteral("0");
        }
        labels_[i]->setText(kind_.statusCaptions[i] + value);
    }
}

int LineListWindow::currentRow() const {
    const int rows = model()->dataRowCount();
    const int row = grid()->currentIndex().row();
    // An invalid current index falls back to the first row, or to -1 when the list is empty.
    return row >= 0 && row < rows ? row : (rows > 0 ? 0 : -1);
}

void LineListWindow::P1Click() {
    const int row = currentRow();
    if (!listed_ || row < 0 || !pictureViewer())
        return;
    pictureViewer()(this,
                    model()->text(row, QStringLiteral("物品编码")) + QLatin1Char(' ') +
                        model()->text(row, QStringLiteral("物品名称")),
                    model()->text(row, QStringLiteral("AID")));
}

void LineListWindow::G1Click() {
    const int row = currentRow();
    if (!kind_.hasReturn() || !listed_ || row < 0 || !returnStarter())
        return;
    // What is still out comes back, also of a line partly returned before;
    // a line returned in full has nothing left to return.
    if (NumberText::round4(model()->rowSet().number(row, QStringLiteral("未还数量"))) <= 0) {
        prompt::info(this, QStringLiteral("%1 %2 已全部归还，没有可归还的数量！")
                               .arg(model()->text(row, QStringLiteral("编号")),
                                    model()->text(row, QStringLiteral("物品名称"))));
        return;
    }
    ReturnLine line;
    line.returner = model()->text(row, kind_.returnerColumn);
    line.code = model()->text(row, QStringLiteral("物品编码"));
    line.name = model()->text(row, QStringLiteral("物品名称"));
    line.standard = model()->text(row, QStringLiteral("规格型号"));
    line.unit = model()->text(row, QStringLiteral("单位"));
    line.price = model()->text(row, QStringLiteral("单价"));
    line.openCount = model()->text(row, QStringLiteral("未还数量"));
    line.aid = model()->text(row, QStringLiteral("AID"));
    line.sid = model()->text(row, QStringLiteral("SID"));
    line.lineId = model()->text(row, QStringLiteral("ID"));
    line.table = kind_.kind().lines();
    line.tag = kind_.returnTag;
    // When the starter reports success the query runs again, so the list shows the line after the
    // return.
    if (returnStarter()(this, line))
        queryButton()->click();
}
