#include "documents/TfrmFindArticle6.h"

#include "documents/EntryKind.h"
#include "documents/ItemLookup.h"
#include "widgets/RowSetModel.h"

TfrmFindArticle6::TfrmFindArticle6(const QString& mode, LineReceiver& receiver, QWidget* parent)
    : LinePicker(QStringLiteral("TfrmFindArticle6"), QStringLiteral("物品 查找"), QSize(820, 290),
                 receiver, parent),
      theMode(mode) {
    setColumns({{"物品编码", 100},
                {"物品分类", 100},
                {"物品名称", 200},
                {"规格型号", 100},
                {"单位", 80},
                {"单价", 80},
                {"备注", 100}},
               {QStringLiteral("ID")});
}

QHash<int, QString> TfrmFindArticle6::cells(int row) const {
    return ItemLookup::catalogueCells(EntryKind::of(theMode), model()->rowSet(), row);
}
