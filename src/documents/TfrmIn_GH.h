#pragma once

#include "documents/EntryWindow.h"
#include "documents/ReturnInPlan.h"

// 归还入库单: a person brings back borrowed or requisitioned items.  Each
// line returns part of one open line, into that line's warehouse.
//
// Opened from a line list ("归还"): the list calls openWithLine() before
// showing and connects documentSaved() to its refresh; the window closes
// itself after that save.
class TfrmIn_GH : public EntryWindow {
    Q_OBJECT
public:
    explicit TfrmIn_GH(QWidget* parent = nullptr);

    // "YLB_JC" or "YLB_LY" when opened from the borrow or requisition line
    // list; empty from the menu.
    QString theFrom;

    // The returner, then line 1 as a lookup fills it (the cells of
    // PickerQueries::openLineCells).
    void openWithLine(const QString& returner, const QHash<int, QString>& cells,
                      const QString& from);

    QLineEdit* returner() const { return returner_; }
    QLineEdit* handler() const { return handler_; }

protected:
    SavePlan& plan() override;
    void showEvent(QShowEvent* event) override;

private:
    ReturnInPlan plan_;
    QLineEdit* returner_;
    QLineEdit* handler_;
    QHash<int, QString> pending_; // the line to put in once the grid is set up
};
