#pragma once

#include "documents/LinePicker.h"

class QRadioButton;

// Returner + " 借用 物品 查找": the returner's open borrow lines, or with
// "领用物品" chosen the open requisition lines, for the return-in lines.
// The picker reads its own list (myRef) from the inputs the opener sets.
class TfrmFindArticle4 : public LinePicker {
    Q_OBJECT
public:
    explicit TfrmFindArticle4(LineReceiver& receiver, QWidget* parent = nullptr);

    QString returner;       // the return-in window's returner
    QString search;         // the code cell of its current line
    QStringList theExclude; // items already on the return-in document

    // Reads the list for the chosen radio button; throws DatabaseError.
    void myRef();
    QRadioButton* requisitionButton() const { return requisition_; }
    QRadioButton* borrowButton() const { return borrow_; }
    QString sourceTable() const;

protected:
    QHash<int, QString> cells(int row) const override;

private:
    void radioClicked();

    QRadioButton* requisition_;
    QRadioButton* borrow_;
};
