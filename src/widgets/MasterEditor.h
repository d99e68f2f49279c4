#pragma once

#include "widgets/EditDescriptor.h"

#include <QWidget>

class EditCycle;
class EditPanel;
class QPushButton;
class RecordNavigator;
class SortableGrid;

// The window of a master-data editor: the list, the edit panel, the record
// navigator and the buttons 新增 修改 保存 取消 删除 退出, bound to an
// EditCycle made from the descriptor.  Editors are this window with their
// descriptor; the few that differ override a hook or add to the window.
//
// The list is read when the window is first shown, not while it is built.
// Keyboard: Enter runs through the boxes and saves on the last one, Escape
// cancels an edit, Alt+letter presses a button (before the frame's menu);
// after a save, cancel or delete the focus is back on the list.
class MasterEditor : public QWidget {
    Q_OBJECT
public:
    MasterEditor(EditDescriptor descriptor, const QString& caption, QWidget* parent = nullptr);
    ~MasterEditor() override;

    EditCycle* cycle() const { return cycle_; }
    SortableGrid* grid() const { return grid_; }
    EditPanel* panel() const { return panel_; }
    RecordNavigator* navigator() const { return navigator_; }

    QPushButton* newButton() const { return buttons_[0]; }
    QPushButton* modifyButton() const { return buttons_[1]; }
    QPushButton* saveNewButton() const { return buttons_[2]; }
    QPushButton* saveEditButton() const { return buttons_[3]; }
    QPushButton* cancelButton() const { return buttons_[4]; }
    QPushButton* deleteButton() const { return buttons_[5]; }
    QPushButton* exitButton() const { return buttons_[6]; }

    // Closes the window, or the sub-window holding it.
    void closeWindow();

    // Reads the lookup lists and the list (done once on first showing); an
    // engine error is shown and leaves an empty list.
    void load();

protected:
    void showEvent(QShowEvent* event) override;
    // With a row being added or edited: save, discard or stay.
    void closeEvent(QCloseEvent* event) override;

private:
    void updateControls();
    void showCurrentRow(int row);
    void saveVisible();
    void focusList();
    bool leaveEdit();

    EditCycle* cycle_;
    SortableGrid* grid_;
    EditPanel* panel_;
    RecordNavigator* navigator_;
    QPushButton* buttons_[7] = {};
    bool selecting_ = false;
    bool loaded_ = false;
};
