#pragma once

#include "queries/LineListKind.h"
#include "queries/LineListSums.h"
#include "widgets/ListWindow.h"

#include <functional>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QMenu;

// The line list of a document kind ("物品一览表"): one row per undeleted
// line of an undeleted document, with its header and its item; filters,
// totals of what is listed, export, the item's picture, and in the
// borrowing and requisition lists the status buttons and a return started
// from a line.  The nine named windows are this window with their row of
// LineListKind.
class LineListWindow : public ListWindow {
    Q_OBJECT
public:
    // option "超出归还天数" (the start-up alert) selects that status and
    // lists the overdue lines as soon as the window is shown.
    explicit LineListWindow(const LineListKind& kind, const QString& option = QString(),
                            QWidget* parent = nullptr);

    const LineListKind& lineKind() const { return kind_; }

    // The status buttons' captions, in order.
    static const QString notReturned; // 未还
    static const QString returned;    // 已还
    static const QString allLines;    // 全部
    static const QString overdue;     // 超出归还天数
    // Selects a status button by its caption (nothing else happens).
    void selectStatus(const QString& caption);
    QAbstractButton* statusButton(const QString& caption) const;

    // The line a return starts from, as the list shows it.
    struct ReturnLine {
        QString returner;
        QString code, name, standard, unit, price;
        QString openCount;
        QString aid, sid, lineId;
        QString table; // the line table the return closes
        QString tag;   // the caller tag of the return-in window
    };
    // Opens the return-in window for the line, modally; true when a return
    // was saved.
    using ReturnStarter = std::function<bool(QWidget* parent, const ReturnLine& line)>;
    static void setReturnStarter(ReturnStarter starter);
    // Shows an item's picture: caption (code + " " + name) and item ID.
    using PictureViewer =
        std::function<void(QWidget* parent, const QString& caption, const QString& aid)>;
    static void setPictureViewer(PictureViewer viewer);

    QMenu* lineMenu() const { return menu_; }
    QLabel* totalsLabel(int i) const { return labels_.value(i); }

    void myRef() override;
    void P1Click(); // 查看图片
    void G1Click(); // 归还

    // The count and the totals of the list as filtered now, summed in memory
    // (LineListSums), or none when the statement is the quicker way.
    std::optional<RowSet> sums(Database& db, int minDocuments = LineListSums::documentsWorthAPass);

protected:
    SqlCondition condition() override;
    void afterRef() override;
    // The strip is the list's own, under its captions (filled in afterRef).
    void showStatus(const QStringList&) override {}
    void showEvent(QShowEvent* event) override;

private:
    void buildFilters();
    void buildStatus();
    void buildMenu();
    int currentRow() const;
    SqlCondition statusCondition() const;

    const LineListKind& kind_;
    SqlCondition restriction_; // the user's warehouses
    QButtonGroup* statusGroup_ = nullptr;
    QMenu* menu_ = nullptr;
    QList<QLabel*> labels_;
    LookupBoxes lookups_;
    bool loaded_ = false;
    bool listed_ = false;
    bool queryOnShow_ = false;
};
