#pragma once

#include "data/SqlCondition.h"

#include <QDialog>

class QLabel;
class QPushButton;
class RowSetModel;
class SortableGrid;

// The lists behind a statistics window's context menu: the items, or the
// persons, that had no document of the kind in the period.  Modal; reads
// its list when shown; "Excel" writes a plain sheet (not bound by the export
// right) and "退出" closes.
class StatisticsDrillDown : public QDialog {
    Q_OBJECT
public:
    enum class Subject { Items, Persons };
    StatisticsDrillDown(Subject subject, QWidget* parent = nullptr);

    // The condition appended to the list's statement (set by the opener).
    void setFilter(const SqlCondition& filter) { filter_ = filter; }
    // The statement and values as run.
    QString statement() const;

    // The filters the windows of a document kind hand over: the items on no
    // valid line of the kind, the persons named on no valid document, within
    // the dates when given.
    static SqlCondition itemsFilter(const QString& header, const QString& from = QString(),
                                    const QString& to = QString());
    static SqlCondition personsFilter(const QString& header, const QString& from = QString(),
                                      const QString& to = QString());

    RowSetModel* model() const { return model_; }
    SortableGrid* grid() const { return grid_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* exportButton() const { return export_; }

    // Reads the list (done when shown).
    void myRef();
    QString exportList(const QString& path = QString());

protected:
    void showEvent(QShowEvent* event) override;

private:
    Subject subject_;
    SqlCondition filter_;
    RowSetModel* model_;
    SortableGrid* grid_;
    QLabel* count_;
    QPushButton* export_;
    bool loaded_ = false;
};

class TfrmW_A : public StatisticsDrillDown {
    Q_OBJECT
public:
    explicit TfrmW_A(QWidget* parent = nullptr) : StatisticsDrillDown(Subject::Items, parent) {}
};

class TfrmW_P : public StatisticsDrillDown {
    Q_OBJECT
public:
    explicit TfrmW_P(QWidget* parent = nullptr) : StatisticsDrillDown(Subject::Persons, parent) {}
};
