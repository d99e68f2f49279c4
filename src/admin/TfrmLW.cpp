#include "admin/TfrmLW.h"

#include "admin/UserRights.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/DialogButtons.h"
#include "widgets/SlotGuard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TfrmLW::TfrmLW(qint64 userId, const QString& userName, QWidget* parent)
    : QDialog(parent), userId_(userId), group_(userName + QStringLiteral(" 的仓库权限")) {
    setObjectName(QStringLiteral("TfrmLW"));
    setWindowTitle(group_);
    auto* group = new QGroupBox(group_, this);
    CheckListBox1 = new QListWidget(group);
    CheckListBox1->setObjectName(QStringLiteral("storageList"));
    CheckListBox1->setMinimumSize(320, 300);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(CheckListBox1);

    QHBoxLayout* bar = DialogButtons::row(this, QStringLiteral("保存"),
                                          QStringLiteral("saveButton"), &BitBtn1, &BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(bar);

    connect(BitBtn1, &QPushButton::clicked, this, SlotGuard::slot(this, [this] { save(); }));
}

void TfrmLW::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    SlotGuard::run(this, [this] { load(); });
}

void TfrmLW::load() {
    Database& db = DM().db();
    const UserRights::StorageGrants granted = UserRights::grantedStorages(db, userId_);
    CheckListBox1->clear();
    for (const UserRights::Storage& s : UserRights::storages(db)) {
        auto* item = new QListWidgetItem(s.name);
        item->setData(Qt::UserRole, s.id);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        // A user never restricted works with every warehouse.
        const bool ticked = granted.all || granted.ids.contains(s.id);
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
        CheckListBox1->addItem(item);
    }
}

void TfrmLW::save() {
    QList<qint64> ids;
    for (int i = 0; i < CheckListBox1->count(); ++i)
        if (CheckListBox1->item(i)->checkState() == Qt::Checked)
            ids << CheckListBox1->item(i)->data(Qt::UserRole).toLongLong();
    Database& db = DM().db();
    if (ids.isEmpty()) {
        // Saving nothing ticked would once have meant every warehouse in
        // silence: say so and let the administrator decide.
        if (!prompt::question(this, noStorageQuestion(), group_, false))
            return;
        UserRights::allowAllStorages(db, userId_);
    } else {
        UserRights::saveStorageRights(db, userId_, ids);
    }
    prompt::info(this, group_ + QStringLiteral(" 保存成功！重新登录软件后生效。"));
    accept();
}

QString TfrmLW::noStorageQuestion() {
    return QStringLiteral("没有勾选任何仓库。保存后该用户将不受仓库限制，可以使用全部仓库"
                          "（包括以后新增的仓库）。确认要这样保存吗？");
}
