#include "app/MenuLayout.h"

#include "data/DocumentKind.h"

namespace MenuLayout {

namespace {
MenuEntryDef e(const char* caption, char accel, const char* window, bool testsOwn = false) {
    return MenuEntryDef{QString::fromUtf8(caption), QChar::fromLatin1(accel),
                        QString::fromLatin1(window), testsOwn};
}
MenuEntryDef sep() { return MenuEntryDef{QStringLiteral("-"), QChar(), QString(), false}; }

const DocumentKind& kind(const char* code) { return *DocumentKind::byCode(QLatin1String(code)); }

// The entry window of a kind in the 物品 menu.
MenuEntryDef entry(const char* code, bool testsOwn = true) {
    const DocumentKind& k = kind(code);
    return MenuEntryDef{k.caption, k.accel, k.windowClass, testsOwn};
}

// A kind's line list, query and statistics entries, with their accelerators.
MenuEntryDef lineList(const char* code, char accel) {
    const DocumentKind& k = kind(code);
    return MenuEntryDef{k.lineListCaption, QChar::fromLatin1(accel), k.lineListWindow, false};
}
MenuEntryDef query(const char* code, bool testsOwn = false) {
    const DocumentKind& k = kind(code);
    return MenuEntryDef{k.queryCaption, k.accel, k.queryWindow, testsOwn};
}
MenuEntryDef statistics(const char* code, char accel) {
    const DocumentKind& k = kind(code);
    return MenuEntryDef{k.statisticsCaption, QChar::fromLatin1(accel), k.statisticsWindow, false};
}
} // namespace

// An accelerator is unique within its menu, so that a letter opens one
// window: 报溢入库统计 takes B (Y is 年报表's) and 物品导入 takes I (D is
// 单位设置's).
const QList<TopMenuDef>& menus() {
    static const QList<TopMenuDef> m = {
        {QStringLiteral("文件【&F】"), true,
         {e("用户管理", 'U', "TfrmUser"), e("修改密码", 'S', "TfrmChangePass"), sep(),
          e("数据备份", 'B', "TfrmBackup"), e("数据恢复", 'R', "TfrmRecover"),
          e("数据清空", 'C', "TfrmClean"), sep(), e("更换背景", 'J', "TfrmBImage"), sep(),
          e("退出", 'X', "quit")}},
        {QStringLiteral("物品【&A】"), true,
         {entry("sq"), sep(), entry("cg"), entry("th", false), sep(), entry("ly"), entry("jy"),
          sep(), entry("gh"), sep(), entry("db"), sep(), entry("bs"), entry("by")}},
        {QStringLiteral("查询【&Q】"), true,
         {e("库存物品一览表", 'A', "TfrmWare_Q", true), lineList("sq", 'B'), lineList("cg", 'C'),
          lineList("th", 'D'), lineList("ly", 'E'), lineList("jy", 'F'), lineList("gh", 'G'),
          lineList("db", 'H'), lineList("bs", 'I'), lineList("by", 'J'), sep(),
          query("sq", true), query("cg"), query("th"), query("ly"), query("jy"), query("gh"),
          query("db"), query("bs"), query("by")}},
        {QStringLiteral("统计【&S】"), true,
         {e("日报表", 'D', "TfrmBB_D", true), e("月报表", 'M', "TfrmBB_M"),
          e("年报表", 'Y', "TfrmBB_Y"), sep(), statistics("cg", 'C'), statistics("th", 'T'),
          statistics("ly", 'L'), statistics("jy", 'J'), statistics("bs", 'S'),
          statistics("by", 'B')}},
        {QStringLiteral("基础设置【&B】"), true,
         {e("单位设置", 'D', "TfrmDept"), e("部门设置", 'U', "TfrmDepartment"), sep(),
          e("人员管理", 'P', "TfrmPerson"), e("人员查询", 'R', "TfrmP_Q"),
          e("人员导入", 'Y', "TfrmIn_P"), sep(), e("仓库设置", 'S', "TfrmStorage"),
          e("物品分类", 'T', "TfrmAType"), sep(), e("物品管理", 'A', "TfrmArticle_M"),
          e("物品查询", 'W', "TfrmArticle_Q"), e("物品导入", 'I', "TfrmIn_A"), sep(),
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
