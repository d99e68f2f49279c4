#pragma once

#include "reports/PeriodReport.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QProgressBar;
class QPushButton;
class RowSetModel;
class SortableGrid;

// The day, month and year report window: the range and warehouse, "统计",
// "Excel" and "退出", a progress bar and the grid of period rows.  The three
// named windows differ only in the period length.
class PeriodReportWindow : public QWidget {
    Q_OBJECT
public:
    explicit PeriodReportWindow(PeriodReport::Length length, QWidget* parent = nullptr);

    PeriodReport::Length length() const { return length_; }
    QDateEdit* fromEdit() const { return from_; }
    QDateEdit* toEdit() const { return to_; }
    QCheckBox* warehouseTick() const { return storageTick_; }
    QComboBox* warehouseBox() const { return storage_; }
    QPushButton* runButton() const { return run_; }
    QPushButton* exportButton() const { return export_; }
    QProgressBar* progressBar() const { return progress_; }
    RowSetModel* model() const { return model_; }
    SortableGrid* grid() const { return grid_; }

    // "统计": throws DatabaseError.
    void BitBtn1Click();
    // "Excel": the rows shown; returns the file written or empty.
    QString BitBtn3Click(const QString& path = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    void closeWindow();

    PeriodReport::Length length_;
    QCheckBox* dateTick_;
    QDateEdit* from_;
    QDateEdit* to_;
    QCheckBox* storageTick_;
    QComboBox* storage_;
    QPushButton* run_;
    QPushButton* export_;
    QPushButton* exit_;
    QProgressBar* progress_;
    RowSetModel* model_;
    SortableGrid* grid_;
    bool loaded_ = false;
};
