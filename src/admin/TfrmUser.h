#pragma once

#include "widgets/MasterEditor.h"

class QAction;
class QDialog;

// 用户管理: the users who may log in.  The list's context menu opens the
// rights of the current user: 操作权限 (menu entries and general rights)
// and 仓库权限 (warehouses).
class TfrmUser : public MasterEditor {
    Q_OBJECT
public:
    enum class Rights { Menu, Storage };

    explicit TfrmUser(QWidget* parent = nullptr);

    QAction* menuRightsAction() const { return N1; }
    QAction* storageRightsAction() const { return N2; }

    // The rights dialog for the current row, not yet shown; nullptr while
    // the list is empty or a row is being edited.
    QDialog* rightsDialog(Rights kind);

private:
    void openRights(Rights kind);

    QAction* N1;
    QAction* N2;
};
