#include "admin/MasterTables.h"

#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"

namespace {
const QString remarkCaption = QStringLiteral("备        注：");

EditField text(const QString& column, const QString& alias, const QString& caption, int maxLength,
               int row) {
    EditField f;
    f.column = column;
    f.alias = alias;
    f.caption = caption;
    f.maxLength = maxLength;
    f.row = row;
    return f;
}

// A name and a remark, the common shape of the small tables.
EditDescriptor nameAndRemark(const QString& table, const QString& listSql, const QString& group,
                             const QString& nameColumn, const QString& nameAlias, int nameLength) {
    EditDescriptor d;
    d.table = table;
    d.listSql = listSql;
    d.hiddenColumns = {QStringLiteral("thePY")};
    d.group = group;
    d.fields = {text(nameColumn, nameAlias, nameAlias + QStringLiteral("："), nameLength, 0),
                text(QStringLiteral("Remark"), QStringLiteral("备注"), remarkCaption, 100, 0)};
    d.nameAlias = nameAlias;
    d.pinyinColumn = QStringLiteral("thePY");
    d.checks = {
        EditCheck::notEmpty(nameAlias, nameAlias + QStringLiteral(" 不能为空！请重新录入！")),
        EditCheck::unique(nameAlias, nameAlias + QStringLiteral(" 添加重复！"))};
    return d;
}
} // namespace

namespace MasterTables {

EditDescriptor department() {
    // The key is listed too: a modified name may repeat another row's name.
    EditDescriptor d = nameAndRemark(QStringLiteral("SDepartment"),
                                     QStringLiteral("select DName as 部门名称,"
                                                    "Remark as 备注,thePY,ID"
                                                    " from SDepartment"),
                                     QStringLiteral("部门信息"), QStringLiteral("DName"),
                                     QStringLiteral("部门名称"), 50);
    // Persons name their department: a rename carries to them in the same
    // transaction, so that they stay in it (and keep guarding its delete).
    // Two departments may then not share a name, or the rename would merge
    // their persons for good.
    d.checks.last().onModify = true;
    d.afterUpdate = [](Database& db, const EditRecord& r) {
        const QString before = RowSet::toText(r.row.value(QStringLiteral("部门名称")));
        const QString after = r.fields.value(QStringLiteral("部门名称"));
        if (before != after)
            db.exec(QStringLiteral("UPDATE SPerson SET DName = ? WHERE DName = ?"),
                    {after, before});
    };
    d.deleteGuard = EditGuards::refuseWhenFound(
        QStringLiteral("select ID from SPerson where DName=?"), QStringLiteral("部门名称"),
        QStringLiteral("该 部门 下有 人员 记录，不能删除！"));
    return d;
}

EditDescriptor person() {
    EditDescriptor d;
    d.table = QStringLiteral("SPerson");
    d.listSql = QStringLiteral("select theNum as 工号,"
                               "DName as 部门名称,PName as 人员姓名,"
                               "theJob as 职务,thePhone as 联系方式,"
                               "theIDCard as 身份证号,theAddress as 住址,"
                               "Remark as 备注,thePY,ID"
                               " from SPerson"
                               " order by DName");
    d.hiddenColumns = {QStringLiteral("thePY")};
    for (const char* wide : {"联系方式", "住址", "备注"})
        d.columnWidths.append({QString::fromUtf8(wide), 160});
    d.titleSort = true;
    d.group = QStringLiteral("人员信息");
    EditField department = text(QStringLiteral("DName"), QStringLiteral("部门名称"),
                                QStringLiteral("部门名称："), 50, 0);
    department.kind = EditField::Kind::Lookup;
    department.lookup = [] { return DM().DBComDepartment(); };
    d.fields = {
        text(QStringLiteral("theNum"), QStringLiteral("工号"), QStringLiteral("工        号："), 16,
             0),
        department,
        text(QStringLiteral("PName"), QStringLiteral("人员姓名"), QStringLiteral("姓        名："),
             20, 0),
        text(QStringLiteral("theJob"), QStringLiteral("职务"), QStringLiteral("职        务："), 50,
             1),
        text(QStringLiteral("thePhone"), QStringLiteral("联系方式"), QStringLiteral("联系方式："),
             50, 1),
        text(QStringLiteral("theIDCard"), QStringLiteral("身份证号"), QStringLiteral("身份证号："),
             30, 1),
        text(QStringLiteral("theAddress"), QStringLiteral("住址"), QStringLiteral("住        址："),
             100, 2),
        text(QStringLiteral("Remark"), QStringLiteral("备注"), remarkCaption, 100, 3),
    };
    d.nameAlias = QStringLiteral("人员姓名");
    d.pinyinColumn = QStringLiteral("thePY");
    d.checks = {
        EditCheck::notEmpty(QStringLiteral("工号"), QStringLiteral("工号 不能为空！请重新录入！")),
        EditCheck::notEmpty(QStringLiteral("部门名称"),
                            QStringLiteral("部门名称 不能为空！请选择 部门名称！")),
        EditCheck::notEmpty(QStringLiteral("人员姓名"),
                            QStringLiteral("人员姓名 不能为空！请重新录入！")),
        EditCheck::unique(QStringLiteral("工号"), QStringLiteral("工号 添加重复！")),
    };
    return d;
}

EditDescriptor storage() {
    EditDescriptor d = nameAndRemark(QStringLiteral("SStorage"),
                                     QStringLiteral("select SName as 仓库名称,"
                                                    "Remark as 备注,thePY,ID"
                                                    " from SStorage"),
                                     QStringLiteral("仓库信息"), QStringLiteral("SName"),
                                     QStringLiteral("仓库名称"), 20);
    // The creator may work with the new warehouse (after a restart, since
    // the warehouses are read at login).
    d.afterInsert = [](Database& db, const EditRecord& r) {
        db.exec(QStringLiteral("INSERT INTO SLW (UID, SID, SName) VALUES (?, ?, ?)"),
                {LoginContext::current().UserID.toLongLong(), r.key,
                 r.value(QStringLiteral("仓库名称"))});
    };
    // Rights follow the warehouse's key; the grants' copy of the name is
    // only shown, and kept current.
    d.afterUpdate = [](Database& db, const EditRecord& r) {
        db.exec(QStringLiteral("UPDATE SLW SET SName = ? WHERE SID = ?"),
                {r.fields.value(QStringLiteral("仓库名称")), r.key});
    };
    d.deleteGuard = EditGuards::refuseWhenFound(
        QStringLiteral("SELECT ID FROM UWare Where SID=?"), QStringLiteral("ID"),
        QStringLiteral("%1 有物品库存信息，不能删除！"), QStringLiteral("仓库名称"));
    return d;
}

EditDescriptor merchant() {
    EditDescriptor d;
    d.table = QStringLiteral("UMerchant");
    d.listSql = QStringLiteral("select MName as 商家名称,MPhone as 电话号码,"
                               "MProson as 联系人,MAddress as 地址,"
                               "Remark as 备注,thePY,ID"
                               " from UMerchant");
    d.hiddenColumns = {QStringLiteral("thePY")};
    d.columnWidths = {{QStringLiteral("备注"), 260}};
    d.group = QStringLiteral("供应商信息");
    d.fields = {
        text(QStringLiteral("MName"), QStringLiteral("商家名称"), QStringLiteral("商家名称："), 100,
             0),
        text(QStringLiteral("MPhone"), QStringLiteral("电话号码"), QStringLiteral("电话号码："), 50,
             0),
        text(QStringLiteral("MProson"), QStringLiteral("联系人"), QStringLiteral("联  系  人："),
             50, 0),
        text(QStringLiteral("MAddress"), QStringLiteral("地址"), QStringLiteral("地        址："),
             100, 1),
        text(QStringLiteral("Remark"), QStringLiteral("备注"), remarkCaption, 100, 2),
    };
    d.nameAlias = QStringLiteral("商家名称");
    d.pinyinColumn = QStringLiteral("thePY");
    d.checks = {
        EditCheck::notEmpty(QStringLiteral("商家名称"),
                            QStringLiteral("商家名称 不能为空！请重新录入！")),
        EditCheck::unique(QStringLiteral("商家名称"), QStringLiteral("商家名称 添加重复！"))};
    return d;
}

EditDescriptor atype() {
    EditDescriptor d = nameAndRemark(QStringLiteral("UAType"),
                                     QStringLiteral("select theName as 分类名称,"
                                                    "Remark as 备注,"
                                                    "ID "
                                                    " from UAType"),
                                     QStringLiteral("物品分类信息"), QStringLiteral("theName"),
                                     QStringLiteral("分类名称"), 50);
    d.hiddenColumns.clear();
    d.pinyinColumn.clear(); // categories have no pinyin code
    d.reloadAfterModify = true;
    d.deleteNeedsName = false;
    return d;
}

} // namespace MasterTables
