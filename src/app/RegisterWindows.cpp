#include "app/RegisterWindows.h"

#include "admin/TfrmAType.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmDept.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "app/CommandRegistry.h"
#include "catalogue/TfrmArticle_M.h"
#include "catalogue/TfrmIn_A.h"
#include "catalogue/TfrmIn_G.h"
#include "catalogue/TfrmIn_P.h"
#include "documents/EntryWindow.h"
#include "documents/TfrmDB_In.h"
#include "documents/TfrmIN_CG.h"
#include "documents/TfrmIn_BY.h"
#include "documents/TfrmIn_GH.h"
#include "documents/TfrmSQ_In.h"
#include "queries/DocumentForms.h"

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
    // Document entry: every entry window prints what it saved into the preview.
    EntryWindow::setPrinter([](QWidget* parent, const DocumentKind& kind, const QString& number) {
        DocumentForms::print(kind.header, number, parent);
    });
    reg.add("TfrmSQ_In", CommandRegistry::Kind::Modal, makeModal<TfrmSQ_In>);
    // The option is a request number to turn into a purchase.
    reg.add("TfrmIN_CG", CommandRegistry::Kind::Modal, [](QWidget* parent, const QString& option) {
        auto* w = new TfrmIN_CG(parent);
        w->theSQNum = option;
        return w;
    });
    reg.add("TfrmIn_GH", CommandRegistry::Kind::Modal, makeModal<TfrmIn_GH>);
    reg.add("TfrmDB_In", CommandRegistry::Kind::Modal, makeModal<TfrmDB_In>);
    reg.add("TfrmIn_BY", CommandRegistry::Kind::Modal, makeModal<TfrmIn_BY>);
    // Spreadsheet imports.
    reg.add("TfrmIn_A", CommandRegistry::Kind::Modal, makeModal<TfrmIn_A>);
    reg.add("TfrmIn_P", CommandRegistry::Kind::Modal, makeModal<TfrmIn_P>);
    reg.add("TfrmIn_G", CommandRegistry::Kind::Modal, makeModal<TfrmIn_G>);
}
