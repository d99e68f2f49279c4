#pragma once

#include "catalogue/ArticleFiles.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

// The shape 文件上传 and 文件下载 share: a group "文件信息" with a
// read-only path box and its choose button, then the action and "退出".
class FileTransferWindow : public QDialog {
    Q_OBJECT
public:
    QLineEdit* pathBox() const { return path_; }
    QPushButton* chooseButton() const { return choose_; }
    QPushButton* actionButton() const { return action_; }
    QPushButton* exitButton() const { return exit_; }

protected:
    FileTransferWindow(const QString& name, const QString& pathCaption,
                       const QString& chooseCaption, const QString& actionCaption, QWidget* parent);
    // A progress window for a long copy, shown only when it takes a while.
    ArticleFiles::Progress progress(const QString& text);

private:
    QLineEdit* path_;
    QPushButton* choose_;
    QPushButton* action_;
    QPushButton* exit_;
};
