#pragma once

#include "catalogue/SheetImportWindow.h"

// 人员导入
class TfrmIn_P : public SheetImportWindow {
    Q_OBJECT
public:
    explicit TfrmIn_P(QWidget* parent = nullptr)
        : SheetImportWindow(ImportKind::of(ImportKind::Persons), parent) {}
};
