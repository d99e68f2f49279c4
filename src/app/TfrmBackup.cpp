/*
 * Dialog that copies the local database file to a path the user picks. Choosing a folder fills the
 * path box with a file name built from that folder and the login's working date. 备份 checks the
 * path, refuses when the database is a server, and runs DatabaseBackup::backup inside
 * BackgroundWork, using the source path from Startup and the key from DataFolder. Success or
 * failure is reported, and the dialog closes in both cases.
 */
#include "app/TfrmBackup.h"

#include "app/BackgroundWork.h"
#include "app/BackupDialogParts.h"
#include "app/Startup.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/DialogButtons.h"
#include "widgets/SlotGuard.h"

#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBackup::TfrmBackup(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmBackup"));
    setWindowTitle(QStringLiteral("数据备份"));
    QVBoxLayout* layout = BackupDialogParts::header(
        this, {QStringLiteral("单击[选择路径]按钮选择正确备份路径，再单击[备份]按钮即可。")});
    layout->addWidget(
        BackupDialogParts::fileGroup(this, QStringLiteral("选择备份路径："), &Edit1, &BitBtn3));

    QHBoxLayout* buttons =
        DialogButtons::row(this, QStringLiteral("备份"), QStringLiteral("backupButton"), &BitBtn1,
                           &BitBtn2, DialogButtons::Default::Action);
    layout->addLayout(buttons);

    connect(BitBtn3, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn1Click(); }));
}

void TfrmBackup::BitBtn3Click() {
    const QString folder = prompt::folder(this, QStringLiteral("选择备份路径："));
    // Cancelling the folder prompt clears the box, so 备份 then stops at the empty-path check.
    Edit1->setText(folder.isEmpty() ? QString()
                                    : QDir::toNativeSeparators(DatabaseBackup::backupFileName(
                                          folder, LoginContext::current().WorkDate)));
}

void TfrmBackup::BitBtn1Click() {
    if (Edit1->text().isEmpty()) {
        prompt::info(this, QStringLiteral("路径不能为空！"));
        return;
    }
    // The server edition's data is not in a file of this desk.
    if (DM().db().isServer()) {
        prompt::info(this, QStringLiteral("服务器版的数据保存在数据库服务器上，"
                                          "请在服务器上用 pg_dump 备份。"));
        return;
    }
    const QString source = Startup::databasePath();
    // The box shows native separators, so they are turned back before the copy.
    const QString target = QDir::fromNativeSeparators(Edit1->text());
    const QString key = DataFolder::databaseKey(LoginContext::current().AppPath);
    const QString failure = BackgroundWork::run(
        this, QStringLiteral("正在备份数据……"), [&](const BackgroundWork::Report& report) {
            DatabaseBackup::backup(source, target, key, report);
        });
    if (failure.isEmpty())
        prompt::info(this, QStringLiteral("数据备份成功！"));
    else
        prompt::error(this, QStringLiteral("数据备份失败！\n") + failure);
    // Reached after a failure as well, so a retry means reopening the dialog.
    accept();
}
