/*
 * Main window: an MDI area with menus built from MenuLayout, a tool bar, a five-panel status bar
 * and a picture background. Menu actions are kept by window name in actions_. Every menu entry and
 * tool button goes through runCommand, which requires the entry to be visible and enabled, handles
 * the quit, help and web entries itself, and otherwise closes marked child windows before opening
 * the new one through CommandRegistry. applyGrantedCodes reveals entries by code. afterLogin fills
 * the status bar, loads the defaults and opens the start-up alert windows.
 */
#include "app/TfrmMain.h"

#include "app/AppInfo.h"
#include "app/CommandRegistry.h"
#include "app/MenuLayout.h"
#include "app/StartupAlerts.h"
#include "app/ToolIcons.h"
#include "data/AppSettings.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "platform/PictureFile.h"
#include "platform/PrivateFiles.h"
#include "platform/Prompt.h"
#include "widgets/SlotGuard.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {
// Set only on sub-windows opened by a command. closeMarkedChildren closes just those, so alert
// windows opened without the marker stay open.
const char* const markerProperty = "lansuiMarker";

// Tool buttons in order: caption and the window (or action) of their entry.
const QList<QPair<QString, QString>>& toolCommands() {
    // Position i also selects ToolIcons::icon(i). The second value is the key looked up in
    // actions_ and passed to runCommand.
    static const QList<QPair<QString, QString>> t = {
        {"申请单", "TfrmSQ_In"},  {"采购单", "TfrmIN_CG"},   {"领用单", "TfrmOut_LY"},
        {"借用单", "TfrmOut_JC"}, {"归还单", "TfrmIn_GH"},   {"调拨单", "TfrmDB_In"},
        {"报损单", "TfrmOut_BS"}, {"报溢单", "TfrmIn_BY"},   {"库存物品", "TfrmWare_Q"},
        {"日报表", "TfrmBB_D"},   {"帮助", MenuLayout::helpAction}, {"退出", MenuLayout::quitAction},
    };
    return t;
}
} // namespace

TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(AppInfo::title);
    resize(1360, 690);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // Centring uses the size set by resize just above, so the order matters.
        move(avail.center() - rect().center());
    }

    mdi_ = new QMdiArea(this);
    mdi_->setObjectName(QStringLiteral("mdiArea"));
    // The filter on the viewport lets each resize re-apply the background.
    mdi_->viewport()->installEventFilter(this);
    setCentralWidget(mdi_);

    buildMenus();
    buildToolBar();
    buildStatusBar();
    loadBackground();
}

TfrmMain::~TfrmMain() {
    // Child windows go after our members; they must not clear markers then.
    // Closed ones waiting for deletion are no longer listed but still ours.
    for (QMdiSubWindow* w : mdi_->findChildren<QMdiSubWindow*>())
        disconnect(w, nullptr, this, nullptr);
}

void TfrmMain::buildMenus() {
    const auto& layout = MenuLayout::menus();
    for (int p = 0; p < layout.size(); ++p) {
        const TopMenuDef& top = layout[p];
        QMenu* menu = menuBar()->addMenu(top.caption);
        menu->setObjectName(QStringLiteral("menu%1").arg(p));
        menus_ << menu;
        for (int q = 0; q < top.entries.size(); ++q) {
            const MenuEntryDef& d = top.entries[q];
            // Separators are actions too and receive a code, so q counts them. Codes therefore
            // match positions in menu->actions(), which is what applyGrantedCodes indexes.
            QAction* a = d.isSeparator() ? menu->addSeparator()
                                         : menu->addAction(MenuLayout::actionText(d));
            a->setObjectName(QStringLiteral("action%1").arg(MenuLayout::code(p, q)));
            a->setProperty("rightCode", MenuLayout::code(p, q));
            if (!d.isSeparator()) {
                // If two entries name the same window, the later action is the one kept here and
                // found by runCommand and the tool bar.
                actions_.insert(d.window, a);
                const QString window = d.window;
                connect(a, &QAction::triggered, this, [this, window] { runCommand(window); });
                const bool isAction = window == MenuLayout::quitAction ||
                                      window == MenuLayout::helpAction ||
                                      window == MenuLayout::webAction;
                // An entry whose window does not exist yet is greyed.
                a->setEnabled(isAction || CommandRegistry::instance().has(window));
            }
            // Grantable entries start hidden, except 退出.
            if (top.grantable && d.window != MenuLayout::quitAction)
                a->setVisible(false);
        }
        // Menus 物品 … 基础设置 show once one of their entries is granted.
        if (top.grantable && p > 0)
            menu->menuAction()->setVisible(false);
    }
}

void TfrmMain::buildToolBar() {
    QToolBar* bar = addToolBar(QStringLiteral("tools"));
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFixedHeight(66);
    bar->setIconSize(QSize(36, 36));
    const auto& tools = toolCommands();
    for (int i = 0; i < tools.size(); ++i) {
        auto* b = new QToolButton(bar);
        b->setObjectName(QStringLiteral("tool%1").arg(i));
        b->setText(tools[i].first);
        b->setIcon(ToolIcons::icon(i));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFixedSize(60, 60);
        const QString window = tools[i].second;
        connect(b, &QToolButton::clicked, this, [this, window] { runCommand(window); });
        // The button looks as its menu entry is: greyed when the entry is
        // disabled or not granted.
        if (QAction* a = actions_.value(window)) {
            // A button is enabled only while its action is both enabled and visible.
            // QAction::changed fires on either change, and follow() is also called once here to
            // set the initial state.
            auto follow = [b, a] { b->setEnabled(a->isEnabled() && a->isVisible()); };
            connect(a, &QAction::changed, b, follow);
            follow();
        }
        bar->addWidget(b);
        toolButtons_ << b;
    }
}

void TfrmMain::buildStatusBar() {
    // Parallel arrays for the five panels; panels 2 and 4 start empty and are filled by
    // afterLogin.
    const int widths[] = {150, 120, 120, 120, 120};
    const QString texts[] = {AppInfo::title, QStringLiteral("当前登录用户："), QString(),
                             QStringLiteral("当前系统日期："), QString()};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(texts[i], this);
        l->setObjectName(QStringLiteral("panel%1").arg(i));
        l->setFixedWidth(widths[i]);
        l->setFrameShape(QFrame::StyledPanel);
        // The caption panels 1 and 3 are right-aligned so they sit against the value panels beside
        // them.
        if (i == 1 || i == 3)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        statusBar()->addWidget(l);
        panels_ << l;
    }
}

QStringList TfrmMain::statusTexts() const {
    QStringList out;
    for (QLabel* l : panels_)
        out << l->text();
    return out;
}

void TfrmMain::applyGrantedCodes(const QStringList& codes) {
    for (const QString& code : codes) {
        // A code is three characters: one digit for the menu and two for the entry. For example,
        // "103" gives p = 1 and q = 3, the fourth action of the second menu, counting separators.
        if (code.size() != 3)
            continue;
        bool okP = false, okQ = false;
        const int p = code.left(1).toInt(&okP);
        const int q = code.mid(1).toInt(&okQ);
        if (!okP || !okQ || p < 0 || p >= menus_.size())
            continue;
        const QList<QAction*> entries = menus_[p]->actions();
        if (q < 0 || q >= entries.size())
            continue;
        // Revealing an entry also reveals its menu title.
        menus_[p]->menuAction()->setVisible(true);
        entries[q]->setVisible(true);
    }
}

bool TfrmMain::closeMarkedChildren() {
    bool closed = true;
    for (QMdiSubWindow* w : mdi_->subWindowList())
        if (w->property(markerProperty).toBool())
            closed = w->close() && closed; // a window with an unsaved edit may stay
    return closed;
}

QWidget* TfrmMain::openWindow(const QString& window, const QString& option, bool setMarker) {
    CommandRegistry& reg = CommandRegistry::instance();
    if (!reg.has(window))
        return nullptr;
    // A modal entry is created with this window as parent, run to completion and deleted on close.
    // nullptr is returned because it no longer exists.
    if (reg.kind(window) == CommandRegistry::Kind::Modal) {
        QWidget* w = reg.create(window, this, option);
        auto* dialog = qobject_cast<QDialog*>(w);
        if (dialog) {
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            dialog->setWindowModality(Qt::ApplicationModal);
            dialog->exec();
        } else {
            delete w; // a modal entry must make a dialog
        }
        return nullptr;
    }
    // A non-modal window is created without a parent; addSubWindow then reparents it. Both the
    // widget and its frame delete themselves on close.
    QWidget* w = reg.create(window, nullptr, option);
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = mdi_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (setMarker) {
        markers_.insert(window);
        sub->setProperty(markerProperty, true);
        // The name leaves markers_ when its frame is destroyed.
        connect(sub, &QObject::destroyed, this, [this, window] { markers_.remove(window); });
    }
    sub->showMaximized();
    return w;
}

void TfrmMain::runCommand(const QString& window) {
    QAction* a = actions_.value(window);
    if (!a)
        return;
    // Tool buttons (and 物品申请查询) check their own menu entry first.
    if (!a->isVisible() || !a->isEnabled())
        return;
    if (window == MenuLayout::quitAction) {
        close();
        return;
    }
    if (window == MenuLayout::helpAction) {
        showHelp();
        return;
    }
    if (window == MenuLayout::webAction) {
        showWebSite();
        return;
    }
    if (!closeMarkedChildren())
        return; // the clerk stayed with an edit
    // Building a window may read the database: an error stops here.
    SlotGuard::run(this, [&] { openWindow(window, QString(), true); });
}

void TfrmMain::afterLogin() {
    const LoginContext& ctx = LoginContext::current();
    // Panels 2 and 4 are the value panels left empty by buildStatusBar.
    panels_[2]->setText(ctx.UserName);
    panels_[4]->setText(ctx.WorkDate);

    // Each step on its own: a failing alert does not keep the others away.
    SlotGuard::run(this, [] { StartupAlerts::loadDefaults(); });
    // If loadDefaults failed, d holds whatever it got to after its reset.
    const RunDefaults& d = RunDefaults::current();
    SlotGuard::run(this, [&] {
        // The flag is checked first, so the query runs only when the alert is switched on. The
        // window opens without a marker, so a later command does not close it.
        if (d.theTX && StartupAlerts::anyOverdueBorrow())
            openWindow(QStringLiteral("TfrmYLB_JC"), QStringLiteral("超出归还天数"), false);
    });
    SlotGuard::run(this, [&] {
        if (d.YJMin && StartupAlerts::anyBelowMinimum())
            openWindow(QStringLiteral("TfrmWare_Q"), QStringLiteral("低于最低库存"), false);
    });
    SlotGuard::run(this, [&] {
        if (d.YJMax && StartupAlerts::anyAboveMaximum())
            openWindow(QStringLiteral("TfrmWare_Q"), QStringLiteral("高于最高库存"), false);
    });
    // Reloaded because AppPath may have been empty at construction, which left the built-in
    // background.
    loadBackground();
}

void TfrmMain::loadBackground() {
    const QString appPath = LoginContext::current().AppPath;
    const QString path = appPath + QStringLiteral("bj.jpg");
    background_ = QPixmap();
    // Read scaled to a large screen's size at most; a picture that cannot be
    // read leaves the built-in background.
    QImage image;
    if (!appPath.isEmpty() && QFileInfo::exists(path) &&
        PictureFile::read(path, &image, nullptr, qint64(3840) * 2160))
        background_ = QPixmap::fromImage(image);
    applyBackground();
}

void TfrmMain::applyBackground() {
    const QSize size = mdi_->viewport()->size();
    // A null picture falls back to a generated background of the viewport's size; otherwise the
    // picture is stretched to fill it, ignoring its aspect ratio.
    mdi_->setBackground(background_.isNull()
                            ? ToolIcons::background(size)
                            : background_.scaled(size, Qt::IgnoreAspectRatio,
                                                 Qt::SmoothTransformation));
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The event is still passed on to the base filter.
    if (watched == mdi_->viewport() && event->type() == QEvent::Resize)
        applyBackground();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::showHelp() {
    // The manual ships inside the program; it is written out so the
    // browser can show it, into the user's private folder (a fixed name in a
    // shared folder could be a link planted by someone else).
    QFile source(QStringLiteral(":/manual/manual.html"));
    QString error;
    const QString dir = PrivateFiles::folder(&error);
    // Any of three failures ends here: no private folder, the manual not opening, or the write
    // failing. The message uses the folder or write error when one was set, and otherwise the
    // source file's error.
    if (dir.isEmpty() || !source.open(QIODevice::ReadOnly) ||
        !PrivateFiles::replaceFile(dir, QStringLiteral("lansui-manual.html"), source.readAll(),
                                   &error)) {
        prompt::error(this, QStringLiteral("无法打开帮助文件：%1")
                                .arg(error.isEmpty() ? source.errorString() : error));
        return;
    }
    // The same folder and name that replaceFile just wrote.
    const QString target = dir + QStringLiteral("/lansui-manual.html");
    if (!Desktop::open(QUrl::fromLocalFile(target)))
        prompt::info(this, QStringLiteral("无法打开浏览器。帮助文件在：%1")
                               .arg(QDir::toNativeSeparators(target)));
}

void TfrmMain::showWebSite() {
    const QString address = AppSettings::webAddress();
    if (!Desktop::open(QUrl(address)))
        prompt::info(this, QStringLiteral("无法打开浏览器。网址：%1").arg(address));
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    if (!prompt::question(this, QStringLiteral("确认要退出 %1 吗？ ^_^ ").arg(AppInfo::title),
                          QStringLiteral("确认退出"), true)) {
        event->ignore();
        return;
    }
    // Child windows close first, so that an unsaved edit is asked about.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // So do open entry windows: a document typed and not saved is asked about.
    for (QDialog* dialog : findChildren<QDialog*>())
        if (dialog->isVisible() && dialog->inherits("EntryWindow") && !dialog->close()) {
            event->ignore();
            return;
        }
    event->accept();
}
