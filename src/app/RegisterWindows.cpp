#include "app/RegisterWindows.h"

#include "admin/TfrmAType.h"
#include "admin/TfrmAbout.h"
#include "admin/TfrmBImage.h"
#include "admin/TfrmChangePass.h"
#include "admin/TfrmDepartment.h"
#include "admin/TfrmDept.h"
#include "admin/TfrmMRX.h"
#include "admin/TfrmMerchant.h"
#include "admin/TfrmPerson.h"
#include "admin/TfrmStorage.h"
#include "admin/TfrmUser.h"
#include "app/CommandRegistry.h"
#include "catalogue/TfrmArticle_M.h"
#include "catalogue/TfrmIn_A.h"
#include "catalogue/TfrmIn_G.h"
#include "catalogue/TfrmIn_P.h"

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
    // Users, rights and passwords.
    reg.add("TfrmUser", CommandRegistry::Kind::Child, makeChild<TfrmUser>);
    reg.add("TfrmChangePass", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmChangePass(parent); });
    // Defaults and appearance.
    reg.add("TfrmMRX", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmMRX(parent); });
    reg.add("TfrmBImage", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmBImage(parent); });
    reg.add("TfrmAbout", CommandRegistry::Kind::Modal,
            [](QWidget* parent, const QString&) { return new TfrmAbout(parent); });
    // Item catalogue.
    reg.add("TfrmArticle_M", CommandRegistry::Kind::Child, makeChild<TfrmArticle_M>);
    // Spreadsheet imports.
    reg.add("TfrmIn_A", CommandRegistry::Kind::Modal, makeModal<TfrmIn_A>);
    reg.add("TfrmIn_P", CommandRegistry::Kind::Modal, makeModal<TfrmIn_P>);
    reg.add("TfrmIn_G", CommandRegistry::Kind::Modal, makeModal<TfrmIn_G>);
}
