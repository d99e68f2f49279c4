#pragma once

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;

// 数据清空: empties the ticked groups of data, each confirmed on its own, in
// one transaction; the program then ends so that the next start reads the
// emptied tables afresh.
class TfrmClean : public QDialog {
    Q_OBJECT
public:
    explicit TfrmClean(QWidget* parent = nullptr);

    // One box per group, in the order of DataClearing::groups().
    const QList<QCheckBox*>& boxes() const { return boxes_; }
    QPushButton* clearButton() const { return BitBtn1; }

private:
    void BitBtn1Click();

    QList<QCheckBox*> boxes_;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};
