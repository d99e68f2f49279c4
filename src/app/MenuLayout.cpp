#include "app/MenuLayout.h"

namespace MenuLayout {

namespace {
MenuEntryDef e(const char* caption, char accel, const char* window, bool testsOwn = false) {
    return MenuEntryDef{QString::fromUtf8(caption), QChar::fromLatin1(accel),
                        QString::fromLatin1(window), testsOwn};
}
MenuEntryDef sep() { return MenuEntryDef{QStringLiteral("-"), QChar(), QString(), false}; }
} // namespace

const QList<TopMenuDef>& menus() {
    static const QList<TopMenuDef> m = {
        {QStringLiteral("文件【&F】"), true,
         {e("用户管理", 'U', "TfrmUser"), e("修改密码", 'S', "TfrmChangePass"), sep(),
          e("数据备份", 'B', "TfrmBackup"), e("数据恢复", 'R', "TfrmRecover"),
          e("数据清空", 'C', "TfrmClean"), sep(), e("更换背景", 'J', "TfrmBImage"), sep(),
          e("退出", 'X', "quit")}},
        {QStringLiteral("物品【&A】"), true,
         {e("物品申请单", '1', "TfrmSQ_In", true), sep(), e("采购入库单", '2', "TfrmIN_CG", true),
          e("退货出库单", '3', "TfrmOut_TH"), sep(), e("领用出库单", '4', "TfrmOut_LY", true),
          e("借用出库单", '5', "TfrmOut_JC", true), sep(), e("归还入库单", '6', "TfrmIn_GH", true),
          sep(), e("物品调拨单", '7', "TfrmDB_In", true), sep(),
          e("报损出库单", '8', "TfrmOut_BS", true), e("报溢入库单", '9', "TfrmIn_BY", true)}},
        {QStringLiteral("查询【&Q】"), true,
         {e("库存物品一览表", 'A', "TfrmWare_Q", true), e("申请物品一览表", 'B', "TfrmYLB_SQ"),
          e("采购物品一览表", 'C', "TfrmYLB_CG"), e("退货物品一览表", 'D', "TfrmYLB_TH"),
          e("领用物品一览表", 'E', "TfrmYLB_LY"), e("借用物品一览表", 'F', "TfrmYLB_JC"),
          e("归还物品一览表", 'G', "TfrmYLB_GH"), e("调拨物品一览表", 'H', "TfrmYLB_DB"),
          e("报损物品一览表", 'I', "TfrmYLB_BS"), e("报溢物品一览表", 'J', "TfrmYLB_BY"), sep(),
          e("物品申请查询", '1', "TfrmSQ_Q", true), e("采购入库查询", '2', "TfrmIn_CG_Q"),
          e("退货出库查询", '3', "TfrmOut_TH_Q"), e("领用出库查询", '4', "TfrmOut_LY_Q"),
          e("借用出库查询", '5', "TfrmOut_JC_Q"), e("归还入库查询", '6', "TfrmIn_GH_Q"),
          e("物品调拨查询", '7', "TfrmDB_Q"), e("报损出库查询", '8', "TfrmOut_BS_Q"),
          e("报溢入库查询", '9', "TfrmIn_BY_Q")}},
        {QStringLiteral("统计【&S】"), true,
         {e("日报表", 'D', "TfrmBB_D", true), e("月报表", 'M', "TfrmBB_M"),
          e("年报表", 'Y', "TfrmBB_Y"), sep(), e("采购入库统计", 'C', "TfrmTJ_CG"),
          e("退货出库统计", 'T', "TfrmTJ_TH"), e("领用出库统计", 'L', "TfrmTJ_LY"),
          e("借用出库统计", 'J', "TfrmTJ_JY"), e("报损出库统计", 'S', "TfrmTJ_BS"),
          e("报溢入库统计", 'Y', "TfrmTJ_BY")}},
        {QStringLiteral("基础设置【&B】"), true,
         {e("单位设置", 'D', "TfrmDept"), e("部门设置", 'U', "TfrmDepartment"), sep(),
          e("人员管理", 'P', "TfrmPerson"), e("人员查询", 'R', "TfrmP_Q"),
          e("人员导入", 'Y', "TfrmIn_P"), sep(), e("仓库设置", 'S', "TfrmStorage"),
          e("物品分类", 'T', "TfrmAType"), sep(), e("物品管理", 'A', "TfrmArticle_M"),
          e("物品查询", 'W', "TfrmArticle_Q"), e("物品导入", 'D', "TfrmIn_A"), sep(),
          e("供应商管理", 'B', "TfrmMerchant"), e("供应商查询", 'H', "TfrmM_Q"),
          e("供应商导入", 'G', "TfrmIn_G"), sep(), e("默认项设置", 'M', "TfrmMRX")}},
        {QStringLiteral("帮助【&H】"), false,
         {e("帮助", 'H', "help", true), sep(), e("岚穗网站", 'W', "website"), sep(),
          e("关于", 'A', "TfrmAbout")}},
    };
    return m;
}

QString code(int menu, int position) {
    return QStringLiteral("%1%2").arg(menu).arg(position, 2, 10, QLatin1Char('0'));
}

QString actionText(const MenuEntryDef& e) {
    return e.caption + QStringLiteral(" &") + e.accel;
}

QList<QPair<QString, QString>> rightCodes() {
    QList<QPair<QString, QString>> out;
    const auto& m = menus();
    for (int p = 0; p < m.size(); ++p) {
        if (!m[p].grantable)
            continue;
        for (int q = 0; q < m[p].entries.size(); ++q) {
            const MenuEntryDef& d = m[p].entries[q];
            out.append({code(p, q), d.isSeparator() ? d.caption : d.caption + QLatin1Char(' ')});
        }
    }
    return out;
}

} // namespace MenuLayout
