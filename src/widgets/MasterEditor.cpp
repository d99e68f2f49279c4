#include "widgets/MasterEditor.h"

#include "data/TfrmDM.h"
#include "platform/Prompt.h"
#include "widgets/ButtonMnemonics.h"
#include "widgets/EditCycle.h"
#include "widgets/EditPanel.h"
#include "widgets/RecordNavigator.h"
#include "widgets/RowSetModel.h"
#include "widgets/SlotGuard.h"
#include "widgets/SortableGrid.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QShortcut>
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

    // Every button's work reaches the database: errors stop at the button.
    auto guarded = [this](auto work) {
        return SlotGuard::slot(this, [this, work] { (cycle_->*work)(); });
    };
    connect(newButton(), &QPushButton::clicked, this, guarded(&EditCycle::append));
    connect(modifyButton(), &QPushButton::clicked, this, guarded(&EditCycle::modify));
    connect(saveNewButton(), &QPushButton::clicked, this, guarded(&EditCycle::save));
    connect(saveEditButton(), &QPushButton::clicked, this, guarded(&EditCycle::save));
    connect(cancelButton(), &QPushButton::clicked, this, guarded(&EditCycle::cancel));
    connect(deleteButton(), &QPushButton::clicked, this, [this] {
        SlotGuard::run(this, [this] { cycle_->remove(); });
        focusList();
    });
    connect(exitButton(), &QPushButton::clicked, this, &MasterEditor::closeWindow);
    connect(panel_, &EditPanel::saveRequested, this, &MasterEditor::saveVisible);

    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!cycle_->browsing())
            cancelButton()->click();
    });
    new ButtonMnemonics(this, {std::begin(buttons_), std::end(buttons_)});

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

    updateControls();
}

MasterEditor::~MasterEditor() = default;

void MasterEditor::load() {
    loaded_ = true;
    SlotGuard::run(this, [this] {
        panel_->loadLookups();
        cycle_->myRef();
    });
    updateControls();
    focusList();
}

void MasterEditor::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_)
        load();
}

bool MasterEditor::leaveEdit() {
    if (cycle_->browsing())
        return true;
    switch (prompt::unsaved(this, QStringLiteral("当前记录尚未保存，是否保存？"), windowTitle())) {
    case prompt::Unsaved::Save:
        saveVisible();
        return cycle_->browsing(); // a refused save keeps the window open
    case prompt::Unsaved::Discard:
        cycle_->cancel();
        return true;
    case prompt::Unsaved::Stay:
        break;
    }
    return false;
}

void MasterEditor::closeEvent(QCloseEvent* event) {
    if (!leaveEdit()) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void MasterEditor::focusList() {
    if (!cycle_->browsing() || !grid_->isEnabled())
        return;
    // Only when the focus is ours to move: inside this window, or nowhere.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && !isAncestorOf(focus) && focus->isEnabled())
        return;
    grid_->setFocus(Qt::OtherFocusReason);
}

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
        focusList();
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
