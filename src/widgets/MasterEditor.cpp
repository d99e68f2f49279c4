#include "widgets/MasterEditor.h"

#include "data/TfrmDM.h"
#include "widgets/EditCycle.h"
#include "widgets/EditPanel.h"
#include "widgets/RecordNavigator.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

MasterEditor::MasterEditor(EditDescriptor descriptor, const QString& caption, QWidget* parent)
    : QWidget(parent) {
    setWindowTitle(caption);
    const QString key = descriptor.key;
    QStringList hidden = descriptor.hiddenColumns;
    if (!hidden.contains(key, Qt::CaseInsensitive))
        hidden << key;
    const auto widths = descriptor.columnWidths;
    const bool titleSort = descriptor.titleSort;

    cycle_ = new EditCycle(std::move(descriptor), DM().db(), this);
    cycle_->setPromptParent(this);

    grid_ = new SortableGrid(this);
    grid_->setObjectName(QStringLiteral("listGrid"));
    grid_->setTitleSort(titleSort);
    grid_->setHiddenColumns(hidden);
    for (const auto& w : widths)
        grid_->setColumnWidthByName(w.first, w.second);
    grid_->setRowSetModel(cycle_->model());

    panel_ = new EditPanel(cycle_, this);
    navigator_ = new RecordNavigator(this);

    struct Spec {
        const char* name;
        const char* text;
    };
    const Spec specs[7] = {
        {"newButton", "新增（&N）"},     {"modifyButton", "修改（&E）"},
        {"saveNewButton", "保存（&S）"}, {"saveEditButton", "保存（&S）"},
        {"cancelButton", "取消（&C）"},  {"deleteButton", "删除（&D）"},
        {"exitButton", "退出（&X）"},
    };
    auto* bar = new QHBoxLayout;
    bar->addWidget(navigator_);
    bar->addSpacing(16);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(specs[i].text), this);
        b->setObjectName(QLatin1String(specs[i].name));
        b->setAutoDefault(true); // Enter on a focused button presses it
        b->setMinimumWidth(96);
        bar->addWidget(b);
        buttons_[i] = b;
    }
    bar->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(panel_);
    layout->addLayout(bar);

    // Tab runs through the boxes, then the buttons.
    QWidget* previous = panel_->boxesInOrder().isEmpty() ? nullptr : panel_->boxesInOrder().last();
    for (QPushButton* b : buttons_) {
        if (previous)
            setTabOrder(previous, b);
        previous = b;
    }

    connect(newButton(), &QPushButton::clicked, cycle_, &EditCycle::append);
    connect(modifyButton(), &QPushButton::clicked, cycle_, &EditCycle::modify);
    connect(saveNewButton(), &QPushButton::clicked, cycle_, &EditCycle::save);
    connect(saveEditButton(), &QPushButton::clicked, cycle_, &EditCycle::save);
    connect(cancelButton(), &QPushButton::clicked, cycle_, &EditCycle::cancel);
    connect(deleteButton(), &QPushButton::clicked, cycle_, &EditCycle::remove);
    connect(exitButton(), &QPushButton::clicked, this, &MasterEditor::closeWindow);
    connect(panel_, &EditPanel::saveRequested, this, &MasterEditor::saveVisible);

    connect(navigator_, &RecordNavigator::first, cycle_, &EditCycle::first);
    connect(navigator_, &RecordNavigator::prior, cycle_, &EditCycle::prior);
    connect(navigator_, &RecordNavigator::next, cycle_, &EditCycle::next);
    connect(navigator_, &RecordNavigator::last, cycle_, &EditCycle::last);

    connect(cycle_, &EditCycle::stateChanged, this, &MasterEditor::updateControls);
    connect(cycle_, &EditCycle::currentRowChanged, this, &MasterEditor::showCurrentRow);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& index) {
                if (!selecting_ && index.isValid())
                    cycle_->setCurrentRow(index.row());
            });

    cycle_->myRef();
    updateControls();
}

MasterEditor::~MasterEditor() = default;

void MasterEditor::closeWindow() {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->close();
    else
        close();
}

void MasterEditor::saveVisible() {
    if (cycle_->state() == EditCycle::State::Appending)
        saveNewButton()->click();
    else if (cycle_->state() == EditCycle::State::Editing)
        saveEditButton()->click();
}

void MasterEditor::updateControls() {
    const EditCycle::State s = cycle_->state();
    const bool browse = s == EditCycle::State::Browse;
    panel_->setEnabled(!browse);
    grid_->setEnabled(browse);
    newButton()->setEnabled(browse);
    modifyButton()->setEnabled(browse);
    deleteButton()->setEnabled(browse);
    cancelButton()->setEnabled(!browse);
    saveNewButton()->setVisible(s == EditCycle::State::Appending);
    saveNewButton()->setEnabled(s == EditCycle::State::Appending);
    saveEditButton()->setVisible(s != EditCycle::State::Appending);
    saveEditButton()->setEnabled(s == EditCycle::State::Editing);
    if (browse) {
        navigator_->setEnabled(true);
        navigator_->setPosition(cycle_->currentRow(), cycle_->rowCount());
    } else {
        navigator_->setEnabled(false);
    }
}

void MasterEditor::showCurrentRow(int row) {
    selecting_ = true;
    if (row >= 0 && row < cycle_->model()->rowCount()) {
        grid_->selectRow(row);
        grid_->scrollTo(cycle_->model()->index(row, 0));
    } else {
        grid_->clearSelection();
    }
    selecting_ = false;
    if (cycle_->browsing())
        navigator_->setPosition(row, cycle_->rowCount());
}
