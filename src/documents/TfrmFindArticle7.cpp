#include "documents/TfrmFindArticle7.h"

#include "documents/EntryKind.h"
#include "documents/ItemLookup.h"
#include "widgets/RowSetModel.h"

TfrmFindArticle7::TfrmFindArticle7(const QString& mode, LineReceiver& receiver, QWidget* parent)
    : LinePicker(QStringLiteral("TfrmFindArticle7"), QStringLiteral("物品 查找"), QSize(900, 290),
                 receiver, parent),
      theMode(mode) {
    setColumns({{"物品编码", 100},
                {"物品分类", 100},
                {"物品名称", 200},
                {"规格型号", 100},
                {"单位", 80},
                {"单价", 80},
                {"库存数量", 80},
                {"备注", 100}},
               {QStringLiteral("AID")});
}

QHash<int, QString> TfrmFindArticle7::cells(int row) const {
    return ItemLookup::stockCells(EntryKind::of(theMode), model()->rowSet(), row, borrowDays, true);
}
