#include "admin/TfrmUser.h"

#include "admin/TfrmLW.h"
#include "admin/TfrmLevel.h"
#include "admin/UserAccounts.h"
#include "data/AppSettings.h"
#include "widgets/EditCycle.h"
#include "widgets/EditPanel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

TfrmUser::TfrmUser(QWidget* parent)
    : MasterEditor(UserAccounts::descriptor(), QStringLiteral("用户管理"), parent) {
    setObjectName(QStringLiteral("TfrmUser"));

    auto* notes = new QWidget(panel());
    auto* noteLayout = new QVBoxLayout(notes);
    noteLayout->setContentsMargins(12, 0, 0, 0);
    noteLayout->setSpacing(2);
    auto* note1 = new QLabel(
        QStringLiteral("新增或修改后用户密码为%1").arg(AppSettings::initialPassword()), notes);
    auto* note2 = new QLabel(QStringLiteral("保存后，请在用户列表处鼠标右键设置权限"), notes);
    for (QLabel* l : {note1, note2}) {
        l->setStyleSheet(QStringLiteral("color: #b00000;"));
        noteLayout->addWidget(l);
    }
    panel()->addBeside(QStringLiteral("用户名"), notes);

    N1 = new QAction(QStringLiteral("操作权限 &L"), this);
    N1->setObjectName(QStringLiteral("menuRightsAction"));
    N2 = new QAction(QStringLiteral("仓库权限 &W"), this);
    N2->setObjectName(QStringLiteral("storageRightsAction"));
    grid()->setContextMenuPolicy(Qt::ActionsContextMenu);
    grid()->addAction(N1);
    grid()->addAction(N2);
    connect(N1, &QAction::triggered, this, [this] { openRights(Rights::Menu); });
    connect(N2, &QAction::triggered, this, [this] { openRights(Rights::Storage); });
}

QDialog* TfrmUser::rightsDialog(Rights kind) {
    if (!cycle()->browsing() || cycle()->currentRow() < 0)
        return nullptr;
    const qint64 id = cycle()->rowValue(QStringLiteral("ID")).toLongLong();
    const QString name = cycle()->rowValue(QStringLiteral("用户名"));
    if (kind == Rights::Menu)
        return new TfrmLevel(id, name, this);
    return new TfrmLW(id, name, this);
}

void TfrmUser::openRights(Rights kind) {
    QDialog* dialog = rightsDialog(kind);
    if (!dialog)
        return;
    const qint64 id = cycle()->rowValue(QStringLiteral("ID")).toLongLong();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // The general rights show in the list: read the user's row again.
    connect(dialog, &QDialog::accepted, this,
            SlotGuard::slot(this, [this, id] { cycle()->myRefRow(id); }));
    dialog->open();
}
