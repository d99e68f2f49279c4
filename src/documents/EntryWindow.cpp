/*
 * Runs the modal dialog for entering one document of a given EntryKind. It holds the header boxes
 * registered through the add helpers, an EntryGrid that shows an EntryLines through
 * EntryGridModel, and the save and exit buttons. Grid key signals turn into EntryLines edits,
 * Enter or a double-click starts an ItemLookup against the database, and the save button runs
 * DocumentSave; after a save, the header and the grid are reset for the next document. Loading
 * waits for the first show, so the header helpers must run between construction and showing.
 */
#include "documents/EntryWindow.h"

#include "data/AppSettings.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "documents/DocumentSave.h"
#include "documents/EntryGrid.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "widgets/ChoiceList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// One hook for the whole process, shared by every entry window; while it is empty, printing and
// picture viewing stay off.
EntryWindow::Printer& printer() {
    static EntryWindow::Printer p;
    return p;
}

EntryWindow::PictureViewer& pictureViewer() {
    static EntryWindow::PictureViewer v;
    return v;
}

const QString personHint = QStringLiteral("录入姓名拼音首字母，按回车");

} // namespace

void EntryWindow::setPrinter(Printer p) {
    printer() = std::move(p);
}
void EntryWindow::setPictureViewer(PictureViewer v) {
    pictureViewer() = std::move(v);
}

EntryWindow::EntryWindow(const EntryKind& kind, QWidget* parent)
    : QDialog(parent), kind_(kind), lines_(kind), model_(new EntryGridModel(lines_, this)),
      grid_(new EntryGrid(this)), header_(new QHBoxLayout), help_(new QLabel(this)),
      date_(new QDateEdit(this)), remark_(new QLineEdit(this)),
      saveButton_(new QPushButton(QStringLiteral("保存"), this)),
      exitButton_(new QPushButton(QStringLiteral("退出"), this)) {
    setObjectName(kind.document->windowClass);
    setWindowTitle(kind.caption());
    setModal(true);
    setSizeGripEnabled(true);
    // As big as last time, or big enough for a long document.
    const QRect available = screen()->availableGeometry();
    QSize size = AppSettings::windowSize(objectName());
    if (!size.isValid())
        size = openSize(available);
    resize(size.boundedTo(available.size()));

    date_->setObjectName(QStringLiteral("myDate"));
    date_->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    date_->setCalendarPopup(true);
    date_->installEventFilter(this);
    date_->setDate(Clock::now().date());
    remark_->setObjectName(QStringLiteral("Remark"));
    remark_->setMaxLength(100);

    grid_->setObjectName(QStringLiteral("StringGrid1"));
    grid_->setModel(model_);
    grid_->setToolTip(
        QStringLiteral("亲，在 物品编码 处录入物品名称拼音首字母或物品编码，按回车或鼠标双击..."));
    // Widths for columns 0 to 9, with the kind's remark width at column 8. Any further hidden
    // columns get 60, so widths_ covers every one of the columnCount columns.
    widths_ = {30, 100, 200, 80, 60, 60, 60, 80, kind.remarkWidth, 60};
    while (widths_.size() < kind.columnCount)
        widths_ << 60;
    for (int c = 0; c < kind.columnCount; ++c) {
        const bool stock = kind.showStock && c == kind.stockColumn;
        // Columns from visibleColumns on are hidden, except the stock column in kinds that show
        // it.
        grid_->setColumnHidden(c, c >= kind.visibleColumns && !stock);
        grid_->setColumnWidth(c, widths_[c]);
    }
    if (kind.showStock) {
        // The stock on hand stands before the count that may not exceed it.
        QHeaderView* titles = grid_->horizontalHeader();
        // Only the visual order changes; model column numbers, and with them every EntryLines
        // column constant, stay the same.
        titles->moveSection(titles->visualIndex(kind.stockColumn),
                            titles->visualIndex(EntryLines::Count));
    }
    // However small the window, several lines stay in sight.
    grid_->setMinimumHeight(grid_->verticalHeader()->defaultSectionSize() * 8 +
                            grid_->horizontalHeader()->sizeHint().height());
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(this);
        QAction* view = menu.addAction(QStringLiteral("查看图片 &P"));
        view->setObjectName(QStringLiteral("viewPicture"));
        // The action stays disabled while no picture viewer hook is set.
        view->setEnabled(bool(pictureViewer()));
        if (menu.exec(grid_->viewport()->mapToGlobal(at)) == view)
            viewPicture();
    });
    connect(grid_, &EntryGrid::typed, this, &EntryWindow::gridTyped);
    connect(grid_, &EntryGrid::released, this, &EntryWindow::gridReleased);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    lines_.setCurrent(current.row() + 1, current.column());
            });
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& at) {
        // The cursor moves to the clicked cell before the lookup, so the lookup works on that line
        // and column.
        lines_.setCurrent(at.row() + 1, at.column());
        myFindWP();
    });
    fields_.insert(QStringLiteral("grid"), grid_);

    help_->setObjectName(QStringLiteral("help"));
    auto* itemHelp = new QLabel(QStringLiteral("中间物品信息 请在 物品编码 处录入 物品编码 或 "
                                               "物品名称 或 拼音码 按回车或鼠标双击进行选择"),
                                this);
    auto* keysHelp = new QLabel(
        QStringLiteral("快捷键：回车 查找物品、到下一格　F3 选择物品　Delete 清空当前行　"
                       "Ctrl+↑/↓ 上一行/下一行　Ctrl+S 保存　Ctrl+P 打印刚保存的单据　Esc 退出"),
        this);
    keysHelp->setObjectName(QStringLiteral("keysHelp"));
    // Help lines wrap in a narrow window instead of widening it.
    for (QLabel* label : {help_, itemHelp, keysHelp})
        label->setWordWrap(true);
    saveButton_->setObjectName(QStringLiteral("BitBtn1"));
    exitButton_->setObjectName(QStringLiteral("BitBtn2"));
    // Neither button is auto-default, so Enter is left to the event filter and the grid instead of
    // pressing a button.
    saveButton_->setAutoDefault(false);
    exitButton_->setAutoDefault(false);
    connect(saveButton_, &QPushButton::clicked, this, &EntryWindow::BitBtn1Click);
    connect(exitButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton_);
    buttons->addWidget(exitButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header_);
    layout->addWidget(grid_, 1);
    layout->addWidget(help_);
    layout->addWidget(itemHelp);
    layout->addWidget(keysHelp);
    layout->addLayout(buttons);
    buildKeys();
}

EntryWindow::~EntryWindow() {
    // The grid and its model read lines_, which goes before QObject frees
    // the children.
    delete grid_;
    delete model_;
}

QLineEdit* EntryWindow::addPersonBox(const QString& target, bool withDepartment) {
    auto* box = new QLineEdit(this);
    box->setObjectName(target);
    box->setMaxLength(20);
    box->setToolTip(personHint);
    box->setPlaceholderText(personHint);
    box->installEventFilter(this);
    // eventFilter uses this map to tell person boxes from the supplier name box.
    persons_.insert(target, box);
    if (withDepartment) {
        departmentTargets_.insert(target);
        // A name typed over a picked one has no department of its own.
        connect(box, &QLineEdit::textEdited, this, [this] { department_.clear(); });
    }
    return box;
}

QComboBox* EntryWindow::addWarehouseList(const QString& field) {
    auto* list = new QComboBox(this);
    list->setObjectName(field);
    list->installEventFilter(this);
    warehouses_.insert(field, list);
    addField(field, list);
    return list;
}

void EntryWindow::addSupplierBoxes(const QString& mode) {
    supplierMode_ = mode;
    // Five boxes, but only MName is registered as a field, gets the event filter and starts the
    // supplier picker.
    for (const char* field : {"MName", "MPhone", "MProson", "MAddress", "MRemark"}) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(field));
        box->setMaxLength(100);
        suppliers_.insert(QLatin1String(field), box);
    }
    QLineEdit* name = suppliers_.value(QStringLiteral("MName"));
    name->setMaxLength(40);
    name->setToolTip(QStringLiteral("录入商家名称拼音首字母，按回车"));
    name->installEventFilter(this);
    addField(QStringLiteral("MName"), name);
    supplierHint_ = new QLabel(QStringLiteral("录入商家名称或拼音首字母按回车..."), this);
    supplierHint_->setObjectName(QStringLiteral("supplierHint"));
    // A name typed over a picked one is no longer that supplier.
    connect(name, &QLineEdit::textEdited, this, [this] { supplierId_.clear(); });
    // Emptying the name, by hand or through clearHeader, empties all the supplier boxes and
    // forgets the supplier ID.
    connect(name, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!text.isEmpty())
            return;
        for (QLineEdit* box : std::as_const(suppliers_))
            box->clear();
        supplierId_.clear();
    });
}

void EntryWindow::addHeaderGroup(const QString& title, const HeaderRows& rows) {
    header_->addWidget(headerGroup(this, title, rows));
    // Focusable widgets join the tab chain in the order the groups and rows were added. load()
    // turns that chain into the tab order once, on the first show.
    for (const auto& row : rows)
        for (const auto& cell : row)
            if (cell.second && cell.second->focusPolicy() != Qt::NoFocus)
                headerChain_ << cell.second;
}

void EntryWindow::setHelp(const QString& text) {
    help_->setText(text);
}

void EntryWindow::addField(const QString& field, QWidget* box) {
    fields_.insert(field, box);
}

QString EntryWindow::documentDate() const {
    return date_->date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString EntryWindow::warehouseId(const QString& field) const {
    const QComboBox* list = warehouses_.value(field);
    // A missing list, or one with nothing chosen, gives an empty ID.
    return list && list->currentIndex() >= 0 ? list->currentData(Qt::UserRole).toString()
                                             : QString();
}

QString EntryWindow::warehouseName(const QString& field) const {
    const QComboBox* list = warehouses_.value(field);
    return list && list->currentIndex() >= 0 ? list->currentText() : QString();
}

void EntryWindow::setWarehouse(const QString& field, const QString& id) {
    if (QComboBox* list = warehouses_.value(field))
        list->setCurrentIndex(id.isEmpty() ? -1 : list->findData(id, Qt::UserRole));
}

void EntryWindow::applyDefaults() {
    const RunDefaults& d = RunDefaults::current();
    const QHash<QString, QString> settings = {{QStringLiteral("theCK"), d.theCK},
                                              {QStringLiteral("theJBR"), d.theJBR},
                                              {QStringLiteral("theCGR"), d.theCGR},
                                              {QStringLiteral("thePZR"), d.thePZR}};
    // Example: the pair ("warehouse", "theCK") chooses the warehouse whose ID is the theCK
    // setting. A setting name missing from the table gives an empty value, which clears the box or
    // the choice.
    for (const auto& def : kind_.defaults) {
        const QString value = settings.value(def.second);
        if (warehouses_.contains(def.first))
            setWarehouse(def.first, value);
        else if (auto* box = qobject_cast<QLineEdit*>(fields_.value(def.first)))
            box->setText(value);
    }
}

// Warehouses and the document date are not touched, so the next document starts with the same
// ones.
void EntryWindow::clearHeader() {
    for (QLineEdit* box : std::as_const(persons_))
        box->clear();
    department_.clear();
    remark_->clear();
    if (QLineEdit* name = suppliers_.value(QStringLiteral("MName")))
        name->clear(); // empties its companions and the reference
}

LookupContext EntryWindow::lookupContext() const {
    LookupContext ctx;
    ctx.warehouseId = warehouseId(QStringLiteral("warehouse"));
    ctx.warehouseName = warehouseName(QStringLiteral("warehouse"));
    ctx.destinationId = warehouseId(QStringLiteral("destination"));
    ctx.allowNegative = RunDefaults::current().theFKC;
    ctx.borrowDays = RunDefaults::current().theGH;
    if (const auto* returner = qobject_cast<QLineEdit*>(fields_.value(QStringLiteral("returner"))))
        ctx.returner = returner->text();
    return ctx;
}

void EntryWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // load runs only once, on the first show, when every header box is in place. A database
    // failure there is reported and leaves the window open.
    if (loaded_)
        return;
    loaded_ = true;
    try {
        load();
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

void EntryWindow::load() {
    // Tab follows the screen: the header boxes, then the grid (Ctrl+Tab
    // leaves it), "保存" and "退出".
    const QList<QWidget*> chain = headerChain_ + QList<QWidget*>{grid_, saveButton_, exitButton_};
    for (int i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // Every warehouse list shares one storage model and starts with nothing chosen, so
    // applyDefaults decides the first choice.
    QStandardItemModel* storages = DM().DBComStorage();
    for (QComboBox* list : std::as_const(warehouses_)) {
        list->setModel(storages);
        list->setCurrentIndex(-1);
        fitToChoices(list);
    }
    gridSetUp();
    nextToFill(nullptr)->setFocus();
}

void EntryWindow::gridSetUp() {
    lines_.reset();
    // Defaults are applied after the reset. Widths are put back because fitColumns only ever
    // widens.
    applyDefaults();
    for (int c = 0; c < kind_.columnCount; ++c)
        grid_->setColumnWidth(c, widths_[c]);
    showLines();
    // Snapshot of the header as the new, empty document has it.
    cleanHeader_ = headerState();
}

void EntryWindow::showLines() {
    model_->refresh();
    grid_->setCurrentIndex(model_->index(lines_.row() - 1, lines_.column()));
    fitColumns();
}

void EntryWindow::fitColumns() {
    // Codes, names and specifications show whole up to a limit; a longer
    // text is read in the cell's tooltip.
    for (int c : {EntryLines::Code, EntryLines::Name, EntryLines::Spec, EntryLines::Unit}) {
        // Example: a name needing 250 pixels in a 200-wide column widens it to 250; one needing
        // 500 stops at 360. A column is never narrowed here.
        const int wanted = qMin(grid_->contentWidth(c), 360);
        if (wanted > grid_->columnWidth(c))
            grid_->setColumnWidth(c, wanted);
    }
}

void EntryWindow::gridTyped(QChar ch) {
    // Read before any lookup, because a lookup can move the cursor, and navigation must start from
    // the column where Enter was pressed.
    const int column = lines_.column();
    const bool enter = ch == QLatin1Char('\r');
    // Kinds with lookupBeforeFilter look up on every Enter, even in a column that swallows it; the
    // others look up only when the column lets Enter through.
    if (enter && kind_.lookupBeforeFilter)
        myFindWP();
    if (lines_.accepts(ch)) {
        if (enter) {
            if (!kind_.lookupBeforeFilter)
                myFindWP();
            // In the count column, the cursor moves on only when countFitsStock agrees; in any
            // other column it moves on without that check.
            if (column != EntryLines::Count || countFitsStock())
                lines_.navigate(column);
        } else {
            lines_.type(ch);
        }
    }
    showLines();
}

void EntryWindow::gridReleased() {
    lines_.release();
    // Only the model is refreshed, not showLines, so the current cell and the column widths stay
    // as they are.
    model_->refresh();
}

void EntryWindow::myFindWP() {
    lookUp(ItemLookup::Mode::Enter);
}

void EntryWindow::lookUp(ItemLookup::Mode mode) {
    try {
        const LookupContext ctx = lookupContext();
        ItemLookup lookup(DM().db(), lines_);
        const LookupOutcome out = lookup.run(ctx, mode);
        // The lines are shown before any prompt, so the message sits over the updated grid.
        showLines();
        switch (out.action) {
        case LookupOutcome::Refused:
            prompt::warning(this, out.message);
            // A refusal points at the header field it needs; -1 leaves the grid cursor where it
            // is.
            focusField(out.field, -1);
            break;
        case LookupOutcome::NotFound:
            prompt::warning(this, out.message);
            break;
        case LookupOutcome::Pick:
            showPicker(out, ctx);
            break;
        case LookupOutcome::QuickCreate:
            quickCreate(out.search);
            break;
        case LookupOutcome::Nothing:
        case LookupOutcome::Filled:
        case LookupOutcome::AddedOne:
            break;
        }
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
    showLines();
}

bool EntryWindow::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses carry a key; for any other event the key is 0, so enter is false.
    const int key =
        event->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(event)->key() : 0;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Tab leaves the date for the next box instead of walking its parts.
    if (watched == date_ && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        focusNextPrevChild(key == Qt::Key_Tab);
        return true;
    }
    // Enter on a chosen warehouse goes on to what is still to fill.
    if (auto* list = qobject_cast<QComboBox*>(watched); list && enter) {
        // With no warehouse chosen, Enter goes on to the combo box as usual.
        if (list->currentIndex() < 0)
            return false;
        nextToFill(list)->setFocus();
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (box && (enter || event->type() == QEvent::MouseButtonDblClick)) {
        // A box that is not among the persons opens the supplier picker. Returning true keeps this
        // Enter or double-click from the box itself.
        if (persons_.key(box).isEmpty())
            openSupplierPicker();
        else
            openPersonPicker(box);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void EntryWindow::focusField(const QString& field, int row) {
    QWidget* box = fields_.value(field);
    // Person boxes are searched when the field is not among fields_.
    if (!box)
        box = persons_.value(field);
    if (!box)
        return;
    box->setFocus();
    // For the grid, a line above 0 moves the cursor to that line's code cell.
    if (box == grid_ && row > 0) {
        lines_.setCurrent(row, EntryLines::Code);
        showLines();
    }
}

void EntryWindow::BitBtn1Click() {
    save();
}

bool EntryWindow::save() {
    try {
        // theFKC is the same setting that lookups receive as allowNegative.
        const SaveResult r =
            DocumentSave::run(DM().db(), lines_, plan(), RunDefaults::current().theFKC);
        switch (r.status) {
        case SaveResult::Refused:
            prompt::warning(this, r.refusal.message);
            focusField(r.refusal.field, r.row);
            return false;
        case SaveResult::Failed:
            prompt::error(this, r.error);
            return false;
        case SaveResult::Saved:
            saved(r.number);
            return true;
        }
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
    // Reached only after a database error.
    return false;
}

void EntryWindow::saved(const QString& number) {
    // Stored first so printLast can find the number. The grid and header are reset after printing,
    // and listeners hear of the save last.
    lastSaved_ = number;
    prompt::info(this, kind_.successMessage);
    printLast();
    // The document date keeps what the user chose.
    clearHeader();
    gridSetUp();
    nextToFill(nullptr)->setFocus();
    emit documentSaved(number);
}

void EntryWindow::printLast() {
    if (lastSaved_.isEmpty()) {
        prompt::info(this, QStringLiteral("本窗口还没有保存过单据，没有可打印的单据。"));
        return;
    }
    // With no printer hook set, nothing happens and no message is shown.
    if (!printer())
        return;
    try {
        printer()(this, *kind_.document, lastSaved_);
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

void EntryWindow::viewPicture() {
    const int row = lines_.row();
    if (!pictureViewer() || !lines_.hasItem(row))
        return;
    // The caption is "code name". The path is the Image folder under the application path, plus
    // the item ID and ".jpg"; item 42 gives Image/42.jpg.
    pictureViewer()(this,
                    lines_.cell(row, EntryLines::Code) + QLatin1Char(' ') +
                        lines_.cell(row, EntryLines::Name),
                    LoginContext::current().AppPath + QStringLiteral("Image/") +
                        lines_.itemId(row) + QStringLiteral(".jpg"));
}
