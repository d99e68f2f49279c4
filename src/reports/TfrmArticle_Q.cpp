/*
 * An item query window: five filter boxes, a button row, a sortable grid over a paged ListModel of
 * an ItemQuery list, a count label and a context menu of item actions. BitBtn1Click runs the query
 * and keeps its condition in LabW, which label printing and the picture list reuse; the edit
 * dialogs and a deletion rerun the query through it. Excel, 条码 and 二维码 are enabled, and the
 * context menu attached, once a query has succeeded. Actions read the current row through
 * hasCurrent and current.
 */
#include "reports/TfrmArticle_Q.h"

#include "catalogue/ArticleDeletion.h"
#include "catalogue/ArticleFileWindows.h"
#include "catalogue/TfrmAPY.h"
#include "catalogue/TfrmA_FJ.h"
#include "catalogue/TfrmA_M.h"
#include "catalogue/TfrmA_YJ.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "platform/report/ReportPreview.h"
#include "queries/DocumentForms.h"
#include "reports/ItemQuery.h"
#include "reports/QrItemLabel.h"
#include "widgets/ChoiceList.h"
#include "widgets/ListExport.h"
#include "widgets/ListModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
// Captions used to read values from the current row and to place the cursor.
const QString codeColumn = QStringLiteral("物品编码");
const QString nameColumn = QStringLiteral("物品名称");
const QString idColumn = QStringLiteral("ID");
} // namespace

TfrmArticle_Q::TfrmArticle_Q(QWidget* parent)
    : QWidget(parent), code_(new QLineEdit), type_(new QComboBox), name_(new QLineEdit),
      standard_(new QLineEdit), remark_(new QLineEdit), grid_(new SortableGrid(this)),
      list_(DM().db(), ItemQuery::spec()), model_(new ListModel(this)), count_(new QLabel(this)),
      menu_(new QMenu(this)) {
    setObjectName(QStringLiteral("TfrmArticle_Q"));
    setWindowTitle(QStringLiteral("物品查询"));

    auto* group = new QGroupBox(QStringLiteral("物品查询"), this);
    auto* boxes = new QGridLayout(group);
    // Each label sits at the given column and its box one column to the right, spanning span
    // columns.
    const auto place = [&](const char* caption, QWidget* box, const char* name, int row, int column,
                           int span = 1) {
        box->setObjectName(QLatin1String(name));
        auto* label = new QLabel(QString::fromUtf8(caption), group);
        label->setBuddy(box);
        boxes->addWidget(label, row, column);
        boxes->addWidget(box, row, column + 1, 1, span);
    };
    place("物品编码：", code_, "Edit1", 0, 0);
    place("物品分类：", type_, "ComboBox1", 0, 2);
    place("物品名称：", name_, "Edit2", 0, 4);
    place("规格型号：", standard_, "Edit3", 1, 0);
    place("备        注：", remark_, "Edit4", 1, 2, 3);
    // The type can be typed in without the typed text being added to the list.
    type_->setEditable(true);
    type_->setInsertPolicy(QComboBox::NoInsert);
    // Enter in any text box runs the query.
    for (QLineEdit* box : {code_, name_, standard_, remark_})
        connect(box, &QLineEdit::returnPressed, this, &TfrmArticle_Q::BitBtn1Click);

    auto* bar = new QHBoxLayout;
    const char* captions[] = {"查询", "Excel", "条码", "二维码", "退出"};
    for (int i = 0; i < 5; ++i) {
        buttons_[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        buttons_[i]->setObjectName(QStringLiteral("BitBtn%1").arg(i + 1));
        buttons_[i]->setAutoDefault(false);
        bar->addWidget(buttons_[i]);
        // Only 查询 and 退出 start enabled.
        buttons_[i]->setEnabled(i == 0 || i == 4);
    }
    bar->addStretch();
    connect(buttons_[0], &QPushButton::clicked, this, &TfrmArticle_Q::BitBtn1Click);
    connect(buttons_[1], &QPushButton::clicked, this, &TfrmArticle_Q::BitBtn2Click);
    connect(buttons_[2], &QPushButton::clicked, this, &TfrmArticle_Q::BitBtn3Click);
    connect(buttons_[3], &QPushButton::clicked, this, &TfrmArticle_Q::BitBtn4Click);
    connect(buttons_[4], &QPushButton::clicked, this, &TfrmArticle_Q::closeWindow);

    grid_->setObjectName(QStringLiteral("DBGrid1"));
    grid_->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));
    grid_->setTitleSort(true);
    grid_->setRowSetModel(model_);
    grid_->setHiddenColumns({idColumn});
    grid_->setColumnWidthByName(nameColumn, 200);
    grid_->setColumnWidthByName(QStringLiteral("规格型号"), 100);
    grid_->setColumnWidthByName(QStringLiteral("单价"), 60);
    grid_->setColumnWidthByName(QStringLiteral("备注"), 200);
    // A double-click opens the modify dialog, as the menu's first entry does.
    connect(grid_, &QAbstractItemView::doubleClicked, this, &TfrmArticle_Q::N_MClick);
    connect(model_, &ListModel::fetchFailed, this,
            [this](const QString& text) { SlotGuard::showFailure(this, text); });
    count_->setObjectName(QStringLiteral("Label1"));
    menu_->setObjectName(QStringLiteral("PopupMenu1"));
    buildMenu();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bar);
    layout->addWidget(grid_, 1);
    layout->addWidget(count_);
}

TfrmArticle_Q::~TfrmArticle_Q() {
    // The model lets go of the query before the query goes.
    model_->setQuery(nullptr);
}

void TfrmArticle_Q::buildMenu() {
    const auto add = [this](const char* text, const char* name, void (TfrmArticle_Q::*slot)()) {
        QAction* a = menu_->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
    };
    add("修改 &M", "N_M", &TfrmArticle_Q::N_MClick);
    add("修改拼音码 &P", "N_PY", &TfrmArticle_Q::N_PYClick);
    menu_->addSeparator();
    add("附件管理 &A", "N_FJ", &TfrmArticle_Q::N_FJClick);
    menu_->addSeparator();
    add("预警设置 &Y", "N_YJ", &TfrmArticle_Q::N_YJClick);
    menu_->addSeparator();
    add("图片管理 &I", "N_Pic", &TfrmArticle_Q::N_PicClick);
    add("查看图片 &V", "N_PicV", &TfrmArticle_Q::N_PicVClick);
    add("图片列表 &L", "N_PicL", &TfrmArticle_Q::N_PicLClick);
    menu_->addSeparator();
    add("文件下载 &F", "N_Down", &TfrmArticle_Q::N_DownClick);
    menu_->addSeparator();
    add("删除 &D", "N_Del", &TfrmArticle_Q::N_DelClick);
    add("全部删除 &Q", "N_DelAll", &TfrmArticle_Q::N_DelAllClick);
}

void TfrmArticle_Q::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The type choices load once, on the first show.
    if (shown_)
        return;
    shown_ = true;
    SlotGuard::run(this, [this] {
        type_->setModel(DM().DBComAType());
        // No type is chosen and the edit text is cleared, so the first query does not narrow by
        // type.
        type_->setCurrentIndex(-1);
        fitToChoices(type_);
        type_->setEditText(QString());
    });
    code_->setFocus();
}

void TfrmArticle_Q::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void TfrmArticle_Q::BitBtn1Click() {
    // The current item's ID is taken before the model is cleared; -1 when there is none.
    const qint64 was = hasCurrent() ? current(idColumn).toLongLong() : -1;
    const ItemQuery::Filters f{code_->text(), type_->currentText(), name_->text(),
                               standard_->text(), remark_->text()};
    // A failed query leaves an empty list, not the previous one.
    model_->setQuery(nullptr);
    count_->clear();
    const bool done = SlotGuard::run(this, [&] {
        LabW = ItemQuery::condition(f);
        list_.run(LabW);
        model_->setQuery(&list_);
    });
    if (!done)
        return;
    // Buttons 1 to 3 (Excel, 条码, 二维码) are enabled only after a successful query.
    for (int i = 1; i < 4; ++i)
        buttons_[i]->setEnabled(true);
    count_->setText(QStringLiteral("物品数量：%1").arg(list_.count()));
    // The policy check lets the menu connection be made once, however many times the query runs.
    if (grid_->contextMenuPolicy() != Qt::CustomContextMenu) {
        grid_->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid_, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& at) { menu_->popup(grid_->viewport()->mapToGlobal(at)); });
    }
    // The item worked on stays current when it is still listed (on the
    // first page).
    int row = model_->dataRowCount() > 0 ? 0 : -1;
    // The remembered item wins when found among the fetched rows; otherwise the first row is
    // current. With was 42 found at row 3 the cursor goes to row 3; with no rows nothing is made
    // current.
    for (int i = 0; was >= 0 && i < model_->dataRowCount(); ++i)
        if (model_->text(i, idColumn).toLongLong() == was)
            row = i;
    if (row >= 0)
        grid_->setCurrentIndex(model_->index(row, grid_->columnOf(codeColumn)));
}

bool TfrmArticle_Q::hasCurrent() const {
    const int row = grid_->currentIndex().row();
    // Only fetched data rows count as current.
    return row >= 0 && row < model_->dataRowCount();
}

QString TfrmArticle_Q::current(const QString& column) const {
    return hasCurrent() ? model_->text(grid_->currentIndex().row(), column) : QString();
}

QString TfrmArticle_Q::caption() const {
    // "code name", used in the dialogs' titles.
    return current(codeColumn) + QLatin1Char(' ') + current(nameColumn);
}

void TfrmArticle_Q::BitBtn2Click() {
    // Nothing is exported before a query has run or when ListExport does not allow it.
    if (!list_.hasRun() || !ListExport::allowed())
        return;
    SheetLayout layout;
    layout.title = QStringLiteral("物品信息");
    const struct {
        const char* header;
        double width;
    } columns[] = {{"物品编码", 12}, {"物品分类", 12}, {"物品名称", 30}, {"规格型号", 12},
                   {"单位", 8},      {"单价", 8},      {"备注", 20}};
    QStringList names;
    for (const auto& c : columns) {
        SheetColumn col;
        col.header = QString::fromUtf8(c.header);
        col.width = c.width;
        layout.columns << col;
        names << col.header;
    }
    SlotGuard::run(this, [&] {
        // A list sorted on screen is written as shown; otherwise in the
        // statement's order, read afresh page by page.
        const auto rows = model_->sortColumn() >= 0 ? ListQuery::exportRows(model_->rowSet(), names)
                                                    : list_.exportRows(names);
        ListExport::run(this, layout, rows);
    });
}

void TfrmArticle_Q::BitBtn3Click() {
    // Labels are printed for every item the last query's condition selects.
    SlotGuard::run(this, [this] { DocumentForms::PrintWPTM(LabW, this); });
}

void TfrmArticle_Q::BitBtn4Click() {
    // The 二维码 label is made for the current row only; a field too long is warned about and nothing
    // is drawn.
    if (!hasCurrent())
        return;
    const QrItemLabel label{current(codeColumn),
                            current(QStringLiteral("物品分类")),
                            current(nameColumn),
                            current(QStringLiteral("规格型号")),
                            current(QStringLiteral("单位")),
                            current(QStringLiteral("单价"))};
    const QString tooLong = label.tooLongText();
    if (!tooLong.isEmpty()) {
        prompt::warning(this, tooLong);
        return;
    }
    // The picture is written under AppPath before the preview, which reads its design from there.
    const QString dataDir = LoginContext::current().AppPath;
    QString error;
    if (!label.writePicture(dataDir, &error)) {
        prompt::error(this, error);
        return;
    }
    ReportPreview::show(label.design(dataDir), this);
}

void TfrmArticle_Q::N_MClick() {
    // Editing needs a current row and the user's modify right; a save reruns the query, keeping
    // the item current when still listed.
    if (!hasCurrent() || !LoginContext::current().canModify())
        return;
    TfrmA_M dialog(this);
    dialog.theAID = current(idColumn);
    dialog.theFrom = QStringLiteral("2");
    connect(&dialog, &TfrmA_M::saved, this, &TfrmArticle_Q::BitBtn1Click);
    dialog.exec();
}

void TfrmArticle_Q::N_PYClick() {
    if (!hasCurrent() || !LoginContext::current().canModify())
        return;
    TfrmAPY dialog(this);
    dialog.theAID = current(idColumn);
    dialog.theFrom = QStringLiteral("2");
    connect(&dialog, &TfrmAPY::saved, this, &TfrmArticle_Q::BitBtn1Click);
    dialog.exec();
}

void TfrmArticle_Q::N_FJClick() {
    if (!hasCurrent())
        return;
    TfrmA_FJ dialog(this);
    dialog.setWindowTitle(caption() + QStringLiteral(" 附件管理"));
    dialog.theAID = current(idColumn);
    dialog.theFrom = QStringLiteral("Article_Q");
    // Closing the attachments dialog reruns the query.
    connect(&dialog, &TfrmA_FJ::closed, this, &TfrmArticle_Q::BitBtn1Click);
    dialog.exec();
}

void TfrmArticle_Q::N_YJClick() {
    if (!hasCurrent())
        return;
    TfrmA_YJ dialog(this);
    dialog.setWindowTitle(caption() + QStringLiteral(" 预警设置"));
    dialog.theAID = current(idColumn);
    dialog.exec();
}

void TfrmArticle_Q::N_PicClick() {
    // Each file window is optional; nothing opens when it is not set.
    const auto& open = ArticleFileWindows::instance().editPicture;
    if (open && hasCurrent())
        open(this, caption(), ArticleFileWindows::pictureFile(current(idColumn)));
}

void TfrmArticle_Q::N_PicVClick() {
    const auto& open = ArticleFileWindows::instance().viewPicture;
    if (open && hasCurrent())
        open(this, caption(), ArticleFileWindows::pictureFile(current(idColumn)));
}

void TfrmArticle_Q::N_PicLClick() {
    const auto& open = ArticleFileWindows::instance().pictureList;
    // The picture list gets the whole query's condition and parameters, not the current row.
    if (open && hasCurrent())
        open(this, LabW.text, LabW.params);
}

void TfrmArticle_Q::N_DownClick() {
    const auto& open = ArticleFileWindows::instance().downloadFile;
    if (!open || !hasCurrent())
        return;
    QString stored;
    if (!SlotGuard::run(this, [&] { stored = DM().myRetAF(current(idColumn)); }))
        return;
    // An empty stored name means no file was uploaded for the item.
    if (stored.isEmpty())
        prompt::info(this, caption() + QStringLiteral(" 没有上传文件！"));
    else
        open(this, caption() + QStringLiteral(" 文件下载"), stored);
}

void TfrmArticle_Q::N_DelClick() {
    // The confirmation defaults to No.
    if (!hasCurrent() || !LoginContext::current().canDelete() ||
        !prompt::question(this, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                          QStringLiteral("删除"), false))
        return;
    removeItems({current(idColumn).toLongLong()});
}

void TfrmArticle_Q::N_DelAllClick() {
    if (!hasCurrent() || !LoginContext::current().canDelete() ||
        !prompt::question(this, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                          QStringLiteral("删除"), false))
        return;
    QList<qint64> ids;
    if (!SlotGuard::run(this, [&] {
            // Every listed item, not only the pages on screen.
            model_->fetchRest();
            for (int i = 0; i < model_->dataRowCount(); ++i)
                ids << model_->text(i, idColumn).toLongLong();
        }))
        return;
    removeItems(ids);
}

void TfrmArticle_Q::removeItems(const QList<qint64>& ids) {
    QString refused;
    if (!SlotGuard::run(this, [&] { refused = ArticleDeletion::remove(DM().db(), ids); }))
        return;
    // A refusal is shown and the list stays as it was; otherwise the query reruns to drop the
    // deleted items.
    if (!refused.isEmpty()) {
        prompt::info(this, refused);
        return;
    }
    BitBtn1Click();
}
