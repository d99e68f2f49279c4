/*
 * Runs the upload window. The choose button puts a file picked in a dialog into the path box. The
 * action button refuses an empty path, then passes the application path, the item id from theAID
 * and the chosen path to ArticleFiles::upload inside SlotGuard::run. On failure it shows upload's
 * error text and leaves the window open; on success it shows a message and closes with accept().
 */
#include "catalogue/TfrmWJ_Up.h"

#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/SlotGuard.h"

#include <QLineEdit>
#include <QPushButton>

TfrmWJ_Up::TfrmWJ_Up(QWidget* parent)
    : FileTransferWindow(QStringLiteral("TfrmWJ_Up"), QStringLiteral("文件路径："),
                         QStringLiteral("打开文件"), QStringLiteral("上传"), parent) {
    setWindowTitle(QStringLiteral("文件上传"));
    connect(chooseButton(), &QPushButton::clicked, this, &TfrmWJ_Up::BitBtnOpenClick);
    connect(actionButton(), &QPushButton::clicked, this, &TfrmWJ_Up::BitBtn1Click);
}

void TfrmWJ_Up::BitBtnOpenClick() {
    const QString file = prompt::openFile(this, QStringLiteral("打开文件"));
    if (!file.isEmpty())
        pathBox()->setText(file);
}

void TfrmWJ_Up::BitBtn1Click() {
    // Without a path nothing is uploaded; focus moves to the choose button so the next click opens
    // the file dialog.
    if (pathBox()->text().isEmpty()) {
        prompt::warning(this, QStringLiteral("上传文件 不能为空，请单击 打开文件！"));
        chooseButton()->setFocus();
        return;
    }
    // done stays false unless upload returns true, so any other outcome leaves the window open and
    // skips the success message.
    bool done = false;
    SlotGuard::run(this, [&] {
        QString error;
        // theAID is expected to hold a number; QString::toLongLong gives 0 for an empty or
        // non-numeric text.
        done = ArticleFiles::upload(DM().db(), LoginContext::current().AppPath, theAID.toLongLong(),
                                    pathBox()->text(), &error,
                                    progress(QStringLiteral("正在上传文件……")));
        if (!done)
            prompt::error(this, error);
    });
    if (!done)
        return;
    prompt::info(this, windowTitle() + QStringLiteral(" 保存成功！"));
    accept();
}
