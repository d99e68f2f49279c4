#include "admin/TfrmMRX.h"

#include "admin/DefaultSettings.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/DialogButtons.h"
#include "widgets/SlotGuard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QVBoxLayout>

TfrmMRX::TfrmMRX(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmMRX"));
    setWindowTitle(QStringLiteral("默认项设置"));
    auto* group = new QGroupBox(QStringLiteral("默认项设置"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(12);

    auto check = [group](const QString& text, const char* name) {
        auto* b = new QCheckBox(text, group);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto note = [group](const QString& text) {
        auto* l = new QLabel(text, group);
        l->setStyleSheet(QStringLiteral("color: #b00000;"));
        return l;
    };
    // A lookup with its 空 box, at (row, column) of the grid: label, box, 空.
    const struct {
        const char* label;
        const char* name;
        int row;
        int column;
    } lookups[4] = {{"仓库名称：", "storage", 0, 0},
                    {"经  办  人：", "handler", 0, 3},
                    {"采  购  人：", "purchaser", 0, 6},
                    {"审  批  人：", "approver", 1, 3}};
    for (int i = 0; i < 4; ++i) {
        Choice& c = choices_[i];
        c.box = new QComboBox(group);
        c.box->setObjectName(QLatin1String(lookups[i].name) + QStringLiteral("Box"));
        c.box->setMinimumWidth(130);
        c.empty = check(QStringLiteral("空"), "");
        c.empty->setObjectName(QLatin1String(lookups[i].name) + QStringLiteral("Empty"));
        grid->addWidget(new QLabel(QString::fromUtf8(lookups[i].label), group), lookups[i].row,
                        lookups[i].column);
        grid->addWidget(c.box, lookups[i].row, lookups[i].column + 1);
        grid->addWidget(c.empty, lookups[i].row, lookups[i].column + 2);
        const bool byKey = i == Storage;
        connect(c.box, qOverload<int>(&QComboBox::activated), this, [&c, byKey](int index) {
            c.value =
                byKey ? c.box->itemData(index, Qt::UserRole).toString() : c.box->itemText(index);
            c.empty->setChecked(false);
        });
        connect(c.empty, &QCheckBox::clicked, this, [&c, byKey](bool on) {
            if (!on)
                return; // unticking does nothing
            c.value = byKey ? QStringLiteral("0") : QString();
            c.box->setCurrentIndex(-1);
        });
    }

    CheckBox5 = check(QStringLiteral("支持负库存"), "negativeStockBox");
    grid->addWidget(CheckBox5, 1, 0);
    grid->addWidget(note(QStringLiteral("物品出库时，库存数量小于零也可以出库。")), 1, 1, 1, 2);

    CheckBox6 = check(QStringLiteral("未还物品提醒"), "reminderBox");
    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("daysBox"));
    Edit1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), Edit1));
    grid->addWidget(CheckBox6, 2, 0);
    grid->addWidget(new QLabel(QStringLiteral("归还天数："), group), 2, 3);
    grid->addWidget(Edit1, 2, 4);
    grid->addWidget(note(QStringLiteral("打开软件时提醒超过归还天数未还物品。")), 2, 5, 1, 4);

    CheckBox7 = check(QStringLiteral("低于库存预警提醒"), "lowStockBox");
    CheckBox8 = check(QStringLiteral("高于库存预警提醒"), "highStockBox");
    grid->addWidget(CheckBox7, 3, 0, 1, 2);
    grid->addWidget(CheckBox8, 3, 3, 1, 2);
    grid->addWidget(note(QStringLiteral("打开软件时库存预警提醒。")), 3, 5, 1, 4);

    QHBoxLayout* bar = DialogButtons::row(this, QStringLiteral("保存"),
                                          QStringLiteral("saveButton"), &BitBtn1, &BitBtn2);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bar);

    connect(BitBtn1, &QPushButton::clicked, this, SlotGuard::slot(this, [this] { save(); }));
}

void TfrmMRX::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (loaded_)
        return;
    loaded_ = true;
    SlotGuard::run(this, [this] { load(); });
}

void TfrmMRX::showChoice(Choice& c, const QString& value) {
    c.value = value;
    const bool byKey = &c == &choices_[Storage];
    c.box->setCurrentIndex(byKey ? c.box->findData(value, Qt::UserRole) : c.box->findText(value));
}

void TfrmMRX::load() {
    choices_[Storage].box->setModel(DM().DBComStorage());
    for (int i : {Handler, Purchaser, Approver})
        choices_[i].box->setModel(DM().DBComPersonAll());
    const DefaultSettings s = DefaultSettings::read(DM().db());
    showChoice(choices_[Storage], QString::number(s.theCK));
    showChoice(choices_[Handler], s.theJBR);
    showChoice(choices_[Purchaser], s.theCGR);
    showChoice(choices_[Approver], s.thePZR);
    CheckBox5->setChecked(s.theFKC);
    CheckBox6->setChecked(s.theTX);
    Edit1->setText(QString::number(s.theGH));
    CheckBox7->setChecked(s.YJMin);
    CheckBox8->setChecked(s.YJMax);
}

void TfrmMRX::save() {
    if (Edit1->text().isEmpty()) {
        prompt::info(this, QStringLiteral("归还天数 不能为空！请重新录入！"));
        Edit1->setFocus();
        return;
    }
    DefaultSettings s;
    s.theCK = choices_[Storage].value.toLongLong();
    s.theJBR = choices_[Handler].value;
    s.theCGR = choices_[Purchaser].value;
    s.thePZR = choices_[Approver].value;
    s.theFKC = CheckBox5->isChecked();
    s.theTX = CheckBox6->isChecked();
    s.theGH = Edit1->text().toInt();
    s.YJMin = CheckBox7->isChecked();
    s.YJMax = CheckBox8->isChecked();
    s.write(DM().db());
    prompt::info(this, QStringLiteral("默认项设置 保存成功！请重新打开软件！"));
    accept();
    // The defaults are read once per run: the program ends here.
    QCoreApplication::exit(0);
}
