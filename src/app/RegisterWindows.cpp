#include "app/RegisterWindows.h"

#include "admin/TfrmAType.h"
#include "admin/TfrmAbout.h"
#include "admin/TfrmBImage.h"
#include "admin/TfrmChangePass.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmDept.h"
#include "admin/TfrmM_Q.h"
#include "admin/TfrmMRX.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmP_Q.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "admin/TfrmUser.h"
#include "app/CommandRegistry.h"
#include "app/TfrmBackup.h"
#include "app/TfrmClean.h"
#include "app/TfrmMain.h"
#include "app/TfrmRecover.h"
#include "catalogue/ArticleFileWindows.h"
#include "catalogue/TfrmArticle_M.h"
#include "catalogue/TfrmIn_A.h"
#include "catalogue/TfrmIn_G.h"
#include "catalogue/TfrmIn_P.h"
#include "documents/EntryWindow.h"
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIN_CG.h"
#include "documents/TfrmIn_BY.h"
#include "documents/EntryLines.h"
#include "documents/TfrmIn_GH.h"
#include "documents/TfrmOut_BS.h"
#include "documents/TfrmOut_JC.h"
#include "documents/TfrmOut_LY.h"
#include "documents/TfrmOut_TH.h"
#include "documents/TfrmSQ_In.h"
#include "queries/DocumentForms.h"
#include "queries/DocumentQueryWindow.h"
#include "queries/TfrmDB_Q.h"
#include "queries/TfrmIn_BY_Q.h"
#include "queries/TfrmIn_CG_Q.h"
#include "queries/TfrmIn_GH_Q.h"
#include "queries/TfrmOut_BS_Q.h"
#include "queries/TfrmOut_JC_Q.h"
#include "queries/TfrmOut_LY_Q.h"
#include "queries/TfrmOut_TH_Q.h"
#include "queries/TfrmSQ_Q.h"
#include "reports/TfrmArticle_Q.h"
#include "queries/TfrmYLB_BS.h"
#include "queries/TfrmYLB_BY.h"
#include "queries/TfrmYLB_CG.h"
#include "queries/TfrmYLB_DB.h"
#include "queries/TfrmYLB_GH.h"
#include "queries/TfrmYLB_JC.h"
#include "queries/TfrmYLB_LY.h"
#include "queries/TfrmYLB_SQ.h"
#include "queries/TfrmYLB_TH.h"
#include "reports/TfrmWare_Q.h"
#include "reports/TfrmBB_D.h"
#include "reports/TfrmBB_M.h"
#include "reports/TfrmBB_Y.h"
#include "reports/TfrmTJ_BS.h"
#include "reports/TfrmTJ_BY.h"
#include "reports/TfrmTJ_CG.h"
#include "reports/TfrmTJ_JY.h"
#include "reports/TfrmTJ_LY.h"
#include "reports/TfrmTJ_TH.h"

#include <QAction>

namespace {
template <typename Window> QWidget* makeChild(QWidget*, const QString&) {
    return new Window;
}
template <typename Window> QWidget* makeModal(QWidget* parent, const QString&) {
    return new Window(parent);
}
// A document that can be made from a request: the option is the request's number.
template <typename Window> QWidget* makeFromRequest(QWidget* parent, const QString& request) {
    auto* w = new Window(parent);
    w->theSQNum = request;
    return w;
}
// A line list takes its opening option (the start-up alert's status).
template <typename Window> QWidget* makeLineList(QWidget*, const QString& option) {
    return new Window(option);
}
} // namespace

void registerWindows() {
    CommandRegistry& reg = CommandRegistry::instance();
    // Master data.
    reg.add("TfrmDepartment", CommandRegistry::Kind::Child, makeChild<TfrmDepartment>);
    reg.add("TfrmPerson", CommandRegistry::Kind::Child, makeChild<TfrmPerson>);
    reg.add("TfrmStorage", CommandRegistry::Kind::Child, makeChild<TfrmStorage>);
    reg.add("TfrmMerchant", CommandRegistry::Kind::Child, makeChild<TfrmMerchant>);
    reg.add("TfrmAType", CommandRegistry::Kind::Child, makeChild<TfrmAType>);
    reg.add("TfrmDept", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmDept(parent); });
    // Users, rights and passwords.
    reg.add("TfrmUser", CommandRegistry::Kind::Child, makeChild<TfrmUser>);
    reg.add("TfrmChangePass", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmChangePass(parent); });
    // Person and supplier queries.
    reg.add("TfrmP_Q", CommandRegistry::Kind::Child, makeChild<TfrmP_Q>);
    reg.add("TfrmM_Q", CommandRegistry::Kind::Child, makeChild<TfrmM_Q>);
    // Defaults and appearance.
    reg.add("TfrmMRX", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmMRX(parent); });
    reg.add("TfrmBImage", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmBImage(parent); });
    reg.add("TfrmAbout", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmAbout(parent); });
    // Item catalogue.
    reg.add("TfrmArticle_M", CommandRegistry::Kind::Child, makeChild<TfrmArticle_M>);
    // Document entry: every entry window prints what it saved into the preview.
    EntryWindow::setPrinter([](QWidget* parent, const DocumentKind& kind, const QString& number) {
        DocumentForms::print(kind.header, number, parent);
    });
    reg.add("TfrmSQ_In", CommandRegistry::Kind::Modal, makeModal<TfrmSQ_In>);
    // The option is a request number to turn into a purchase.
    reg.add("TfrmIN_CG", CommandRegistry::Kind::Modal, makeFromRequest<TfrmIN_CG>);
    reg.add("TfrmIn_GH", CommandRegistry::Kind::Modal, makeModal<TfrmIn_GH>);
    reg.add("TfrmDB_In", CommandRegistry::Kind::Modal, makeModal<TfrmDB_In>);
    reg.add("TfrmIn_BY", CommandRegistry::Kind::Modal, makeModal<TfrmIn_BY>);
    // Spreadsheet imports.
    reg.add("TfrmIn_A", CommandRegistry::Kind::Modal, makeModal<TfrmIn_A>);
    reg.add("TfrmIn_P", CommandRegistry::Kind::Modal, makeModal<TfrmIn_P>);
    reg.add("TfrmIn_G", CommandRegistry::Kind::Modal, makeModal<TfrmIn_G>);
    // Document queries.
    reg.add("TfrmSQ_Q", CommandRegistry::Kind::Child, makeChild<TfrmSQ_Q>);
    reg.add("TfrmIn_CG_Q", CommandRegistry::Kind::Child, makeChild<TfrmIn_CG_Q>);
    reg.add("TfrmOut_TH_Q", CommandRegistry::Kind::Child, makeChild<TfrmOut_TH_Q>);
    reg.add("TfrmOut_LY_Q", CommandRegistry::Kind::Child, makeChild<TfrmOut_LY_Q>);
    reg.add("TfrmOut_JC_Q", CommandRegistry::Kind::Child, makeChild<TfrmOut_JC_Q>);
    reg.add("TfrmIn_GH_Q", CommandRegistry::Kind::Child, makeChild<TfrmIn_GH_Q>);
    reg.add("TfrmDB_Q", CommandRegistry::Kind::Child, makeChild<TfrmDB_Q>);
    reg.add("TfrmOut_BS_Q", CommandRegistry::Kind::Child, makeChild<TfrmOut_BS_Q>);
    reg.add("TfrmIn_BY_Q", CommandRegistry::Kind::Child, makeChild<TfrmIn_BY_Q>);
    // Outgoing documents; requisition and borrow out take a request number.
    reg.add("TfrmOut_LY", CommandRegistry::Kind::Modal, makeFromRequest<TfrmOut_LY>);
    reg.add("TfrmOut_JC", CommandRegistry::Kind::Modal, makeFromRequest<TfrmOut_JC>);
    reg.add("TfrmOut_TH", CommandRegistry::Kind::Modal, makeModal<TfrmOut_TH>);
    reg.add("TfrmOut_BS", CommandRegistry::Kind::Modal, makeModal<TfrmOut_BS>);
    // Item pictures and attached files, from the item lists and the entry grids.
    ArticleFileWindows::useStandardWindows();
    EntryWindow::setPictureViewer(ArticleFileWindows::instance().viewPicture);
    reg.add("TfrmArticle_Q", CommandRegistry::Kind::Child, makeChild<TfrmArticle_Q>);
    // Backup, restore and clearing.
    reg.add("TfrmBackup", CommandRegistry::Kind::Modal, makeModal<TfrmBackup>);
    reg.add("TfrmRecover", CommandRegistry::Kind::Modal, makeModal<TfrmRecover>);
    reg.add("TfrmClean", CommandRegistry::Kind::Modal, makeModal<TfrmClean>);
    // A request turned into an entry document: the entry window's menu entry
    // must be granted; the window opens with the request number as its
    // option (theSQNum).
    DocumentQueryWindow::setEntryAccess([](QWidget* from, const QString& window) {
        auto* main = qobject_cast<TfrmMain*>(from ? from->window() : nullptr);
        QAction* a = main ? main->actionFor(window) : nullptr;
        return a && a->isVisible() && CommandRegistry::instance().has(window);
    });
    DocumentQueryWindow::setConverter(
        [](QWidget* from, const QString& window, const QString& requestNumber) {
            auto* main = qobject_cast<TfrmMain*>(from ? from->window() : nullptr);
            if (!main || !CommandRegistry::instance().has(window))
                return false;
            main->openWindow(window, requestNumber, false);
            return true;
        });
    // Stock on hand; the start-up alerts open it with their selection.
    reg.add("TfrmWare_Q", CommandRegistry::Kind::Child,
            [](QWidget*, const QString& option) { return new TfrmWare_Q(option); });
    // Per-kind line lists, with the item picture of the catalogue.
    reg.add("TfrmYLB_SQ", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_SQ>);
    reg.add("TfrmYLB_CG", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_CG>);
    reg.add("TfrmYLB_TH", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_TH>);
    reg.add("TfrmYLB_LY", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_LY>);
    reg.add("TfrmYLB_JC", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_JC>);
    reg.add("TfrmYLB_GH", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_GH>);
    reg.add("TfrmYLB_DB", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_DB>);
    reg.add("TfrmYLB_BS", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_BS>);
    reg.add("TfrmYLB_BY", CommandRegistry::Kind::Child, makeLineList<TfrmYLB_BY>);
    // A return started from the borrowing or requisition list: the return-in
    // window with the returner and the line, closed by its own save.
    LineListWindow::setReturnStarter([](QWidget* parent, const LineListWindow::ReturnLine& l) {
        TfrmIn_GH w(parent);
        w.openWithLine(l.returner,
                       {{EntryLines::Code, l.code},
                        {EntryLines::Name, l.name},
                        {EntryLines::Spec, l.standard},
                        {EntryLines::Unit, l.unit},
                        {EntryLines::Price, l.price},
                        {EntryLines::Count, l.openCount},
                        {EntryLines::Amount, EntryLines::amount(l.price, l.openCount)},
                        {9, l.aid},
                        {10, l.openCount},
                        {11, l.sid},
                        {12, l.table},
                        {13, l.lineId}},
                       l.tag);
        return w.exec() == QDialog::Accepted;
    });
    LineListWindow::setPictureViewer([](QWidget* parent, const QString& caption,
                                        const QString& aid) {
        if (const auto& view = ArticleFileWindows::instance().viewPicture)
            view(parent, caption, ArticleFileWindows::pictureFile(aid));
    });
    // Day, month and year reports; statistics by document kind.
    reg.add("TfrmBB_D", CommandRegistry::Kind::Child, makeChild<TfrmBB_D>);
    reg.add("TfrmBB_M", CommandRegistry::Kind::Child, makeChild<TfrmBB_M>);
    reg.add("TfrmBB_Y", CommandRegistry::Kind::Child, makeChild<TfrmBB_Y>);
    reg.add("TfrmTJ_CG", CommandRegistry::Kind::Child, makeChild<TfrmTJ_CG>);
    reg.add("TfrmTJ_TH", CommandRegistry::Kind::Child, makeChild<TfrmTJ_TH>);
    reg.add("TfrmTJ_LY", CommandRegistry::Kind::Child, makeChild<TfrmTJ_LY>);
    reg.add("TfrmTJ_JY", CommandRegistry::Kind::Child, makeChild<TfrmTJ_JY>);
    reg.add("TfrmTJ_BS", CommandRegistry::Kind::Child, makeChild<TfrmTJ_BS>);
    reg.add("TfrmTJ_BY", CommandRegistry::Kind::Child, makeChild<TfrmTJ_BY>);
}
