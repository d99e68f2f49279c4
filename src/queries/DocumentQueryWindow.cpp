/*
 * Builds a document kind's query window from its QueryKind row. The constructor sets the header
 * list's SQL, filters, column widths, a second grid for the clicked document's lines, the optional
 * period totals and the export layout, and then buildMenus wires the two pop-up menus. A header
 * click stores that row's number in selected_, and myMXRef reloads the line grid from the kind's
 * line SQL. The menu commands act on selected_ or on the line grid's current row, then re-read the
 * lines, the header list or the totals. Printing, request conversion and the entry-access check go
 * through three process-wide functions held in function-local statics, which the static setters
 * replace.
 */
#include "queries/DocumentQueryWindow.h"

#include "data/DocumentCorrection.h"
#include "data/DocumentKind.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "queries/DocumentForms.h"
#include "queries/TfrmAddJYTS.h"
#include "queries/TfrmMPrice.h"
#include "queries/TfrmMRemark.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"
#include "widgets/TfrmMCount.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QStandardItemModel>
#include <stdexcept>

namespace {
// Defaults to DocumentForms::print with its arguments reordered. setPrinter replaces it for every
// window in the process, and an empty function makes P1Click print nothing.
DocumentQueryWindow::Printer& printer() {
    static DocumentQueryWindow::Printer p = [](QWidget* parent, const QString& table,
                                               const QString& number) {
        DocumentForms::print(table, number, parent);
    };
    return p;
}
// Empty until setConverter is called. While it is empty, convert still runs its warning check and
// then opens nothing.
DocumentQueryWindow::Converter& converter() {
    static DocumentQueryWindow::Converter c;
    return c;
}
// Empty until setEntryAccess is called. While it is empty, convert returns at once, so no request
// can be converted.
DocumentQueryWindow::EntryAccess& entryAccess() {
    static DocumentQueryWindow::EntryAccess a;
    return a;
}

// A text input searches every listed column and a date input is a range on the first column. Every
// other input (the choice boxes) compares the first column for equality. columns.value(0) yields
// an empty string when the filter lists no columns.
ListFilter listFilter(const QueryFilter& f) {
    switch (f.input) {
    case QueryFilter::Input::Text:
        return ListFilter::contains(f.key(), f.caption, f.columns);
    case QueryFilter::Input::Dates:
        return ListFilter::range(f.key(), f.caption, f.columns.value(0));
    default:
        return ListFilter::equal(f.key(), f.caption, f.columns.value(0));
    }
}

// Used both when a document without lines is deleted and when a single line is deleted.
const QString confirmText = QStringLiteral("确认要删除吗？该删除将不可恢复！");
const QString confirmCaption = QStringLiteral("删除");

} // namespace

// The setters assign through the static references, so windows that are already open use the new
// function on their next call.
void DocumentQueryWindow::setPrinter(Printer p) {
    printer() = std::move(p);
}
void DocumentQueryWindow::setConverter(Converter c) {
    converter() = std::move(c);
}
void DocumentQueryWindow::setEntryAccess(EntryAccess a) {
    entryAccess() = std::move(a);
}

// kind_ is kept as a reference, so the QueryKind row must outlive the window. The header list
// shows only undeleted documents (theDel = 0), newest number first. Where the kind asks for it,
// the list is also narrowed to the login's warehouses on the header's SID column.
DocumentQueryWindow::DocumentQueryWindow(const QueryKind& kind, QWidget* parent)
    : ListWindow(kind.caption, ListSpec{}, parent), kind_(kind) {
    setObjectName(kind.windowClass);
    ListSpec& spec = list().spec();
    spec.select = kind.headerSelect;
    spec.from = kind.headerFrom;
    spec.where = QStringLiteral("Where (theDel = 0) ");
    // storageCondition appends its placeholder values to whereParams, which keeps the WHERE text
    // and its parameters in step.
    if (kind.storageRestriction)
        spec.where += LoginContext::current().storageCondition(
            kind.kind().header + QStringLiteral(".SID"), spec.whereParams);
    spec.orderBy = QStringLiteral("order by theNum DESC");
    buildFilters();

    for (const auto& w : kind.headerWidths)
        grid()->setColumnWidthByName(w.first, w.second);

    // The line grid becomes the splitter's second pane. Stretch factors 3 and 2 give the header
    // list three fifths of any extra height.
    lineModel_ = new RowSetModel(this);
    lineGrid_ = new SortableGrid(this);
    lineGrid_->setObjectName(QStringLiteral("lineGrid"));
    lineGrid_->setRowSetModel(lineModel_);
    lineGrid_->setHiddenColumns(kind.lineHidden);
    for (const auto& w : kind.lineWidths)
        lineGrid_->setColumnWidthByName(w.first, w.second);
    splitter()->addWidget(lineGrid_);
    splitter()->setStretchFactor(0, 3);
    splitter()->setStretchFactor(1, 2);
    statusStrip()->setVisible(kind.periodTotals);
    // The totals SQL ends in "IN " and names theNum as the key, so the list can append the set of
    // document numbers it shows. The amount summed is APrice times theCount from the kind's line
    // table.
    if (kind.periodTotals) {
        // The totals describe the documents listed: their undeleted lines,
        // under the list's own condition (warehouses and every ticked filter).
        list().setTotalsOverKeys(
            QStringLiteral("SELECT sum(%1.theCount) as 数量,sum(%1.APrice*%1.theCount) as 金额"
                           " FROM %1 Where (%1.theDel=0) AND %1.theNum IN ")
                .arg(kind.kind().lines()),
            QStringLiteral("theNum"));
    }

    // The export sheet takes the kind's title, columns and orientation. The column headers are
    // also passed as a separate list, in the same order.
    SheetLayout layout;
    layout.title = kind.exportTitle;
    layout.columns = kind.exportColumns;
    layout.landscape = kind.landscape;
    QStringList columns;
    for (const SheetColumn& c : kind.exportColumns)
        columns << c.header;
    setExport(layout, columns);

    buildMenus();
    // Only a click reloads the lines. Moving the current row with the keyboard leaves selected_
    // and the line grid unchanged.
    connect(grid(), &QAbstractItemView::clicked, this,
            SlotGuard::slot(this, [this](const QModelIndex& i) { DBGrid1CellClick(i.row()); }));
}

void DocumentQueryWindow::buildFilters() {
    // Filters are registered with the list in the kind's order, and that index also places each
    // one in the filter box.
    filters().setAutoTick(kind_.autoTick);
    const QDateTime now = Clock::now();
    for (int i = 0; i < kind_.filters.size(); ++i) {
        const QueryFilter& f = kind_.filters[i];
        filters().add(listFilter(f));
        // Number and date share the first row; then three to a row.
        const int row = i < 2 ? 0 : 1 + (i - 2) / 3;
        // Worked example: for i = 6 the row is 1 + 4/3 = 2 and the slot is 4 % 3 = 1, which is the
        // second place of the third row.
        const int slot = i < 2 ? i : (i - 2) % 3;
        switch (f.input) {
        case QueryFilter::Input::Text:
            filterBox()->addText(f.key(), row, slot);
            break;
        case QueryFilter::Input::Dates:
            // The date range starts one month before the clock's current date and ends on that
            // date.
            filterBox()->addDates(f.key(), row, slot, now.date().addMonths(-1), now.date());
            break;
        default: {
            // Filled when the window is first shown.
            QComboBox* box = filterBox()->addChoice(f.key(), row, slot, nullptr);
            // The box is registered with its input kind so that lookups_.fill() can load the right
            // choices later.
            lookups_.add(box, f.input);
            break;
        }
        }
    }
    lookups_.connectDepartments(this);
}

void DocumentQueryWindow::showEvent(QShowEvent* event) {
    ListWindow::showEvent(event);
    // loaded_ makes the lookups fill once per window, on the first show, so constructing a window
    // runs no lookup queries.
    if (!loaded_) {
        loaded_ = true;
        SlotGuard::run(this, [this] { lookups_.fill(); });
    }
}

void DocumentQueryWindow::buildMenus() {
    headerMenu_ = new QMenu(this);
    headerMenu_->setObjectName(QStringLiteral("headerMenu"));
    // Each action gets an object name so it can be found by name. Its handler runs through
    // SlotGuard::slot, like the grid click handler.
    auto add = [this](QMenu* menu, const QString& text, const char* name, auto work) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, SlotGuard::slot(this, work));
    };
    add(headerMenu_, kind_.printEntry, "P1", [this] { P1Click(); });
    headerMenu_->addSeparator();
    add(headerMenu_, kind_.deleteEntry, "D1", [this] { D1Click(); });
    // Only the request kind ("sq") gets the three conversion entries. Each entry passes the
    // entry-window class of its target kind, looked up by code and dereferenced without a check.
    if (kind_.code == QLatin1String("sq")) {
        headerMenu_->addSeparator();
        add(headerMenu_, QStringLiteral("申请单转采购单 &C"), "C1",
            [this] { convert(DocumentKind::byCode(QStringLiteral("cg"))->windowClass); });
        add(headerMenu_, QStringLiteral("申请单转领用单 &L"), "N3",
            [this] { convert(DocumentKind::byCode(QStringLiteral("ly"))->windowClass); });
        add(headerMenu_, QStringLiteral("申请单转借用单 &J"), "J1",
            [this] { convert(DocumentKind::byCode(QStringLiteral("jy"))->windowClass); });
    }

    lineMenu_ = new QMenu(this);
    lineMenu_->setObjectName(QStringLiteral("lineMenu"));
    // Each editing entry appears only where the kind's flag allows it. The separator before "删除明细"
    // is added only when some entry already precedes it.
    if (kind_.addDays) {
        add(lineMenu_, QStringLiteral("增加借用天数 &A"), "A1", [this] { A1Click(); });
        lineMenu_->addSeparator();
    }
    if (kind_.editPrice)
        add(lineMenu_, QStringLiteral("修改单价 &P"), "P2", [this] { P2Click(); });
    if (kind_.editCount)
        add(lineMenu_, QStringLiteral("修改数量 &M"), "M1", [this] { M1Click(); });
    if (kind_.editRemark)
        add(lineMenu_, QStringLiteral("修改备注 &R"), "R1", [this] { R1Click(); });
    if (!lineMenu_->isEmpty())
        lineMenu_->addSeparator();
    add(lineMenu_, QStringLiteral("删除明细 &D"), "D2", [this] { D2Click(); });

    // Each menu is offered once its grid has been filled.
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    lineGrid_->setContextMenuPolicy(Qt::CustomContextMenu);
    // headerShown_ is set by myRef and linesShown_ by myMXRef. Until each grid has been filled, a
    // right-click on it opens nothing.
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (headerShown_)
            headerMenu_->popup(grid()->viewport()->mapToGlobal(p));
    });
    connect(lineGrid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (linesShown_)
            lineMenu_->popup(lineGrid_->viewport()->mapToGlobal(p));
    });
}

// Re-reads the header list and then enables its pop-up menu.
void DocumentQueryWindow::myRef() {
    ListWindow::myRef();
    headerShown_ = true;
}

// Does nothing for kinds without period totals. Otherwise it re-reads the sums and passes the
// list's status texts to the strip.
void DocumentQueryWindow::refreshTotals() {
    if (!kind_.periodTotals)
        return;
    list().rereadTotals();
    showStatus(list().statusTexts());
}

void DocumentQueryWindow::myMXRef(const QString& number) {
    // An empty number leaves the line grid and linesShown_ as they were. Otherwise the kind's line
    // SQL runs with the number as its only parameter.
    if (number.isEmpty())
        return;
    lineModel_->setRowSet(DM().db().query(kind_.lineSql, {number}));
    linesShown_ = true;
}

void DocumentQueryWindow::DBGrid1CellClick(int row) {
    // Clicks outside the data rows are ignored, and selected_ keeps its previous value.
    if (row < 0 || row >= model()->dataRowCount())
        return;
    selected_ = model()->text(row, QStringLiteral("编号"));
    myMXRef(selected_);
}

int DocumentQueryWindow::currentLine() const {
    const int row = lineGrid_->currentIndex().row();
    // Falls back to row 0 when the line grid has no valid current index, so a command acts on the
    // first line. The callers first check that at least one line exists.
    return row >= 0 && row < lineModel_->dataRowCount() ? row : 0;
}

QString DocumentQueryWindow::lineText(const QString& column) const {
    return lineModel_->text(currentLine(), column);
}

qint64 DocumentQueryWindow::lineId(const QString& column) const {
    // toLongLong yields 0 for empty or non-numeric text.
    return lineText(column).toLongLong();
}

void DocumentQueryWindow::P1Click() {
    const int rows = model()->dataRowCount();
    // With an empty list, only kinds marked printsEmpty print, and they pass an empty number.
    // Otherwise the current row, or row 0 when there is none, sets selected_. Printing can
    // therefore change the number that D1Click and convert act on.
    if (rows == 0 && !kind_.printsEmpty)
        return;
    const int row = grid()->currentIndex().row();
    selected_ = rows == 0 ? QString()
                          : model()->text(row >= 0 && row < rows ? row : 0, QStringLiteral("编号"));
    if (printer())
        printer()(this, kind_.kind().header, selected_);
}

void DocumentQueryWindow::D1Click() {
    // Requires a selected number and the delete right. The line count then chooses between
    // deleting the whole document and deleting only its header.
    if (selected_.isEmpty() || !LoginContext::current().canDelete())
        return;
    const DocumentKind& kind = kind_.kind();
    const int lines = DocumentCorrection::lineCount(kind, selected_);
    if (lines > 0) {
        // A wrong document is undone whole: its lines reversed as each
        // line's own deletion would, and the header, after one question.
        if (!prompt::question(this,
                              QStringLiteral("确认要删除%1 %2 及其全部 %3 条明细吗？"
                                             "库存将随之冲回，该删除将不可恢复！")
                                  .arg(kind.caption, selected_)
                                  .arg(lines),
                              confirmCaption, false))
            return;
        try {
            // A refusal from deleteDocument is shown as a warning and nothing is re-read. Any
            // other exception leaves this function.
            DocumentCorrection::deleteDocument(kind, selected_);
        } catch (const std::invalid_argument& refusal) {
            prompt::warning(this, QString::fromStdString(refusal.what()));
            return;
        }
    } else {
        // numberNotice, when the kind has one, is shown with the number before the confirmation.
        if (!kind_.numberNotice.isEmpty())
            prompt::info(this, kind_.numberNotice + selected_);
        if (!prompt::question(this, confirmText, confirmCaption, false))
            return;
        try {
            DocumentCorrection::deleteHeader(kind, selected_);
        } catch (const std::invalid_argument&) {
            // Lines saved meanwhile: still refused.
            prompt::info(this, kind_.hasLinesMessage);
            myMXRef(selected_);
            return;
        }
    }
    // After either deletion the lines and the header list are re-read. selected_ still holds the
    // deleted number, so the line grid re-reads that number.
    myMXRef(selected_);
    myRef();
}

void DocumentQueryWindow::D2Click() {
    // The line is identified only by the ID of the line grid's current row. The kind's
    // refreshHeaderAfterLineDelete decides whether the whole header list is re-read or only the
    // totals.
    if (lineModel_->dataRowCount() == 0 || !LoginContext::current().canDelete())
        return;
    prompt::info(this,
                 QStringLiteral("当前选中物品名称为 ") + lineText(QStringLiteral("物品名称")));
    if (prompt::question(this, confirmText, confirmCaption, false)) {
        // The rest of the line is read from the database by its key.
        DocumentCorrection::Line line;
        line.id = lineId(QStringLiteral("ID"));
        try {
            DocumentCorrection::deleteLine(kind_.kind(), line);
        } catch (const std::invalid_argument& refusal) {
            prompt::warning(this, QString::fromStdString(refusal.what()));
        }
    }
    myMXRef(selected_);
    if (kind_.refreshHeaderAfterLineDelete)
        myRef();
    else
        refreshTotals();
}

void DocumentQueryWindow::M1Click() {
    if (lineModel_->dataRowCount() == 0 || !LoginContext::current().canModify())
        return;
    const QString name = lineText(QStringLiteral("物品名称"));
    // The dialog receives the item, the old quantity, the warehouse, the line table, the row ID
    // and the document number. onSaved re-reads the lines of the number it is given and the
    // totals.
    TfrmMCount d(name + QStringLiteral(" 修改数量"), this);
    d.target.aid = lineId(QStringLiteral("AID"));
    d.target.oldCount = lineText(QStringLiteral("数量"));
    // A line list without a SID column gives warehouse 0.
    d.target.sid =
        lineModel_->columnOf(QStringLiteral("SID")) >= 0 ? lineId(QStringLiteral("SID")) : 0;
    d.target.table = kind_.kind().lines();
    d.target.rowId = lineId(QStringLiteral("ID"));
    d.target.number = lineText(QStringLiteral("编号"));
    d.setText(d.target.oldCount);
    d.onSaved = [this](const QString& number) {
        myMXRef(number);
        refreshTotals();
    };
    d.exec();
}

void DocumentQueryWindow::P2Click() {
    // The price is re-read, and the totals refreshed, only when the dialog is accepted. The totals
    // are refreshed because the amount sums the price.
    if (!kind_.editPrice || lineModel_->dataRowCount() == 0 || !LoginContext::current().canModify())
        return;
    TfrmMPrice d(kind_.priceCaption, kind_.kind(), lineId(QStringLiteral("ID")), this);
    d.setText(lineText(QStringLiteral("单价")));
    if (d.exec() == QDialog::Accepted) {
        myMXRef(selected_);
        refreshTotals();
    }
}

void DocumentQueryWindow::R1Click() {
    // A remark does not enter the totals, so only the lines are re-read.
    if (!kind_.editRemark || lineModel_->dataRowCount() == 0 ||
        !LoginContext::current().canModify())
        return;
    TfrmMRemark d(kind_.remarkCaption, kind_.kind(), lineId(QStringLiteral("ID")), this);
    d.setText(lineText(QStringLiteral("备注")));
    if (d.exec() == QDialog::Accepted)
        myMXRef(selected_);
}

void DocumentQueryWindow::A1Click() {
    if (!kind_.addDays || lineModel_->dataRowCount() == 0 || !LoginContext::current().canModify())
        return;
    TfrmAddJYTS d(lineId(QStringLiteral("ID")), this);
    // The day field starts from the run defaults' theGH, not from the line's current value.
    d.setText(RunDefaults::current().theGH);
    if (d.exec() == QDialog::Accepted)
        myMXRef(selected_);
}

void DocumentQueryWindow::convert(const QString& windowClass) {
    // Requires a selected number and an entry-access function that grants this window class.
    if (selected_.isEmpty() || !entryAccess() || !entryAccess()(this, windowClass))
        return;
    // The request converted is the header list's current row, which also
    // becomes the selected one, so the warning and the entry window name
    // the same request.
    const int rows = model()->dataRowCount();
    const int row = grid()->currentIndex().row();
    if (rows > 0)
        selected_ = model()->text(row >= 0 && row < rows ? row : 0, QStringLiteral("编号"));
    myMXRef(selected_);
    const QString cg = DocumentKind::byCode(QStringLiteral("cg"))->windowClass;
    const QString ly = DocumentKind::byCode(QStringLiteral("ly"))->windowClass;
    // Any window class other than the cg and ly entry windows is treated as borrowing, including
    // the "jy" class that the menu passes.
    const QString column = windowClass == cg   ? QStringLiteral("已购数量")
                           : windowClass == ly ? QStringLiteral("已领数量")
                                               : QStringLiteral("已借数量");
    const QString done = windowClass == cg   ? QStringLiteral(" 已转采购单！")
                         : windowClass == ly ? QStringLiteral(" 已转领用单！")
                                             : QStringLiteral(" 已转借用单！");
    // The warning appears at most once, when any line already has a positive count in the target
    // kind's column. It does not stop the conversion that follows.
    for (int r = 0; r < lineModel_->dataRowCount(); ++r) {
        if (lineModel_->rowSet().number(r, column) > 0) {
            prompt::warning(this, QStringLiteral("申请单 ") + selected_ + done);
            break;
        }
    }
    if (converter())
        converter()(this, windowClass, selected_);
}
