#include "app/TfrmRecover.h"

#include "app/AppMain.h"
#include "app/BackgroundWork.h"
#include "app/BackupDialogParts.h"
#include "app/Startup.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "widgets/DialogButtons.h"
#include "widgets/SlotGuard.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmRecover::TfrmRecover(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmRecover"));
    setWindowTitle(QStringLiteral("数据恢复"));
    QVBoxLayout* layout = BackupDialogParts::header(
        this, {QStringLiteral("注意：数据恢复容易造成数据丢失。"),
               QStringLiteral("选择备份文件，单击 恢复 按钮，即可完成数据恢复操作。")});
    layout->addWidget(
        BackupDialogParts::fileGroup(this, QStringLiteral("选择备份文件："), &Edit1, &BitBtn3));

    QHBoxLayout* buttons =
        DialogButtons::row(this, QStringLiteral("恢复"), QStringLiteral("restoreButton"), &BitBtn1,
                           &BitBtn2, DialogButtons::Default::Action);
    layout->addLayout(buttons);

    connect(BitBtn3, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn3Click(); }));
    connect(BitBtn1, &QPushButton::clicked, this,
            SlotGuard::slot(this, [this] { BitBtn1Click(); }));
}

void TfrmRecover::BitBtn3Click() {
    const QString file = prompt::openFile(this, QStringLiteral("打开数据备份文件"), QString(),
                                          QStringLiteral("EDB文件 (*.edb)"));
    Edit1->setText(QDir::toNativeSeparators(file));
}

void TfrmRecover::BitBtn1Click() {
    if (Edit1->text().isEmpty()) {
        prompt::info(this, QStringLiteral("请选择备份文件"));
        return;
    }
    if (DM().db().isServer()) {
        prompt::info(this, QStringLiteral("服务器版的数据保存在数据库服务器上，"
                                          "请在服务器上用 pg_restore 或 psql 恢复。"));
        return;
    }
    if (!prompt::question(this, QStringLiteral("确认要恢复数据吗?"), QStringLiteral("恢复数据"),
                          false))
        return;
    const QString livePath = Startup::databasePath();
    const QString file = QDir::fromNativeSeparators(Edit1->text());
    const QString key = DataFolder::databaseKey(LoginContext::current().AppPath);
    // The copy and its check take long on a large file; the connection is
    // only touched afterwards, here.
    DatabaseBackup::RestoreCopy incoming;
    QString failure = BackgroundWork::run(
        this, QStringLiteral("正在检查备份文件……"), [&](const BackgroundWork::Report& report) {
            incoming = DatabaseBackup::prepareRestore(livePath, file, key, report);
        });
    QString kept;
    if (failure.isEmpty()) {
        try {
            kept = DatabaseBackup::finishRestore(DM().db(), livePath, incoming, key, Clock::now());
        } catch (const DatabaseError& e) {
            failure = e.message();
        }
    }
    if (!failure.isEmpty()) {
        prompt::error(this, QStringLiteral("数据恢复失败！\n") + failure);
        return;
    }
    prompt::info(this, QStringLiteral("数据恢复成功！\n恢复前的数据保存在 %1。\n请重新登录。")
                           .arg(QDir::toNativeSeparators(kept)));
    accept();
    // Everything read so far came from the old data: the program goes back
    // to its login, which opens the restored file afresh.
    QCoreApplication::exit(restartLoginExitCode);
}
