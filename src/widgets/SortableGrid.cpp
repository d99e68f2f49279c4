#include "widgets/SortableGrid.h"

#include "widgets/RowSetModel.h"

#include <QApplication>
#include <QFontMetrics>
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
    // The list fills the window's width: the last shown column takes the rest.
    horizontalHeader()->setStretchLastSection(true);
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
            setColumnWidth(c, std::clamp(contentWidth(c), 60, 300));
        }
    }
}

int SortableGrid::contentWidth(int column) const {
    // Every row counts, not only those in view, so that no value is cut
    // after a sort brings it up.  Only the texts that may be the widest
    // are measured.
    const RowSet& rows = model_->rowSet();
    QVector<int> sizes(rows.count());
    int widest = 0;
    for (int r = 0; r < rows.count(); ++r) {
        sizes[r] = rows.textWidth(r, column);
        widest = std::max(widest, sizes[r]);
    }
    const QFontMetrics cell(font());
    int width = 0;
    int measured = 0;
    for (int r = 0; r < rows.count() && measured < 64; ++r)
        if (sizes[r] + 2 >= widest) {
            width = std::max(width, cell.horizontalAdvance(rows.text(r, column)));
            ++measured;
        }
    // The title in bold, as a sorted title shows.
    QFont bold = horizontalHeader()->font();
    bold.setBold(true);
    const int title = QFontMetrics(bold).horizontalAdvance(rows.columns().at(column));
    return std::max(width + 12, title + 16);
}

void SortableGrid::titleClicked(int section) {
    if (!titleSort_ || !model_)
        return;
    // Sorting 400,000 names takes a second or two.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    struct Restore {
        ~Restore() { QApplication::restoreOverrideCursor(); }
    } restore;
    model_->toggleSort(section);
}
