#include "app/RegisterWindows.h"

#include "admin/TfrmAType.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmDept.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "app/CommandRegistry.h"
#include "app/TfrmMain.h"
#include "catalogue/TfrmArticle_M.h"
#include "catalogue/TfrmIn_A.h"
#include "catalogue/TfrmIn_G.h"
#include "catalogue/TfrmIn_P.h"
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

#include <QAction>

namespace {
template <typename Window> QWidget* makeChild(QWidget*, const QString&) {
    return new Window;
}
template <typename Window> QWidget* makeModal(QWidget* parent, const QString&) {
    return new Window(parent);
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
    // Item catalogue.
    reg.add("TfrmArticle_M", CommandRegistry::Kind::Child, makeChild<TfrmArticle_M>);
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
    // Spreadsheet imports.
    reg.add("TfrmIn_A", CommandRegistry::Kind::Modal, makeModal<TfrmIn_A>);
    reg.add("TfrmIn_P", CommandRegistry::Kind::Modal, makeModal<TfrmIn_P>);
    reg.add("TfrmIn_G", CommandRegistry::Kind::Modal, makeModal<TfrmIn_G>);
}
