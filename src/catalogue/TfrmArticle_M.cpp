#include "catalogue/TfrmArticle_M.h"

#include "catalogue/ArticleFileWindows.h"
#include "catalogue/ArticleMaster.h"
#include "catalogue/TfrmA_FJ.h"
#include "catalogue/TfrmA_YJ.h"
#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/EditCycle.h"
#include "widgets/RowSetModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QMenu>

TfrmArticle_M::TfrmArticle_M(QWidget* parent)
    : MasterEditor(ArticleMaster::descriptor(), QStringLiteral("物品管理"), parent) {
    setObjectName(QStringLiteral("TfrmArticle_M"));
    grid()->setToolTip(QStringLiteral("亲，鼠标右键 有惊喜哟！"));

    menu_ = new QMenu(this);
    menu_->setObjectName(QStringLiteral("listMenu"));
    auto add = [this](const char* text, const char* name, void (TfrmArticle_M::*slot)()) {
        QAction* a = menu_->addAction(QString::fromUtf8(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    accessories_ = add("附件管理 &A", "accessoryAction", &TfrmArticle_M::N_FJClick);
    menu_->addSeparator();
    thresholds_ = add("预警设置 &Y", "thresholdAction", &TfrmArticle_M::N_YJClick);
    menu_->addSeparator();
    pictureEdit_ = add("图片管理 &P", "pictureEditAction", &TfrmArticle_M::N_PicClick);
    pictureView_ = add("查看图片 &K", "pictureViewAction", &TfrmArticle_M::N_PicViewClick);
    pictureList_ = add("图片列表 &L", "pictureListAction", &TfrmArticle_M::N_PicListClick);
    menu_->addSeparator();
    upload_ = add("文件上传 &F", "fileUploadAction", &TfrmArticle_M::N_UpClick);
    download_ = add("文件下载 &D", "fileDownloadAction", &TfrmArticle_M::N_DownClick);

    grid()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        updateMenu();
        menu_->popup(grid()->viewport()->mapToGlobal(pos));
    });
    connect(cycle(), &EditCycle::stateChanged, this, &TfrmArticle_M::updateMenu);
    connect(cycle(), &EditCycle::currentRowChanged, this, &TfrmArticle_M::updateMenu);
    updateMenu();
}

void TfrmArticle_M::updateMenu() {
    // The picture and file windows come with their own openers; until then
    // their entries stay greyed.  Without an item nothing is offered.
    QString id, code, name;
    const bool item = currentItem(id, code, name);
    const ArticleFileWindows& w = ArticleFileWindows::instance();
    accessories_->setEnabled(item);
    thresholds_->setEnabled(item);
    pictureEdit_->setEnabled(item && w.editPicture);
    pictureView_->setEnabled(item && w.viewPicture);
    pictureList_->setEnabled(item && w.pictureList);
    upload_->setEnabled(item && w.uploadFile);
    download_->setEnabled(item && w.downloadFile);
}

bool TfrmArticle_M::currentItem(QString& id, QString& code, QString& name) const {
    if (!cycle()->browsing() || cycle()->rowCount() == 0 || cycle()->currentRow() < 0)
        return false;
    id = cycle()->rowValue(QStringLiteral("ID"));
    code = cycle()->rowValue(QStringLiteral("物品编码"));
    name = cycle()->rowValue(QStringLiteral("物品名称"));
    return !id.isEmpty();
}

void TfrmArticle_M::myRefAt(qint64 id) {
    // Only this item's row changed (its accessory count).
    try {
        cycle()->myRefRow(id);
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
    }
}

void TfrmArticle_M::N_FJClick() {
    QString id, code, name;
    if (!currentItem(id, code, name))
        return;
    TfrmA_FJ dialog(this);
    dialog.theAID = id;
    dialog.theFrom = QStringLiteral("Article_M");
    connect(&dialog, &TfrmA_FJ::closed, this,
            SlotGuard::slot(this, [this](qint64 aid) { myRefAt(aid); }));
    dialog.exec();
}

void TfrmArticle_M::N_YJClick() {
    QString id, code, name;
    if (!currentItem(id, code, name))
        return;
    TfrmA_YJ dialog(this);
    dialog.theAID = id;
    dialog.exec();
}

void TfrmArticle_M::N_PicClick() {
    QString id, code, name;
    const auto& open = ArticleFileWindows::instance().editPicture;
    if (open && currentItem(id, code, name))
        open(this, code + QLatin1Char(' ') + name, ArticleFileWindows::pictureFile(id));
}

void TfrmArticle_M::N_PicViewClick() {
    QString id, code, name;
    const auto& open = ArticleFileWindows::instance().viewPicture;
    if (open && currentItem(id, code, name))
        open(this, code + QLatin1Char(' ') + name, ArticleFileWindows::pictureFile(id));
}

void TfrmArticle_M::N_PicListClick() {
    QString id, code, name;
    const auto& open = ArticleFileWindows::instance().pictureList;
    if (open && currentItem(id, code, name))
        open(this, QString(), {});
}

void TfrmArticle_M::N_UpClick() {
    QString id, code, name;
    const auto& open = ArticleFileWindows::instance().uploadFile;
    if (open && currentItem(id, code, name))
        open(this, code + QLatin1Char(' ') + name + QStringLiteral(" 文件上传"), id);
}

void TfrmArticle_M::N_DownClick() {
    QString id, code, name;
    const auto& open = ArticleFileWindows::instance().downloadFile;
    if (!open || !currentItem(id, code, name))
        return;
    const QString caption = code + QLatin1Char(' ') + name;
    QString stored;
    try {
        stored = DM().myRetAF(id);
    } catch (const DatabaseError& e) {
        prompt::error(this, e.message());
        return;
    }
    if (stored.isEmpty())
        prompt::info(this, caption + QStringLiteral(" 没有上传文件！"));
    else
        open(this, caption + QStringLiteral(" 文件下载"), stored);
}
