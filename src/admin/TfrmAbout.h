#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// 关于: what the program is, its version and who uses it.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* unitLabel() const { return unit_; }
    QLabel* versionLabel() const { return version_; }
    QLabel* webLabel() const { return web_; }

private:
    QLabel* unit_;
    QLabel* version_;
    QLabel* web_;
};
