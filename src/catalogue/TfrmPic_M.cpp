#include "catalogue/TfrmPic_M.h"

#include "catalogue/ArticleFiles.h"
#include "catalogue/BoxFilters.h"
#include "data/LoginContext.h"
#include "platform/Prompt.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmPic_M::TfrmPic_M(QWidget* parent) : TfrmPic_V(parent), percent_(new QLineEdit) {
    setObjectName(QStringLiteral("TfrmPic_M"));
    setWindowTitle(QStringLiteral("图片管理"));
    auto* strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("Panel1"));
    strip->setAutoFillBackground(true);
    QPalette white = strip->palette();
    white.setColor(QPalette::Window, Qt::white);
    strip->setPalette(white);
    auto* row = new QHBoxLayout(strip);
    auto button = [&](const char* text, const char* name, void (TfrmPic_M::*slot)()) {
        auto* b = new QPushButton(QString::fromUtf8(text), strip);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        row->addWidget(b);
        return b;
    };
    button("打开", "BitBtnOpen", &TfrmPic_M::BitBtnOpenClick);
    button("上传", "BitBtnUp", &TfrmPic_M::BitBtnUpClick);
    row->addSpacing(12);
    row->addWidget(new QLabel(QStringLiteral("压缩比例："), strip));
    percent_->setObjectName(QStringLiteral("Edit1"));
    percent_->setText(QStringLiteral("100"));
    percent_->setFixedWidth(50);
    BoxFilters::digits(percent_, 4);
    row->addWidget(percent_);
    row->addWidget(new QLabel(QStringLiteral("%"), strip));
    button("压缩", "BitBtnYS", &TfrmPic_M::BitBtnYSClick);
    button("删除", "BitBtnDel", &TfrmPic_M::BitBtnDelClick);
    row->addStretch();
    auto* exit = new QPushButton(QStringLiteral("退出"), strip);
    exit->setObjectName(QStringLiteral("BitBtnExit"));
    exit->setAutoDefault(false);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    row->addWidget(exit);
    static_cast<QVBoxLayout*>(layout())->addWidget(strip);
}

void TfrmPic_M::showStored() {
    candidate_.clear();
    shownSize_ = myShowPicture() ? pictureLabel()->pixmap().size() : QSize();
}

void TfrmPic_M::BitBtnOpenClick() {
    const QString file = prompt::openFile(
        this, QStringLiteral("打开"), QString(),
        QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif *.tif *.tiff);;*.jpg (*.jpg)"));
    if (file.isEmpty())
        return;
    QImage image;
    QString error;
    if (!ArticleFiles::readPicture(file, &image, &error)) {
        prompt::warning(this, error);
        return;
    }
    candidate_ = file;
    pictureLabel()->setPixmap(QPixmap::fromImage(image));
    pictureLabel()->adjustSize();
}

void TfrmPic_M::BitBtnUpClick() {
    if (candidate_.isEmpty())
        return;
    QString error;
    if (!ArticleFiles::storePicture(candidate_, theFile, &error)) {
        prompt::error(this, error);
        return;
    }
    prompt::info(this, QStringLiteral("图片上传 成功！"));
    showStored();
}

void TfrmPic_M::BitBtnYSClick() {
    // Only the stored picture is compressed, never a candidate on show.
    if (!candidate_.isEmpty() || shownSize_.isEmpty() || percent_->text().isEmpty())
        return;
    QString error;
    if (!ArticleFiles::compressPicture(theFile, percent_->text().toInt(), &error)) {
        prompt::warning(this, error);
        return;
    }
    prompt::info(this, QStringLiteral("图片压缩 成功！"));
    showStored();
}

void TfrmPic_M::BitBtnDelClick() {
    if (!LoginContext::granted(LoginContext::current().RightDelete) ||
        !QFileInfo::exists(theFile) ||
        !prompt::question(this, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                          QStringLiteral("删除"), false))
        return;
    QString error;
    if (!ArticleFiles::deletePicture(theFile, &error)) {
        prompt::error(this, error);
        showStored();
        return;
    }
    prompt::info(this, QStringLiteral("图片删除 成功！"));
    showStored();
}
