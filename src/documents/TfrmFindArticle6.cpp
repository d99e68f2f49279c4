#include "documents/TfrmFindArticle6.h"

#include "documents/EntryKind.h"
#include "documents/ItemLookup.h"
#include "documents/PickReceivers.h"
#include "widgets/RowSetModel.h"

TfrmFindArticle6::TfrmFindArticle6(const QString& mode, LineReceiver& receiver, QWidget* parent)
    : PickerDialog(QStringLiteral("TfrmFindArticle6"), QStringLiteral("物品 查找"), QSize(820, 290),
                   parent),
      theMode(mode), receiver_(receiver) {
    setColumns({{"物品编码", 100},
                {"物品分类", 100},
                {"物品名称", 200},
                {"规格型号", 100},
                {"单位", 80},
                {"单价", 80},
                {"备注", 100}},
               {QStringLiteral("ID")});
    enableSelectAll();
}

void TfrmFindArticle6::take(int row) {
    receiver_.putLine(ItemLookup::catalogueCells(EntryKind::of(theMode), model()->rowSet(), row));
}

void TfrmFindArticle6::afterEachOfAll() {
    receiver_.nextLine();
}
