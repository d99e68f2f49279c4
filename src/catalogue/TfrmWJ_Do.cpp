#include "catalogue/TfrmWJ_Do.h"

#include "data/LoginContext.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

TfrmWJ_Do::TfrmWJ_Do(QWidget* parent)
    : FileTransferWindow(QStringLiteral("TfrmWJ_Do"), QStringLiteral("下载路径："),
                         QStringLiteral("选择路径"), QStringLiteral("下载"), parent) {
    setWindowTitle(QStringLiteral("文件下载"));
    connect(chooseButton(), &QPushButton::clicked, this, &TfrmWJ_Do::BitBtnOpenClick);
    connect(actionButton(), &QPushButton::clicked, this, &TfrmWJ_Do::BitBtn1Click);
}

void TfrmWJ_Do::BitBtnOpenClick() {
    pathBox()->setText(prompt::folder(this, QStringLiteral("选择备份路径：")));
}

void TfrmWJ_Do::BitBtn1Click() {
    const QString folder = pathBox()->text();
    if (folder.isEmpty()) {
        prompt::warning(this, QStringLiteral("下载路径 不能为空，请单击 选择路径！"));
        chooseButton()->setFocus();
        return;
    }
    const QString target =
        ArticleFiles::downloadTarget(LoginContext::current().AppPath, theFile, folder);
    const bool overwrite = !target.isEmpty() && QFileInfo::exists(target);
    if (overwrite && !prompt::question(this,
                                       QDir::toNativeSeparators(target) +
                                           QStringLiteral(" 已存在，要替换它吗？"),
                                       QStringLiteral("下载"), false))
        return;
    QString error;
    if (!ArticleFiles::download(LoginContext::current().AppPath, theFile, folder, overwrite, &error,
                                progress(QStringLiteral("正在下载文件……")))) {
        prompt::error(this, error);
        return;
    }
    prompt::info(this, windowTitle() + QStringLiteral(" 下载成功！"));
    accept();
}
