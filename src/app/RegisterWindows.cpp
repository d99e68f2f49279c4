#include "app/RegisterWindows.h"

#include "admin/TfrmAType.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmDept.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "app/CommandRegistry.h"
#include "catalogue/ArticleFileWindows.h"
#include "catalogue/TfrmArticle_M.h"
#include "catalogue/TfrmIn_A.h"
#include "catalogue/TfrmIn_G.h"
#include "catalogue/TfrmIn_P.h"
#include "documents/EntryWindow.h"
#include "reports/TfrmArticle_Q.h"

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
    // Item pictures and attached files, from the item lists and the entry grids.
    ArticleFileWindows::useStandardWindows();
    EntryWindow::setPictureViewer(ArticleFileWindows::instance().viewPicture);
    reg.add("TfrmArticle_Q", CommandRegistry::Kind::Child, makeChild<TfrmArticle_Q>);
    // Spreadsheet imports.
    reg.add("TfrmIn_A", CommandRegistry::Kind::Modal, makeModal<TfrmIn_A>);
    reg.add("TfrmIn_P", CommandRegistry::Kind::Modal, makeModal<TfrmIn_P>);
    reg.add("TfrmIn_G", CommandRegistry::Kind::Modal, makeModal<TfrmIn_G>);
}
