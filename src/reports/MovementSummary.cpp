/*
 * Sums, for ten document kinds, the quantities their valid lines moved per item and warehouse, and
 * turns a stock list row into a report row. load runs one statement per kind and adds each line's
 * count into sums_[kind] at the place placeOf gives its (item, warehouse) pair; an open-addressing
 * table with linear probing holds the places, and all ten arrays grow together. quantities and
 * sheetRow only look places up, so they reflect the last load.
 */
#include "reports/MovementSummary.h"

#include "data/Database.h"

#include <algorithm>

namespace {
struct KindSum {
    const char* caption;
    const char* header;
    const char* lines;
    const char* warehouse; // the lines' warehouse column; empty: none (requests)
};
// The order is the layout's column order and the index into sums_; the transfer table appears
// twice, DBID giving the quantity sent out and RKID the quantity taken in, and requests, with no
// warehouse column, are keyed to warehouse 0.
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
        l.columns << c;
    }
    for (int i = 0; i < KindCount; ++i) {
        SheetColumn c;
        c.header = QString::fromUtf8(kinds[i].caption);
        // The last kind's column, 报溢数量, gets width 0 while the other quantities get 8.
        c.width = i < KindCount - 1 ? 8 : 0;
        l.columns << c;
    }
    return l;
}

namespace {
size_t slotHash(qint64 aid, qint64 wid) {
    quint64 h = quint64(aid) * 0x9E3779B97F4A7C15ull ^ (quint64(wid) + 0x632BE59BD9B4E019ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return size_t(h ^ (h >> 32));
}
} // namespace

int MovementSummary::placeOf(qint64 aid, qint64 wid) {
    // Kept at most three quarters full, so that probes stay short.
    if (size_t(places_ + 1) * 4 > slots_.size() * 3) {
        std::vector<Slot> old(std::max<size_t>(1024, slots_.size() * 2));
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Slot& s : old) {
            if (s.place < 0)
                continue;
            size_t i = slotHash(s.aid, s.wid) & mask;
            while (slots_[i].place >= 0)
                i = (i + 1) & mask;
            slots_[i] = s;
        }
    }
    const size_t mask = slots_.size() - 1;
    size_t i = slotHash(aid, wid) & mask;
    // Linear probing ends at the first empty slot, which the load limit keeps in existence.
    while (slots_[i].place >= 0) {
        if (slots_[i].aid == aid && slots_[i].wid == wid)
            return slots_[i].place;
        i = (i + 1) & mask;
    }
    slots_[i] = Slot{aid, wid, places_};
    // A new place adds a 0 to every kind's array, so one place indexes all ten.
    for (auto& sums : sums_)
        sums.push_back(0);
    return places_++;
}

int MovementSummary::find(qint64 aid, qint64 wid) const {
    if (slots_.empty())
        return -1;
    const size_t mask = slots_.size() - 1;
    for (size_t i = slotHash(aid, wid) & mask; slots_[i].place >= 0; i = (i + 1) & mask)
        if (slots_[i].aid == aid && slots_[i].wid == wid)
            return slots_[i].place;
    return -1;
}

bool MovementSummary::load(Database& db, const QString& from, const QString& to,
                           const std::function<bool(int, int)>& step) {
    // Clearing slots_ empties it, so the first placeOf of this load builds a fresh 1024-slot
    // table.
    slots_.clear();
    places_ = 0;
    for (auto& sums : sums_)
        sums.clear();
    for (int k = 0; k < KindCount; ++k) {
        const KindSum& kind = kinds[k];
        const QString h = QString::fromLatin1(kind.header);
        const QString l = QString::fromLatin1(kind.lines);
        // Requests select the constant 0 as WID, so all lines of one item fall on its (item, 0)
        // place.
        const QString w = QString::fromLatin1(kind.warehouse);
        // The valid lines of valid documents, summed here: a GROUP BY over
        // ten years of lines sorts them all in a temporary tree first, which
        // costs more than reading them.  Over all dates nearly every line
        // counts, so the lines are read straight through and each number is
        // looked up among the valid documents ("|| ''" keeps the engine
        // from going through the index on theNum, a seek per document);
        // for a period the few documents of the period find their lines
        // through that index.
        QString sql =
            QStringLiteral("SELECT AID, %1 AS WID, theCount FROM %2 "
                           "WHERE (theDel = 0) AND %3 IN "
                           "(SELECT theNum FROM %4 WHERE (theDel = 0)")
                .arg(w.isEmpty() ? QStringLiteral("0") : w, l,
                     from.isEmpty() ? QStringLiteral("theNum || ''") : QStringLiteral("theNum"), h);
        QVariantList params;
        if (!from.isEmpty()) {
            sql += QStringLiteral(" AND (myDate>=?) AND (myDate<=?)");
            params << from << to;
        }
        sql += QLatin1Char(')');
        const RowSet rs = db.query(sql, params);
        std::vector<double>& sums = sums_[size_t(k)];
        for (int r = 0; r < rs.count(); ++r) {
            // For example, two lines of item 7 in warehouse 3 with counts 2 and 5 leave 7 at that
            // pair's place in this kind's array.
            const int place = placeOf(rs.value(r, 0).toLongLong(), rs.value(r, 1).toLongLong());
            sums[size_t(place)] += rs.value(r, 2).toDouble();
        }
        // The callback sees 1 of 10 up to 10 of 10; a false reply stops with the later kinds still
        // at zero.
        if (step && !step(k + 1, KindCount))
            return false;
    }
    return true;
}

std::array<double, MovementSummary::KindCount> MovementSummary::quantities(qint64 aid,
                                                                           qint64 sid) const {
    std::array<double, KindCount> out{};
    // A stock record takes its own (item, warehouse) place for kinds with a warehouse column and
    // the (item, 0) place for requests; a pair no line named stays at 0.
    const int here = find(aid, sid);
    const int request = find(aid, 0);
    for (int k = 0; k < KindCount; ++k) {
        const int place = kinds[k].warehouse[0] ? here : request;
        if (place >= 0)
            out[size_t(k)] = sums_[size_t(k)][size_t(place)];
    }
    return out;
}

QVariantList MovementSummary::sheetRow(const RowSet& list, int row) const {
    // Positions are recomputed only when the list's column names change, so one lookup serves
    // every row of an export.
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
