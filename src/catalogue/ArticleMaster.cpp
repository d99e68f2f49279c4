#include "catalogue/ArticleMaster.h"

#include "catalogue/ArticleDeletion.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"

namespace {
const QString codeAlias = QStringLiteral("物品编码");
const QString nameAlias = QStringLiteral("物品名称");
const QString unitAlias = QStringLiteral("单位");
const QString priceAlias = QStringLiteral("单价");

EditField box(const char* column, const QString& alias, const char* caption, int maxLength, int row,
              EditField::Kind kind = EditField::Kind::Text) {
    EditField f;
    f.column = QLatin1String(column);
    f.alias = alias;
    f.caption = QString::fromUtf8(caption);
    f.maxLength = maxLength;
    f.row = row;
    f.kind = kind;
    return f;
}

ColumnValue fixed(const char* column, const QVariant& value) {
    return {QLatin1String(column), [value](const EditRecord&) { return value; }};
}
} // namespace

namespace ArticleMaster {

DeleteGuard holdGuard() {
    return [](Database& db, const EditRecord& r) {
        return ArticleDeletion::refusal(db, r.key, r.value(nameAlias));
    };
}

EditDescriptor descriptor() {
    EditDescriptor d;
    d.table = QStringLiteral("UArticle");
    d.listSql = QStringLiteral("select theNum as 物品编码, AType as 物品分类, "
                               "AName as 物品名称, AStandard as 规格型号, "
                               "AUnit as 单位, APrice as 单价, "
                               "FJCount as 附件数量,Remark as 备注, "
                               "YJMin,YJMax,theYJ,"
                               "thePY,theDate,ID"
                               " from UArticle"
                               " order by id");
    d.hiddenColumns = {QStringLiteral("YJMin"), QStringLiteral("YJMax"), QStringLiteral("theYJ"),
                       QStringLiteral("thePY"), QStringLiteral("theDate")};
    d.columnWidths = {{nameAlias, 200},
                      {QStringLiteral("规格型号"), 100},
                      {priceAlias, 60},
                      {QStringLiteral("备注"), 200}};
    d.titleSort = true;
    d.appendNewRow = true; // the list is in ID order

    d.group = QStringLiteral("物品信息");
    EditField code = box("theNum", codeAlias, "物品编码：", 16, 0);
    code.initialValue = [] { return DM().NewNum(QStringLiteral("UArticle")); };
    EditField type =
        box("AType", QStringLiteral("物品分类"), "物品分类：", 0, 0, EditField::Kind::Lookup);
    type.lookup = [] { return DM().DBComAType(); };
    d.fields = {
        code,
        type,
        box("AName", nameAlias, "物品名称：", 50, 0),
        box("AStandard", QStringLiteral("规格型号"), "规格型号：", 20, 1),
        box("AUnit", unitAlias, "单        位：", 10, 1),
        box("APrice", priceAlias, "单        价：", 10, 1, EditField::Kind::Number),
        box("Remark", QStringLiteral("备注"), "备        注：", 50, 2),
    };
    d.nameAlias = nameAlias;
    d.focusAlias = nameAlias;
    d.pinyinColumn = QStringLiteral("thePY");

    // Purchases and labels find items by code: a modified code may not take
    // another item's either.
    EditCheck duplicate = EditCheck::unique(codeAlias, QStringLiteral("物品编码 添加重复！"));
    duplicate.focus = false;
    duplicate.onModify = true;
    d.checks = {
        EditCheck::notEmpty(codeAlias, QStringLiteral("物品编码 不能为空！请重新录入！")),
        EditCheck::notEmpty(nameAlias, QStringLiteral("物品名称 不能为空！请重新录入！")),
        EditCheck::notEmpty(unitAlias, QStringLiteral("单位 不能为空！请重新录入！")),
        EditCheck::notEmpty(priceAlias, QStringLiteral("单价 不能为空！请重新录入！")),
        EditCheck::number(priceAlias, QStringLiteral("单价 必须是数字！请重新录入！")),
        duplicate,
    };

    d.onInsert = {
        {QStringLiteral("theDate"),
         [](const EditRecord&) { return QVariant(LoginContext::current().WorkDate); }},
        fixed("YJMin", 9),
        fixed("YJMax", 99),
        fixed("theYJ", QStringLiteral("否")),
        fixed("FJCount", 0),
    };

    d.deleteGuard = holdGuard();
    d.deleteAlso = {QStringLiteral("Delete from UWare Where AID = ?")};
    return d;
}

} // namespace ArticleMaster
