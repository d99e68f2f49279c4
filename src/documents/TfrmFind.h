#pragma once

#include "documents/PickerDialog.h"

class SupplierReceiver;

// 供应商 查找: suppliers for the purchase-in ("CG") and return-to-supplier
// ("TH") windows.  The opener reads the rows (PickerQueries::suppliers).
class TfrmFind : public PickerDialog {
    Q_OBJECT
public:
    TfrmFind(const QString& theMode, SupplierReceiver& receiver, QWidget* parent = nullptr);

    const QString theMode;

protected:
    void take(int row) override;

private:
    SupplierReceiver& receiver_;
};
