#pragma once

#include "catalogue/SheetImportWindow.h"

// 物品导入
class TfrmIn_A : public SheetImportWindow {
    Q_OBJECT
public:
    explicit TfrmIn_A(QWidget* parent = nullptr)
        : SheetImportWindow(ImportKind::of(ImportKind::Items), parent) {}
};
