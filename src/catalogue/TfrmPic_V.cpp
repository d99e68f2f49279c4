#include "catalogue/TfrmPic_V.h"

#include "platform/PictureFile.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TfrmPic_V::TfrmPic_V(QWidget* parent)
    : QDialog(parent), area_(new QScrollArea(this)), picture_(new QLabel) {
    setObjectName(QStringLiteral("TfrmPic_V"));
    setModal(true);
    resize(700, 600);
    picture_->setObjectName(QStringLiteral("Image1"));
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area_->setWidget(picture_);
    area_->setWidgetResizable(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(area_);
}

void TfrmPic_V::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    myRef();
}

bool TfrmPic_V::myShowPicture() {
    QImage image;
    // A picture that cannot be read shows as none.
    if (!theFile.isEmpty() && QFileInfo(theFile).isFile())
        PictureFile::read(theFile, &image, nullptr);
    picture_->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
    picture_->adjustSize();
    return !image.isNull();
}
