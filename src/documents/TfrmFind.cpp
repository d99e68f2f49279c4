/*
 * A supplier search dialog. It shows five visible columns plus a hidden FindID, with sorting by
 * column title turned off. take() hands the chosen row to the receiver.
 */
#include "documents/TfrmFind.h"

#include "documents/PickReceivers.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

TfrmFind::TfrmFind(const QString& mode, SupplierReceiver& receiver, QWidget* parent)
    : PickerDialog(QStringLiteral("TfrmFind"), QStringLiteral("供应商 查找"), QSize(700, 300),
                   parent),
      theMode(mode), receiver_(receiver) {
    grid()->setTitleSort(false);
    setColumns(
        {{"商家名称", 200}, {"电话号码", 100}, {"联系人", 100}, {"地址", 150}, {"备注", 100}},
        {QStringLiteral("FindID")});
}

// FindID goes first as the supplier ID, followed by the visible cells in column order, so the
// receiver gets an ID it can save directly.
void TfrmFind::take(int row) {
    const RowSet& rs = model()->rowSet();
    receiver_.putSupplier(
        {rs.text(row, QStringLiteral("FindID")), rs.text(row, QStringLiteral("商家名称")),
         rs.text(row, QStringLiteral("电话号码")), rs.text(row, QStringLiteral("联系人")),
         rs.text(row, QStringLiteral("地址")), rs.text(row, QStringLiteral("备注"))});
}
