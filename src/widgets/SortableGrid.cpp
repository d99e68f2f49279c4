#include "widgets/SortableGrid.h"

#include "widgets/RowSetModel.h"

#include <QHeaderView>

SortableGrid::SortableGrid(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAlternatingRowColors(true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->setMinimumWidth(28);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SortableGrid::titleClicked);
}

void SortableGrid::setRowSetModel(RowSetModel* model) {
    disconnect(resetConnection_);
    model_ = model;
    setModel(model);
    // A reset (reload or sort) forgets hidden sections and widths.
    resetConnection_ =
        connect(model, &QAbstractItemModel::modelReset, this, &SortableGrid::applyColumns);
    applyColumns();
}

void SortableGrid::setHiddenColumns(const QStringList& columns) {
    hidden_ = columns;
    applyColumns();
}

void SortableGrid::setColumnWidthByName(const QString& column, int width) {
    widths_.insert(column.toLower(), width);
    applyColumns();
}

int SortableGrid::columnOf(const QString& name) const {
    return model_ ? model_->columnOf(name) : -1;
}

void SortableGrid::applyColumns() {
    if (!model_)
        return;
    const QStringList& columns = model_->rowSet().columns();
    for (int c = 0; c < columns.size(); ++c) {
        const QString key = columns[c].toLower();
        bool hide = false;
        for (const QString& h : hidden_)
            hide = hide || h.toLower() == key;
        setColumnHidden(c, hide);
        const auto w = widths_.constFind(key);
        if (w != widths_.constEnd()) {
            setColumnWidth(c, *w);
        } else if (!hide) {
            // Columns without a set width fit their contents, within reason.
            resizeColumnToContents(c);
            setColumnWidth(c, std::clamp(columnWidth(c) + 8, 60, 300));
        }
    }
}

void SortableGrid::titleClicked(int section) {
    if (!titleSort_ || !model_)
        return;
    model_->toggleSort(section);
}
