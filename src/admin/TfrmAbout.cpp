#include "admin/TfrmAbout.h"

#include "data/AppSettings.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "platform/Prompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmAbout"));
    setWindowTitle(QStringLiteral("关于"));
    const LoginContext& ctx = LoginContext::current();
    auto* group = new QGroupBox(QStringLiteral("软件信息"), this);
    auto* form = new QFormLayout(group);
    form->setVerticalSpacing(10);
    auto line = [group](const QString& text, const char* name) {
        auto* l = new QLabel(text, group);
        l->setObjectName(QLatin1String(name));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        return l;
    };
    form->addRow(QStringLiteral("软件名称："),
                 line(QStringLiteral("岚穗物品管理软件"), "nameLabel"));
    unit_ = line(RunDefaults::current().UnitName, "unitLabel");
    form->addRow(QStringLiteral("使  用  权："), unit_);
    version_ = line(ctx.VersionText + QLatin1Char(' ') + ctx.Edition, "versionLabel");
    form->addRow(QStringLiteral("产品版本："), version_);
    const QString address = AppSettings::webAddress();
    web_ = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), group);
    web_->setObjectName(QStringLiteral("webLabel"));
    web_->setTextFormat(Qt::RichText);
    web_->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    form->addRow(QStringLiteral("岚穗网站："), web_);
    connect(web_, &QLabel::linkActivated, this, [this, address] {
        if (!Desktop::open(QUrl(address)))
            prompt::info(this, QStringLiteral("无法打开浏览器。网址：%1").arg(address));
    });

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    auto* bar = new QHBoxLayout;
    bar->addStretch(1);
    bar->addWidget(ok);
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(bar);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}
