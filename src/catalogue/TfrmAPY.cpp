#include "catalogue/TfrmAPY.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TfrmAPY::TfrmAPY(QWidget* parent)
    : ArticleDialog(QStringLiteral("TfrmAPY"), QStringLiteral("修改物品拼音码"),
                    ArticleBoxes::Order::CodeFirst, parent) {
    boxes()->setEnabled(false);
    auto* group = new QGroupBox(QStringLiteral("拼音码"));
    auto* form = new QFormLayout(group);
    pinyin_ = new QLineEdit(group);
    pinyin_->setObjectName(QStringLiteral("thePYBox"));
    pinyin_->setMaxLength(50);
    form->addRow(QStringLiteral("拼  音  码："), pinyin_);
    addGroup(group);
    addFieldBox(QStringLiteral("thePY"), pinyin_);
    chainEnter({pinyin_});
}

void TfrmAPY::load() {
    ArticleDialog::load();
    if (loaded_)
        pinyin_->setText(loaded_->thePY);
}

QWidget* TfrmAPY::firstBox() const {
    return pinyin_;
}

void TfrmAPY::save() {
    const QString code = pinyin_->text().trimmed();
    if (refuse(ArticleService::checkPinyin(code)))
        return;
    if (!loaded_ || !service_.setPinyin(loaded_->ID, code)) {
        itemGone();
        return;
    }
    accept();
    emit saved(loaded_->ID);
}
