/*
 * Builds the stock list window: filter controls and six quantity-state radio buttons above a grid,
 * queried through ListWindow with the checked state added to the filter condition. condition()
 * stores each condition it builds in last_, and reload() replays it. A list refreshed after a
 * change from a dialog therefore keeps the rows of the last 查询, even if the controls were edited
 * since. The grid's context menu pops up only after afterRef has marked the list as queried. Each
 * command reads the current row through current() and opens a dialog or acts on the database with
 * that row's AID, SID or ID. Commands that change data then query or reload the list.
 */
#include "reports/TfrmWare_Q.h"

#include "catalogue/ArticleFileWindows.h"
#include "catalogue/TfrmAPY.h"
#include "catalogue/TfrmA_FJ.h"
#include "catalogue/TfrmA_M.h"
#include "catalogue/TfrmA_YJ.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "reports/TfrmLDJL.h"
#include "reports/TfrmWList.h"
#include "reports/TfrmWQ_D.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"
#include "widgets/TfrmMCount.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>

using StockList::QuantityState;

namespace {
// Column names as the list's rows carry them. ID is the stock record's key, used by the quantity
// editor and the delete commands.
const QString idColumn = QStringLiteral("ID");
const QString codeColumn = QStringLiteral("物品编码");
const QString nameColumn = QStringLiteral("物品名称");

// Describes the spreadsheet export: ten columns in display order with their widths, and a total
// row that sums only 库存数量 and 库存金额.
SheetLayout exportLayout() {
    SheetLayout layout;
    layout.title = QStringLiteral("库存物品一览表");
    layout.totalRow = true;
    const struct {
        const char* header;
        double width;
        bool sum;
    } columns[] = {{"仓库名称", 10, false}, {"物品编码", 12, false}, {"物品分类", 10, false},
                   {"物品名称", 30, false}, {"规格型号", 10, false}, {"单位", 8, false},
                   {"单价", 8, false},      {"库存数量", 8, true},   {"库存金额", 8, true},
                   {"备注", 8, false}};
    for (const auto& c : columns) {
        SheetColumn col;
        col.header = QString::fromUtf8(c.header);
        col.width = c.width;
        col.sum = c.sum;
        layout.columns << col;
    }
    return layout;
}
} // namespace

TfrmWare_Q::TfrmWare_Q(const QString& option, QWidget* parent)
    : ListWindow(QStringLiteral("库存物品一览表"), StockList::spec(), parent), option_(option),
      states_(new QButtonGroup(this)), menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("TfrmWare_Q"));
    filterBox()->setTitle(QStringLiteral("库存物品一览表"));
    buildFilters();

    // The six states of the quantity beside the filters; a click queries.
    auto* radios = new QGridLayout;
    // Button ids are the enum values from Positive onward, so i = 0 is Positive and each id equals
    // int(state); state() and stateButton() rely on this to map ids back. Buttons fill the grid
    // four to a row: i = 5 goes to row 1, column 1.
    for (int i = 0; i < 6; ++i) {
        const auto state = QuantityState(i + int(QuantityState::Positive));
        auto* b = new QRadioButton(StockList::stateCaption(state), this);
        b->setObjectName(QStringLiteral("RadioButton%1").arg(i + 1));
        states_->addButton(b, int(state));
        stateButtons_ << b;
        radios->addWidget(b, i / 4, i % 4);
    }
    buttonRow()->insertLayout(0, radios);
    buttonRow()->insertSpacing(1, 12);
    // idClicked is emitted on a user click, not on setChecked, so the preset chosen in showEvent
    // has to query by itself.
    connect(states_, &QButtonGroup::idClicked, this, [this] { BitBtn1Click(); });

    grid()->setTitleSort(true);
    grid()->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));
    // ID, AID and SID stay in the model for the commands but are not shown.
    grid()->setHiddenColumns({idColumn, QStringLiteral("AID"), QStringLiteral("SID")});
    const QPair<const char*, int> widths[] = {
        {"仓库名称", 100}, {"物品分类", 100}, {"物品名称", 200}, {"规格型号", 100},
        {"单价", 60},      {"库存数量", 60},  {"库存金额", 80},  {"备注", 90}};
    for (const auto& [column, width] : widths)
        grid()->setColumnWidthByName(QString::fromUtf8(column), width);

    // The export columns are the layout's own headers, so the sheet holds exactly the columns the
    // layout describes.
    QStringList exportColumns;
    const SheetLayout layout = exportLayout();
    for (const SheetColumn& c : layout.columns)
        exportColumns << c.header;
    setExport(layout, exportColumns);

    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    buildMenu();
    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The menu belongs to the list once it has been queried.
        if (queried_)
            menu_->popup(grid()->viewport()->mapToGlobal(at));
    });
    // Before any query, the status shows a count of zero with empty totals.
    showStatus(StockList::statusTexts(0, RowSet()));
}

// Each filter is registered under a checkbox name and then given its control at a row and column
// of the filter box. The names must match so that each control feeds its own filter. The item name
// filter matches either AName or UArticle's pinyin column.
void TfrmWare_Q::buildFilters() {
    const QString a = QStringLiteral("UArticle.");
    filters().add(ListFilter::equal(QStringLiteral("CheckBox1"), QStringLiteral("仓库名称"),
                                    QStringLiteral("SName")));
    filters().add(ListFilter::contains(QStringLiteral("CheckBox2"), QStringLiteral("物品编码"),
                                       {QStringLiteral("theNum")}));
    filters().add(ListFilter::equal(QStringLiteral("CheckBox3"), QStringLiteral("物品分类"),
                                    QStringLiteral("AType")));
    filters().add(ListFilter::contains(QStringLiteral("CheckBox4"), QStringLiteral("物品名称"),
                                       {QStringLiteral("AName"), a + QStringLiteral("thePY")}));
    filters().add(ListFilter::contains(QStringLiteral("CheckBox5"), QStringLiteral("规格型号"),
                                       {QStringLiteral("AStandard")}));
    filters().add(ListFilter::contains(QStringLiteral("CheckBox6"), QStringLiteral("备        注"),
                                       {a + QStringLiteral("Remark")}));
    storageBox_ = filterBox()->addChoice(QStringLiteral("CheckBox1"), 0, 0, nullptr);
    QList<QLineEdit*> texts;
    texts << filterBox()->addText(QStringLiteral("CheckBox2"), 0, 1);
    typeBox_ = filterBox()->addChoice(QStringLiteral("CheckBox3"), 0, 2, nullptr);
    texts << filterBox()->addText(QStringLiteral("CheckBox4"), 1, 0);
    texts << filterBox()->addText(QStringLiteral("CheckBox5"), 1, 1);
    texts << filterBox()->addText(QStringLiteral("CheckBox6"), 1, 2);
    // Return in any text box runs 查询, as the button does.
    for (QLineEdit* e : texts)
        connect(e, &QLineEdit::returnPressed, this, [this] { BitBtn1Click(); });
}

void TfrmWare_Q::buildMenu() {
    // One helper serves all thirteen commands. The lambda captures the member pointer and runs it
    // through SlotGuard::slot.
    const auto add = [this](const char* text, const char* name, void (TfrmWare_Q::*command)()) {
        QAction* a = menu_->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this,
                SlotGuard::slot(this, [this, command] { (this->*command)(); }));
        return a;
    };
    const ArticleFileWindows& files = ArticleFileWindows::instance();
    add("查看物品流动记录 &V", "N_LDJL", &TfrmWare_Q::N_LDJLClick);
    add("查看物品流动报表 &B", "N_WQD", &TfrmWare_Q::N_WQDClick);
    menu_->addSeparator();
    add("修改库存数量 &K", "N_K", &TfrmWare_Q::N_KClick);
    add("库存流动记录 &J", "N_J", &TfrmWare_Q::N_JClick);
    menu_->addSeparator();
    add("附件管理 &A", "N_FJ", &TfrmWare_Q::N_FJClick);
    menu_->addSeparator();
    add("预警设置 &Y", "N_YJ", &TfrmWare_Q::N_YJClick);
    menu_->addSeparator();
    add("修改物品信息 &M", "N_M", &TfrmWare_Q::N_MClick);
    add("修改物品拼音码 &P", "N_PY", &TfrmWare_Q::N_PYClick);
    menu_->addSeparator();
    // Picture and file commands are enabled only when the matching ArticleFileWindows entry is
    // set; their handlers test the entry again before calling it.
    add("查看图片 &I", "N_PicV", &TfrmWare_Q::N_PicVClick)->setEnabled(bool(files.viewPicture));
    add("图片列表 &L", "N_PicL", &TfrmWare_Q::N_PicLClick)->setEnabled(bool(files.pictureList));
    menu_->addSeparator();
    add("文件下载 &F", "N_Down", &TfrmWare_Q::N_DownClick)->setEnabled(bool(files.downloadFile));
    menu_->addSeparator();
    add("删除 &D", "N_Del", &TfrmWare_Q::N_DelClick);
    add("全部删除 &Q", "N_DelAll", &TfrmWare_Q::N_DelAllClick);
}

// The lookup lists are loaded on the first show only, with nothing chosen in either box. Later
// shows only pass the event on.
void TfrmWare_Q::showEvent(QShowEvent* event) {
    ListWindow::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    SlotGuard::run(this, [this] {
        storageBox_->setModel(DM().DBComStorage());
        storageBox_->setCurrentIndex(-1);
        typeBox_->setModel(DM().DBComAType());
        typeBox_->setCurrentIndex(-1);
    });
    // An alert opens the window with its rows listed.
    const QuantityState preset = StockList::stateOf(option_);
    // When the option names no state, nothing is checked and no query runs until the user asks.
    if (preset != QuantityState::None) {
        stateButton(preset)->setChecked(true);
        BitBtn1Click();
    }
}

QRadioButton* TfrmWare_Q::stateButton(QuantityState state) const {
    return qobject_cast<QRadioButton*>(states_->button(int(state)));
}

// checkedId is -1 while no button is checked, which maps to None. Otherwise the id is the state
// itself, as the constructor set it up.
QuantityState TfrmWare_Q::state() const {
    const int id = states_->checkedId();
    return id < 0 ? QuantityState::None : QuantityState(id);
}

// During reload, the remembered condition is returned unchanged, so the refreshed list has the
// rows of the last query rather than what the controls now show. Every other call stores the new
// condition in last_, which N_PicLClick also uses.
SqlCondition TfrmWare_Q::condition() {
    if (reloading_)
        return last_;
    SqlCondition c = ListWindow::condition();
    c.add(StockList::stateCondition(state()));
    last_ = c;
    return c;
}

// Marks the list as queried, which enables the context menu, and shows the count and totals of the
// listed rows.
void TfrmWare_Q::afterRef() {
    queried_ = true;
    showStatus(StockList::statusTexts(list().count(), list().totals()));
}

// Going through the query button gives a radio click, Return in a box, or a saved quantity the
// same path as a click on 查询.
void TfrmWare_Q::BitBtn1Click() {
    queryButton()->click();
}

// reloading_ is true only while myRef runs, so any condition() asked for during that refresh
// returns last_. Fresh conditions are built again afterwards.
void TfrmWare_Q::reload() {
    reloading_ = true;
    SlotGuard::run(this, [this] { myRef(); });
    reloading_ = false;
}

// Returns -1 only for an empty list. With rows but no valid current index, the first row is used,
// so commands act on row 0 before the user selects anything.
int TfrmWare_Q::currentRow() const {
    if (model()->dataRowCount() == 0)
        return -1;
    const int row = grid()->currentIndex().row();
    return row >= 0 && row < model()->dataRowCount() ? row : 0;
}

QString TfrmWare_Q::current(const QString& column) const {
    const int row = currentRow();
    return row < 0 ? QString() : model()->text(row, column);
}

QString TfrmWare_Q::caption() const {
    return current(codeColumn) + QLatin1Char(' ') + current(nameColumn);
}

void TfrmWare_Q::N_LDJLClick() {
    if (currentRow() < 0)
        return;
    // The dialog gets the item's AID, the warehouse name and the current count, all as text.
    TfrmLDJL dialog(this);
    dialog.theAID = current(QStringLiteral("AID"));
    dialog.storageName = current(QStringLiteral("仓库名称"));
    dialog.stockCount = current(QStringLiteral("库存数量"));
    dialog.exec();
}

void TfrmWare_Q::N_WQDClick() {
    if (currentRow() < 0)
        return;
    // The summary covers every listed row, not only those scrolled to.
    model()->fetchRest();
    TfrmWQ_D dialog(model()->rowSet(), this);
    dialog.exec();
}

// Needs a row and the modify right. The dialog gets the stock record's keys and its current count
// as text. After a save, the list is queried again from the controls, not replayed from last_.
void TfrmWare_Q::N_KClick() {
    if (currentRow() < 0 || !LoginContext::current().canModify())
        return;
    TfrmMCount d(current(nameColumn) + QStringLiteral(" 修改数量"), this);
    d.target.aid = current(QStringLiteral("AID")).toLongLong();
    d.target.oldCount = current(QStringLiteral("库存数量"));
    d.target.sid = current(QStringLiteral("SID")).toLongLong();
    d.target.table = QStringLiteral("UWare");
    d.target.rowId = current(idColumn).toLongLong();
    d.setText(d.target.oldCount);
    d.onSaved = [this](const QString&) { BitBtn1Click(); };
    d.exec();
}

void TfrmWare_Q::N_JClick() {
    if (currentRow() < 0)
        return;
    // The title joins the warehouse, code and name. The dialog is given both the item's AID and
    // the warehouse's SID.
    TfrmWList dialog(current(QStringLiteral("仓库名称")) + QLatin1Char(' ') + caption() +
                         QStringLiteral(" 库存流动记录"),
                     current(QStringLiteral("AID")).toLongLong(),
                     current(QStringLiteral("SID")).toLongLong(), this);
    dialog.exec();
}

void TfrmWare_Q::N_FJClick() {
    if (currentRow() < 0)
        return;
    TfrmA_FJ dialog(this);
    dialog.setWindowTitle(caption() + QStringLiteral(" 附件管理"));
    dialog.theAID = current(QStringLiteral("AID"));
    dialog.theFrom = QStringLiteral("Ware_Q");
    dialog.exec();
}

void TfrmWare_Q::N_YJClick() {
    if (currentRow() < 0)
        return;
    TfrmA_YJ dialog(this);
    dialog.setWindowTitle(caption() + QStringLiteral(" 预警设置"));
    dialog.theAID = current(QStringLiteral("AID"));
    dialog.exec();
}

void TfrmWare_Q::N_MClick() {
    if (currentRow() < 0 || !LoginContext::current().canModify())
        return;
    TfrmA_M dialog(this);
    dialog.theAID = current(QStringLiteral("AID"));
    // reload runs only if the dialog emits saved while it is open; the connection ends when the
    // dialog is destroyed at the end of this function.
    connect(&dialog, &TfrmA_M::saved, this, &TfrmWare_Q::reload);
    dialog.exec();
}

void TfrmWare_Q::N_PYClick() {
    if (currentRow() < 0 || !LoginContext::current().canModify())
        return;
    TfrmAPY dialog(this);
    dialog.theAID = current(QStringLiteral("AID"));
    connect(&dialog, &TfrmAPY::saved, this, &TfrmWare_Q::reload);
    dialog.exec();
}

// Does nothing without a picture window or a row. The picture file is derived from the row's AID.
void TfrmWare_Q::N_PicVClick() {
    const auto& open = ArticleFileWindows::instance().viewPicture;
    if (open && currentRow() >= 0)
        open(this, caption(), ArticleFileWindows::pictureFile(current(QStringLiteral("AID"))));
}

void TfrmWare_Q::N_PicLClick() {
    const auto& open = ArticleFileWindows::instance().pictureList;
    if (!open || currentRow() < 0)
        return;
    // Pictures are listed for the items of the last query's condition, reduced by
    // StockList::itemCondition, not only for the current row; the row only has to exist.
    const SqlCondition items = StockList::itemCondition(list().spec(), last_);
    open(this, items.text, items.params);
}

void TfrmWare_Q::N_DownClick() {
    const auto& open = ArticleFileWindows::instance().downloadFile;
    if (!open || currentRow() < 0)
        return;
    // myRetAF gives the stored file for the AID. An empty answer means nothing was uploaded, and
    // only a notice is shown.
    const QString stored = DM().myRetAF(current(QStringLiteral("AID")));
    if (stored.isEmpty())
        prompt::info(this, caption() + QStringLiteral(" 没有上传文件！"));
    else
        open(this, caption() + QStringLiteral(" 文件下载"), stored);
}

// Needs a row, the delete right and a confirmation. Only the current stock record is deleted, by
// its ID, and the list is then reloaded with the last condition.
void TfrmWare_Q::N_DelClick() {
    if (currentRow() < 0 || !LoginContext::current().canDelete() ||
        !prompt::question(this, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                          QStringLiteral("删除"), false))
        return;
    StockList::deleteStock(DM().db(), {current(idColumn).toLongLong()});
    reload();
}

void TfrmWare_Q::N_DelAllClick() {
    if (currentRow() < 0 || !LoginContext::current().canDelete() ||
        !prompt::question(this, QStringLiteral("确认要全部删除吗？该删除将不可恢复！"),
                          QStringLiteral("全部删除"), false))
        return;
    // fetchRest runs first so that every listed row, not only those fetched so far, is deleted.
    // Records outside the current filter are untouched.
    model()->fetchRest();
    QList<qint64> ids;
    for (int i = 0; i < model()->dataRowCount(); ++i)
        ids << model()->text(i, idColumn).toLongLong();
    StockList::deleteStock(DM().db(), ids);
    reload();
}
