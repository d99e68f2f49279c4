#pragma once

#include "catalogue/ArticleBoxes.h"
#include "catalogue/ArticleService.h"

#include <QDialog>
#include <QHash>
#include <optional>

class QPushButton;
class QVBoxLayout;

// The item dialogs 物品信息, 修改物品拼音码, 预警设置 and 物品录入: the group
// of item boxes, the dialog's own groups below it, and "保存" and "退出".
// The opener sets theAID (and theFrom) and shows the dialog modally; the
// item is read when the dialog is first shown.
class ArticleDialog : public QDialog {
    Q_OBJECT
public:
    QString theAID;  // the item's ID
    QString theFrom; // the opening window, for the opener's own use

    ArticleBoxes* boxes() const { return boxes_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    // The item as read on show; nothing when theAID names no item.
    const std::optional<Article>& loaded() const { return loaded_; }

signals:
    // After a successful save, once the dialog is closed: the opener
    // refreshes what it shows of the item.
    void saved(qint64 aid);

protected:
    ArticleDialog(const QString& name, const QString& caption, ArticleBoxes::Order order,
                  QWidget* parent);

    // Adds a group between the item boxes and the buttons.
    void addGroup(QWidget* group);
    // A box outside the item group that a refusal may focus.
    void addFieldBox(const QString& column, QWidget* box);
    // Enter walks these boxes (the item boxes first) and saves from the last.
    void chainEnter(const QList<QWidget*>& extra);

    // Reads theAID into the boxes (on the first show).
    virtual void load();
    // The box focused when the dialog shows.
    virtual QWidget* firstBox() const;
    // The dialog's save; DatabaseError is caught by the caller.
    virtual void save() = 0;
    // Shows a refusal and focuses its box; true when there was one.
    bool refuse(const Refusal& r);
    // The item is gone (deleted meanwhile): nothing was written.
    void itemGone();

    void showEvent(QShowEvent* event) override;

    ArticleService service_;
    std::optional<Article> loaded_;

private:
    void runSave();

    ArticleBoxes* boxes_;
    QVBoxLayout* groups_;
    QPushButton* saveButton_;
    QPushButton* exitButton_;
    QHash<QString, QWidget*> fieldBoxes_;
    bool shown_ = false;
};
