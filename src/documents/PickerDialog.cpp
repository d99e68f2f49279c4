/*
 * Supplies the list, keys and closing behaviour of every picker, leaving what a taken row means to
 * the subclass's take(). The grid shows a RowSetModel. Enter, a double click or select-all call
 * take() and then accept the dialog, and Escape rejects it. Keys reach the grid through this
 * dialog's event filter, and the grid gets focus when the dialog shows.
 */
#include "documents/PickerDialog.h"

#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Cells not selected are painted pale green on odd records and in the
// tooltip colour on even ones, then drawn as usual.
class StripeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (!(option.state & QStyle::State_Selected)) {
            // Records count from 1: grid row 0 is record 1, which is odd, so it gets the green.
            const bool odd = (index.row() + 1) % 2 == 1;
            painter->fillRect(option.rect, odd ? QColor(191, 255, 223)
                                               : option.palette.color(QPalette::ToolTipBase));
        }
        QStyledItemDelegate::paint(painter, option, index);
    }
};

} // namespace

PickerDialog::PickerDialog(const QString& name, const QString& caption, const QSize& size,
                           QWidget* parent)
    : QDialog(parent), layout_(new QVBoxLayout(this)), grid_(new SortableGrid(this)),
      model_(new RowSetModel(this)) {
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    resize(size);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(grid_);
    grid_->setObjectName(QStringLiteral("DBGrid1"));
    // Alternating colours are turned off so that the delegate alone decides the stripes.
    grid_->setAlternatingRowColors(false);
    grid_->setItemDelegate(new StripeDelegate(grid_));
    grid_->setRowSetModel(model_);
    grid_->setTitleSort(true);
    // The grid's keys pass through eventFilter before the grid handles them.
    grid_->installEventFilter(this);
    connect(grid_, &QAbstractItemView::doubleClicked, this, [this] { takeCurrent(); });
}

void PickerDialog::setRows(RowSet rows) {
    model_->setRowSet(std::move(rows));
    // The first row becomes current, so Enter right after opening takes it.
    if (model_->dataRowCount() > 0)
        grid_->setCurrentIndex(model_->index(0, 0));
}

void PickerDialog::setColumns(const QList<QPair<QString, int>>& widths, const QStringList& hidden) {
    for (const auto& w : widths)
        grid_->setColumnWidthByName(w.first, w.second);
    grid_->setHiddenColumns(hidden);
}

void PickerDialog::enableSelectAll() {
    auto* all = new QAction(QStringLiteral("全选 &A"), grid_);
    all->setObjectName(QStringLiteral("selectAll"));
    connect(all, &QAction::triggered, this, &PickerDialog::takeAll);
    grid_->addAction(all);
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PickerDialog::takeCurrent() {
    const int row = grid_->currentIndex().row();
    // The dialog closes even when there is no current data row, and then nothing is taken.
    if (row >= 0 && row < model_->dataRowCount())
        take(row);
    accept();
}

void PickerDialog::takeAll() {
    // With no rows, select-all does nothing and the dialog stays open.
    if (model_->dataRowCount() == 0)
        return;
    for (int row = 0; row < model_->dataRowCount(); ++row) {
        take(row);
        afterEachOfAll();
    }
    accept();
}

bool PickerDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            takeCurrent();
            return true;
        case Qt::Key_Escape:
            reject();
            return true;
        default:
            // Moving keys work as usual; typed characters are ignored.
            if (!key->text().isEmpty() && key->text().at(0).isPrint())
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PickerDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Putting focus on the grid lets the event filter see Enter and Escape at once.
    grid_->setFocus();
}
