#include "admin/PartyLists.h"

#include "data/AppSettings.h"
#include "data/LoginContext.h"

namespace PartyLists {

namespace {
SheetLayout layout(const QString& title, const QList<SheetColumn>& columns) {
    SheetLayout l;
    l.unitName = RunDefaults::current().UnitName;
    l.title = title;
    l.columns = columns;
    l.landscape = true;
    l.webAddress = AppSettings::webAddress();
    l.indexWidth = 4;
    return l;
}
} // namespace

ListSpec personSpec() {
    ListSpec s;
    s.select = QStringLiteral("select theNum as 工号,"
                              "DName as 部门名称,PName as 人员姓名,"
                              "theJob as 职务,thePhone as 联系方式,"
                              "theIDCard as 身份证号,theAddress as 住址,"
                              "Remark as 备注");
    s.from = QStringLiteral("from SPerson");
    s.where = QStringLiteral("Where (ID>0) ");
    s.orderBy = QStringLiteral("order by DName, ID");
    return s;
}

void addPersonFilters(FilterGroup& filters) {
    filters.add(ListFilter::equal(QStringLiteral("department"), QStringLiteral("部门名称："),
                                  QStringLiteral("DName")));
    filters.add(ListFilter::contains(QStringLiteral("name"), QStringLiteral("人员姓名："),
                                     {QStringLiteral("PName"), QStringLiteral("thePY")}));
}

QStringList personColumns() {
    return {QStringLiteral("工号"), QStringLiteral("部门名称"), QStringLiteral("人员姓名"),
            QStringLiteral("职务"), QStringLiteral("联系方式"), QStringLiteral("身份证号"),
            QStringLiteral("住址"), QStringLiteral("备注")};
}

SheetLayout personLayout() {
    const QStringList names = personColumns();
    const double widths[] = {10, 10, 10, 10, 20, 20, 20, 10};
    QList<SheetColumn> columns;
    for (int i = 0; i < names.size(); ++i) {
        SheetColumn c;
        c.header = names[i];
        c.width = widths[i];
        columns << c;
    }
    return layout(QStringLiteral("人员信息"), columns);
}

ListSpec merchantSpec() {
    ListSpec s;
    s.select = QStringLiteral("select MName as 商家名称,MPhone as 电话号码,"
                              "MProson as 联系人,MAddress as 地址,"
                              "Remark as 备注");
    s.from = QStringLiteral("from UMerchant");
    s.where = QStringLiteral("Where (ID>0) ");
    s.orderBy = QStringLiteral("order by MName, ID");
    return s;
}

void addMerchantFilters(FilterGroup& filters) {
    filters.add(ListFilter::contains(QStringLiteral("name"), QStringLiteral("商家名称："),
                                     {QStringLiteral("MName"), QStringLiteral("thePY")}));
    filters.add(ListFilter::contains(QStringLiteral("contact"), QStringLiteral("联  系  人："),
                                     {QStringLiteral("MProson")}));
}

QStringList merchantColumns() {
    return {QStringLiteral("商家名称"), QStringLiteral("电话号码"), QStringLiteral("联系人"),
            QStringLiteral("地址"), QStringLiteral("备注")};
}

SheetLayout merchantLayout() {
    const QStringList names = merchantColumns();
    const double widths[] = {20, 20, 10, 30, 30};
    QList<SheetColumn> columns;
    for (int i = 0; i < names.size(); ++i) {
        SheetColumn c;
        c.header = names[i];
        c.width = widths[i];
        columns << c;
    }
    return layout(QStringLiteral("供应商信息"), columns);
}

void leaveOutEmpty(FilterGroup& filters) {
    for (const ListFilter& f : filters.filters())
        if (filters.input(f.key).join(QString()).trimmed().isEmpty())
            filters.setTicked(f.key, false);
}

} // namespace PartyLists
