/*
 * Login dialog: a painted banner above a user combo box and a masked password box, with 登录 and 退出
 * buttons. The user list model is attached from the data module on the first show, with nothing
 * selected. 登录 passes the chosen name and typed password to LoginService::login. A missing name or
 * a wrong password moves focus back to the field concerned. On success, TfrmChangePass may open
 * first for an initial password; then the dialog hides and emits loggedIn. The database work in
 * showEvent and in the click runs through SlotGuard::run.
 */
#include "app/TfrmLogin.h"

#include "admin/TfrmChangePass.h"
#include "admin/UserAccounts.h"
#include "app/AppInfo.h"
#include "app/LoginService.h"
#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/SlotGuard.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

// The strip across the top of the window: the program's name on a band.
class Banner : public QWidget {
public:
    explicit Banner(QWidget* parent) : QWidget(parent) {
        // The fixed height keeps the banner from stretching when the layout sizes the dialog.
        setFixedHeight(73);
        setObjectName(QStringLiteral("banner"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The gradient runs horizontally from the left edge to the right edge at the current
        // width, so it follows any resize.
        QLinearGradient g(0, 0, width(), 0);
        g.setColorAt(0, QColor(0x1f, 0x5f, 0x8b));
        g.setColorAt(1, QColor(0x5f, 0xa8, 0xd3));
        p.fillRect(rect(), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setPointSize(18);
        f.setBold(true);
        p.setFont(f);
        // The title is inset 20 pixels from the left and centred vertically.
        p.drawText(rect().adjusted(20, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, AppInfo::title);
    }
};

} // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TfrmLogin"));
    setWindowTitle(QStringLiteral("软件登录"));
    // CustomizeWindowHint with only the title and close hints leaves out minimise and maximise
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 12);
    outer->addWidget(new Banner(this));

    auto* group = new QGroupBox(QStringLiteral("软件登录"), this);
    auto* form = new QFormLayout(group);
    form->setContentsMargins(30, 16, 30, 12);
    form->setVerticalSpacing(12);
    QFont bold = font();
    bold.setBold(true);

    ComboBox1 = new QComboBox(group);
    ComboBox1->setObjectName(QStringLiteral("userBox"));
    ComboBox1->setFont(bold);
    ComboBox1->setMinimumWidth(200);
    form->addRow(QStringLiteral("用  户  名："), ComboBox1);

    Edit1 = new QLineEdit(group);
    Edit1->setObjectName(QStringLiteral("passwordBox"));
    Edit1->setFont(bold);
    // The password box accepts at most 12 characters.
    Edit1->setMaxLength(12);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet(QStringLiteral("lineedit-password-character: 64;")); // "@"
    form->addRow(QStringLiteral("密        码："), Edit1);

    auto* groupRow = new QHBoxLayout;
    groupRow->setContentsMargins(12, 8, 12, 0);
    groupRow->addWidget(group);
    outer->addLayout(groupRow);

    BitBtn1 = new QPushButton(QStringLiteral("登录"), this);
    BitBtn1->setObjectName(QStringLiteral("loginButton"));
    // Enter triggers 登录. 退出 is never auto-default, so Enter cannot quit.
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("退出"), this);
    BitBtn2->setObjectName(QStringLiteral("quitButton"));
    BitBtn2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(24);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    outer->addSpacing(6);
    outer->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TfrmLogin::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a user moves focus straight to the password.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this, [this] { Edit1->setFocus(); });

    // The width is fixed at 420 and the height comes from the finished layout, so this must follow
    // every addWidget.
    setFixedSize(420, sizeHint().height());
}

void TfrmLogin::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Without this guard, showing the dialog again would reset the model and clear the user's
    // selection.
    if (usersLoaded_)
        return;
    usersLoaded_ = true;
    // The user list is read when the window first shows, never while it is built.
    SlotGuard::run(this, [this] {
        ComboBox1->setModel(DM().DBComSUser());
        // No user is preselected; logging in without choosing one yields NoUserName.
        ComboBox1->setCurrentIndex(-1);
    });
}

void TfrmLogin::BitBtn1Click() {
    SlotGuard::run(this, [this] { tryLogin(); });
}

void TfrmLogin::tryLogin() {
    // With no selected index the name is empty, whatever text the box shows.
    const QString name = ComboBox1->currentIndex() >= 0 ? ComboBox1->currentText() : QString();
    switch (LoginService::login(name, Edit1->text())) {
    case LoginService::Result::NoUserName:
        prompt::info(this, QStringLiteral("用户名 不能为空！请选择 用户名！"));
        ComboBox1->setFocus();
        return;
    case LoginService::Result::WrongPassword:
        prompt::info(this, QStringLiteral("密码错误，请重新录入密码！"));
        Edit1->setFocus();
        return;
    case LoginService::Result::Ok:
        break;
    }
    // A password an administrator handed out is known to them: the user is
    // asked for their own (they may leave it for later).
    if (UserAccounts::isInitialPassword(Edit1->text())) {
        // The change dialog is local and modal. Login carries on after exec whatever the user
        // chose there.
        TfrmChangePass change(this);
        change.askForNewPassword(Edit1->text());
        change.exec();
    }
    hide();
    // Emitted only after the dialog is hidden, so a receiver can show the main window in its
    // place.
    emit loggedIn();
}
