#pragma once

#include "catalogue/SheetImportWindow.h"

// 供应商导入
class TfrmIn_G : public SheetImportWindow {
    Q_OBJECT
public:
    explicit TfrmIn_G(QWidget* parent = nullptr)
        : SheetImportWindow(ImportKind::of(ImportKind::Suppliers), parent) {}
};
