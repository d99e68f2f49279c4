#include "documents/TfrmFindArticle7.h"

#include "documents/EntryKind.h"
#include "documents/ItemLookup.h"
#include "documents/PickReceivers.h"
#include "widgets/RowSetModel.h"

TfrmFindArticle7::TfrmFindArticle7(const QString& mode, LineReceiver& receiver, QWidget* parent)
    : PickerDialog(QStringLiteral("TfrmFindArticle7"), QStringLiteral("物品 查找"), QSize(900, 290),
                   parent),
      theMode(mode), receiver_(receiver) {
    setColumns({{"物品编码", 100},
                {"物品分类", 100},
                {"物品名称", 200},
                {"规格型号", 100},
                {"单位", 80},
                {"单价", 80},
                {"库存数量", 80},
                {"备注", 100}},
               {QStringLiteral("AID")});
    enableSelectAll();
}

void TfrmFindArticle7::take(int row) {
    receiver_.putLine(
        ItemLookup::stockCells(EntryKind::of(theMode), model()->rowSet(), row, borrowDays, true));
}

void TfrmFindArticle7::afterEachOfAll() {
    receiver_.nextLine();
}
