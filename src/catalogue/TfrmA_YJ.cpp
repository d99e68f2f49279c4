#include "catalogue/TfrmA_YJ.h"

#include "catalogue/BoxFilters.h"
#include "platform/Prompt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

TfrmA_YJ::TfrmA_YJ(QWidget* parent)
    : ArticleDialog(QStringLiteral("TfrmA_YJ"), QStringLiteral("预警设置"),
                    ArticleBoxes::Order::CategoryFirst, parent) {
    boxes()->setEnabled(false);
    auto* group = new QGroupBox(QStringLiteral("预警信息"));
    auto* grid = new QGridLayout(group);
    min_ = new QLineEdit(group);
    min_->setObjectName(QStringLiteral("YJMinBox"));
    max_ = new QLineEdit(group);
    max_->setObjectName(QStringLiteral("YJMaxBox"));
    alert_ = new QCheckBox(QStringLiteral("启用库存预警"), group);
    alert_->setObjectName(QStringLiteral("theYJBox"));
    int column = 0;
    for (auto [caption, box] : {std::pair{"最低库存：", min_}, std::pair{"最高库存：", max_}}) {
        BoxFilters::digits(box, 4);
        auto* label = new QLabel(QString::fromUtf8(caption), group);
        label->setBuddy(box);
        grid->addWidget(label, 0, column++);
        grid->addWidget(box, 0, column++);
    }
    grid->addWidget(alert_, 0, column);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    addGroup(group);
    chainEnter({min_, max_, alert_});
}

void TfrmA_YJ::load() {
    ArticleDialog::load();
    if (!loaded_)
        return;
    setWindowTitle(loaded_->theNum + QLatin1Char(' ') + loaded_->AName +
                   QStringLiteral(" 预警设置"));
    min_->setText(loaded_->YJMin);
    max_->setText(loaded_->YJMax);
    alert_->setChecked(loaded_->theYJ == QStringLiteral("是"));
}

QWidget* TfrmA_YJ::firstBox() const {
    return min_;
}

void TfrmA_YJ::save() {
    if (!loaded_ ||
        !service_.saveThresholds(loaded_->ID, min_->text(), max_->text(), alert_->isChecked())) {
        itemGone();
        return;
    }
    prompt::info(this, windowTitle() + QStringLiteral(" 预警设置 保存成功！"));
    accept();
    emit saved(loaded_->ID);
}
