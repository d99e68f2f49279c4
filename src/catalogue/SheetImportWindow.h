#pragma once

#include "catalogue/SheetImport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;
class SheetRowsModel;

// The window of the three master-data imports: open a sheet, look at it,
// import it.  TfrmIn_A, TfrmIn_P and TfrmIn_G differ only in their kind;
// the item import adds the warehouse its quantities go into.
class SheetImportWindow : public QDialog {
    Q_OBJECT
public:
    SheetImportWindow(const ImportKind& kind, QWidget* parent = nullptr);

    // "打开" with a known file (the button asks for one).
    bool openSheet(const QString& path);
    // "导入".
    void importRows();

    int rowCount() const;
    QPushButton* importButton() const { return importButton_; }
    QComboBox* warehouseList() const { return warehouse_; }
    QCheckBox* bookStockBox() const { return bookStock_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void chooseFile();
    void showResult(const ImportResult& result);

    const ImportKind& kind_;
    QGroupBox* dataGroup_;
    QTableView* grid_;
    SheetRowsModel* model_;
    QPushButton* importButton_;
    QComboBox* warehouse_ = nullptr;
    QCheckBox* bookStock_ = nullptr;
    bool loaded_ = false;
};
