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

private:
    void updateControls();
    void showCurrentRow(int row);
    void saveVisible();

    EditCycle* cycle_;
    SortableGrid* grid_;
    EditPanel* panel_;
    RecordNavigator* navigator_;
    QPushButton* buttons_[7] = {};
    bool selecting_ = false;
};
