#pragma once

#include "widgets/MasterEditor.h"

// 仓库设置: warehouses.  A new warehouse is granted to the user who creates
// it; since warehouses are read at login, closing reminds of a restart.
class TfrmStorage : public MasterEditor {
    Q_OBJECT
public:
    explicit TfrmStorage(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
