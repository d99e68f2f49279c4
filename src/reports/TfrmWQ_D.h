#pragma once

#include "data/RowSet.h"

#include <QDialog>

class QCheckBox;
class QDateEdit;
class QPushButton;

// 查看物品流动报表: the movement summary spreadsheet of the rows of the stock
// list that opened it, for all dates or a period of document dates.  The
// work shows its progress and can be cancelled.
class TfrmWQ_D : public QDialog {
    Q_OBJECT
public:
    TfrmWQ_D(RowSet rows, QWidget* parent = nullptr);

    QCheckBox* dateBox() const { return dates_; }
    QDateEdit* fromBox() const { return from_; }
    QDateEdit* toBox() const { return to_; }
    QPushButton* excelButton() const { return excel_; }

    // Writes the sheet to path (empty: a new private file, then opened).
    // Returns the file written, or empty when cancelled or refused.
    QString BitBtn1Click(const QString& path = QString());

private:
    RowSet rows_;
    QCheckBox* dates_;
    QDateEdit* from_;
    QDateEdit* to_;
    QPushButton* excel_;
};
