#include "documents/TfrmFindProson.h"

#include "data/TfrmDM.h"
#include "documents/PickReceivers.h"
#include "documents/PickerQueries.h"
#include "widgets/RowSetModel.h"

TfrmFindProson::TfrmFindProson(PersonReceiver& receiver, QWidget* parent)
    : PickerDialog(QStringLiteral("TfrmFindProson"), QStringLiteral("查找 人员"), QSize(500, 250),
                   parent),
      receiver_(receiver) {
    setColumns({{"工号", 80}, {"部门名称", 100}, {"人员姓名", 150}, {"职务", 100}}, {});
}

void TfrmFindProson::myRef() {
    setRows(PickerQueries::persons(DM().db(), theSearch));
}

void TfrmFindProson::take(int row) {
    const RowSet& rs = model()->rowSet();
    receiver_.putPerson(theTarget, rs.text(row, QStringLiteral("人员姓名")),
                        rs.text(row, QStringLiteral("部门名称")));
}
