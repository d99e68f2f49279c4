#pragma once

#include <QHash>
#include <QMainWindow>
#include <QSet>
#include <QStringList>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QToolButton;

// The frame of the program: menus, tool bar, background, status bar, and
// the child windows and dialogs the menu opens.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Makes the menus and entries of the granted codes visible; a code that
    // names no entry is skipped.
    void applyGrantedCodes(const QStringList& codes);

    // Runs the command of a menu entry, by its window class or action name,
    // as the menu or a tool button would.
    void runCommand(const QString& window);

    // Opens a registered window.  Child windows opened with a marker close
    // with the next menu command; alert windows are opened without one.
    QWidget* openWindow(const QString& window, const QString& option, bool setMarker);

    // Status bar, defaults, alerts, background, organisation name: done once,
    // right after login.
    void afterLogin();

    QAction* actionFor(const QString& window) const { return actions_.value(window); }
    QList<QMenu*> topMenus() const { return menus_; }
    QList<QToolButton*> toolButtons() const { return toolButtons_; }
    QMdiArea* mdiArea() const { return mdi_; }
    QStringList statusTexts() const;
    bool isMarked(const QString& window) const { return markers_.contains(window); }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    bool closeMarkedChildren(); // false when one stays open
    void loadBackground();
    void applyBackground();
    void showHelp();
    void showWebSite();

    QMdiArea* mdi_ = nullptr;
    QList<QMenu*> menus_;
    QHash<QString, QAction*> actions_;
    QList<QToolButton*> toolButtons_;
    QList<QLabel*> panels_;
    QSet<QString> markers_;
    QPixmap background_;
};
