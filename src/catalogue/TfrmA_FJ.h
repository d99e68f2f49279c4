#pragma once

#include "catalogue/AccessoryService.h"

#include <QDialog>

class QAction;
class QLineEdit;
class QPushButton;
class RowSetModel;
class SortableGrid;

// 附件管理: lists, adds and deletes an item's accessories; stays open for
// further ones.  The caption is the item's code and name followed by
// " 附件管理".
class TfrmA_FJ : public QDialog {
    Q_OBJECT
public:
    explicit TfrmA_FJ(QWidget* parent = nullptr);

    QString theAID;  // the item's ID
    QString theFrom; // "Article_M", "Article_Q" or "Ware_Q": the opening window

    SortableGrid* grid() const { return grid_; }
    QLineEdit* nameBox() const { return name_; }
    QLineEdit* countBox() const { return count_; }
    QLineEdit* remarkBox() const { return remark_; }
    QPushButton* saveButton() const { return saveButton_; }
    QPushButton* exitButton() const { return exitButton_; }
    QAction* deleteAction() const { return deleteAction_; }

    // Reads the accessory list again.
    void myRef();

signals:
    // When the dialog closes, however it closes: the opener reloads what it
    // shows of the item (its accessory count).
    void closed(qint64 aid);

public slots:
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BitBtn1Click(); // 保存
    void N1Click();      // 删除 in the list's menu
    qint64 aid() const;

    AccessoryService service_;
    RowSetModel* model_;
    SortableGrid* grid_;
    QLineEdit* name_;
    QLineEdit* count_;
    QLineEdit* remark_;
    QPushButton* saveButton_;
    QPushButton* exitButton_;
    QAction* deleteAction_;
    bool shown_ = false;
};
