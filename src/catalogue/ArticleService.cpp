#include "catalogue/ArticleService.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/GetPY.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"

namespace {
// check() has refused anything else.
QVariant price(const QString& text) {
    return NumberText::finiteNumber(text).value_or(0.0);
}

QString pinyinOf(const QString& name) {
    return GetPY(name, PinyinOption::MarkUnknown, 255);
}
} // namespace

std::optional<Article> ArticleService::load(const QString& id) {
    bool ok = false;
    const qint64 key = id.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    const RowSet rs = db_.query(QStringLiteral("select theNum, AType, AName, AStandard, AUnit, "
                                               "APrice, Remark, thePY, theDate, ID, "
                                               "YJMin, YJMax, theYJ from UArticle where ID = ?"),
                                {key});
    if (rs.count() != 1)
        return std::nullopt;
    Article a;
    a.ID = rs.integer(0, QStringLiteral("ID"));
    a.theNum = rs.text(0, QStringLiteral("theNum"));
    a.AType = rs.text(0, QStringLiteral("AType"));
    a.AName = rs.text(0, QStringLiteral("AName"));
    a.AStandard = rs.text(0, QStringLiteral("AStandard"));
    a.AUnit = rs.text(0, QStringLiteral("AUnit"));
    a.APrice = rs.text(0, QStringLiteral("APrice"));
    a.Remark = rs.text(0, QStringLiteral("Remark"));
    a.thePY = rs.text(0, QStringLiteral("thePY"));
    a.theDate = rs.text(0, QStringLiteral("theDate"));
    a.YJMin = rs.text(0, QStringLiteral("YJMin"));
    a.YJMax = rs.text(0, QStringLiteral("YJMax"));
    a.theYJ = rs.text(0, QStringLiteral("theYJ"));
    return a;
}

Refusal ArticleService::check(const Article& a, bool newItem) {
    const struct {
        const QString& value;
        const char* field;
        const char* message;
    } required[] = {
        {a.theNum, "theNum", "物品编码 不能为空！"},
        {a.AName, "AName", "物品名称 不能为空！"},
        {a.AUnit, "AUnit", "单位 不能为空！"},
        {a.APrice, "APrice", "单价 不能为空！"},
    };
    for (const auto& r : required)
        if (r.value.isEmpty())
            return {QString::fromUtf8(r.message), QLatin1String(r.field)};
    if (!NumberText::finiteNumber(a.APrice))
        return {QStringLiteral("单价 必须是数字！"), QStringLiteral("APrice")};
    // A changed code may not take another item's code either: purchases and
    // labels find items by code.
    QString sql = QStringLiteral("select ID from UArticle Where theNum = ?");
    Params params{a.theNum};
    if (!newItem) {
        sql += QStringLiteral(" and ID <> ?");
        params << a.ID;
    }
    if (!db_.query(sql, params).isEmpty())
        return {QStringLiteral("物品编码 添加重复！"), QStringLiteral("theNum")};
    return {};
}

Refusal ArticleService::checkPinyin(const QString& code) {
    if (code.isEmpty())
        return {QStringLiteral("拼音码 不能为空！"), QStringLiteral("thePY")};
    return {};
}

bool ArticleService::update(const Article& a) {
    return db_.exec(QStringLiteral("UPDATE UArticle SET theNum = ?, AType = ?, AName = ?, "
                                   "AStandard = ?, AUnit = ?, APrice = ?, Remark = ?, thePY = ? "
                                   "WHERE ID = ?"),
                    {a.theNum, a.AType, a.AName, a.AStandard, a.AUnit, price(a.APrice), a.Remark,
                     pinyinOf(a.AName), a.ID}) > 0;
}

bool ArticleService::setPinyin(qint64 id, const QString& code) {
    return db_.exec(QStringLiteral("UPDATE UArticle SET thePY = ? WHERE ID = ?"), {code, id}) > 0;
}

bool ArticleService::saveThresholds(qint64 id, const QString& min, const QString& max, bool on) {
    return db_.exec(QStringLiteral("UPDATE UArticle SET YJMin = ?, YJMax = ?, theYJ = ? "
                                   "WHERE ID = ?"),
                    {min.toInt(), max.toInt(), on ? QStringLiteral("是") : QStringLiteral("否"),
                     id}) > 0;
}

Article ArticleService::create(Article a) {
    a.theDate = LoginContext::current().WorkDate;
    a.thePY = pinyinOf(a.AName);
    a.YJMin = QStringLiteral("9");
    a.YJMax = QStringLiteral("99");
    a.theYJ = QStringLiteral("否");
    a.ID = Dialect::insertReturningId(
        db_,
        QStringLiteral("INSERT INTO UArticle (theNum, theDate, AType, AName, AStandard, "
                       "AUnit, APrice, thePY, Remark, YJMin, YJMax, theYJ, FJCount) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 9, 99, ?, 0)"),
        {a.theNum, a.theDate, a.AType, a.AName, a.AStandard, a.AUnit, price(a.APrice), a.thePY,
         a.Remark, a.theYJ});
    a.APrice = NumberText::plain(price(a.APrice).toDouble());
    return a;
}
