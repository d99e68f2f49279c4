#include "reports/MovementSummary.h"

#include "data/Database.h"

namespace {
struct KindSum {
    const char* caption;
    const char* header;
    const char* lines;
    const char* warehouse; // the lines' warehouse column; empty: none (requests)
};
const KindSum kinds[MovementSummary::KindCount] = {
    {"申请数量", "USQ", "USQ_Bill", ""},
    {"采购数量", "UIn_CG", "UIn_CG_Bill", "SID"},
    {"退货数量", "UOut_TH", "UOut_TH_Bill", "SID"},
    {"领用数量", "UOut_LY", "UOut_LY_Bill", "SID"},
    {"借用数量", "UOut_JC", "UOut_JC_Bill", "SID"},
    {"归还数量", "UIn_GH", "UIn_GH_Bill", "SID"},
    {"调出数量", "UDB", "UDB_Bill", "DBID"},
    {"调入数量", "UDB", "UDB_Bill", "RKID"},
    {"报损数量", "UOut_BS", "UOut_BS_Bill", "SID"},
    {"报溢数量", "UIn_BY", "UIn_BY_Bill", "SID"},
};
const char* const listColumns[] = {"仓库名称", "物品编码", "物品分类", "物品名称", "规格型号",
                                   "单位",     "单价",     "库存数量", "库存金额", "备注"};
} // namespace

SheetLayout MovementSummary::layout(const QString& from, const QString& to) {
    SheetLayout l;
    l.title = QStringLiteral("物品流动报表 ");
    if (!from.isEmpty())
        l.title += from + QLatin1Char(' ') + to;
    const double widths[] = {10, 10, 10, 30, 10, 8, 8, 8, 8, 8};
    for (int i = 0; i < 10; ++i) {
        SheetColumn c;
        c.header = QString::fromUtf8(listColumns[i]);
        c.width = widths[i];
        c.text = i == 1;
        l.columns << c;
    }
    for (int i = 0; i < KindCount; ++i) {
        SheetColumn c;
        c.header = QString::fromUtf8(kinds[i].caption);
        c.width = i < KindCount - 1 ? 8 : 0;
        l.columns << c;
    }
    return l;
}

bool MovementSummary::load(Database& db, const QString& from, const QString& to,
                           const std::function<bool(int, int)>& step) {
    sums_.clear();
    for (int k = 0; k < KindCount; ++k) {
        const KindSum& kind = kinds[k];
        const QString h = QString::fromLatin1(kind.header);
        const QString l = QString::fromLatin1(kind.lines);
        const QString w = QString::fromLatin1(kind.warehouse);
        // The valid lines of valid documents, summed here: a GROUP BY over
        // ten years of lines sorts them all in a temporary tree first, which
        // costs more than reading them.
        QString sql = QStringLiteral("SELECT AID, %1 AS WID, theCount FROM %2 "
                                     "WHERE (theDel = 0) AND theNum IN "
                                     "(SELECT theNum FROM %3 WHERE (theDel = 0)")
                          .arg(w.isEmpty() ? QStringLiteral("0") : w, l, h);
        QVariantList params;
        if (!from.isEmpty()) {
            sql += QStringLiteral(" AND (myDate>=?) AND (myDate<=?)");
            params << from << to;
        }
        sql += QLatin1Char(')');
        const RowSet rs = db.query(sql, params);
        for (int r = 0; r < rs.count(); ++r) {
            auto& sums = sums_[{rs.value(r, 0).toLongLong(), rs.value(r, 1).toLongLong()}];
            sums[size_t(k)] += rs.value(r, 2).toDouble();
        }
        if (step && !step(k + 1, KindCount))
            return false;
    }
    return true;
}

std::array<double, MovementSummary::KindCount> MovementSummary::quantities(qint64 aid,
                                                                           qint64 sid) const {
    std::array<double, KindCount> out{};
    const auto here = sums_.constFind({aid, sid});
    const auto request = sums_.constFind({aid, 0});
    for (int k = 0; k < KindCount; ++k) {
        const auto& found = kinds[k].warehouse[0] ? here : request;
        if (found != sums_.constEnd())
            out[size_t(k)] = (*found)[size_t(k)];
    }
    return out;
}

QVariantList MovementSummary::sheetRow(const RowSet& list, int row) const {
    if (listColumnIndex_.isEmpty() || listColumnsOf_ != list.columns()) {
        listColumnsOf_ = list.columns();
        listColumnIndex_.clear();
        for (const char* column : listColumns)
            listColumnIndex_ << list.columnIndex(QString::fromUtf8(column));
        listColumnIndex_ << list.columnIndex(QStringLiteral("AID"))
                         << list.columnIndex(QStringLiteral("SID"));
    }
    QVariantList values;
    values.reserve(10 + KindCount);
    for (int i = 0; i < 10; ++i)
        values << (listColumnIndex_[i] >= 0 ? list.value(row, listColumnIndex_[i]) : QVariant());
    const auto q = quantities(list.value(row, listColumnIndex_[10]).toLongLong(),
                              list.value(row, listColumnIndex_[11]).toLongLong());
    for (double v : q)
        values << v;
    return values;
}
