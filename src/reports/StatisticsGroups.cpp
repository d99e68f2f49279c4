#include "reports/StatisticsGroups.h"

#include "data/Database.h"
#include "data/DocumentsByNumber.h"
#include "data/IdTable.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The file's order of texts: NULL first, then by their bytes.
bool textLess(bool aNull, QByteArrayView a, bool bNull, QByteArrayView b) {
    if (aNull != bNull)
        return aNull;
    return a.compare(b) < 0;
}

// Ids for the texts of one leading column.  Lines come document by
// document, so a text is nearly always the previous line's: that is checked
// before the table.
template <typename Text>
class TextIds {
public:
    explicit TextIds(std::vector<Text>& texts) : texts_(texts) {}

    int idOf(const RowSet& rows, int r, int column) {
        const bool null = rows.isNull(r, column);
        const QByteArrayView bytes = rows.utf8(r, column);
        if (last_ >= 0 && null == lastNull_ && bytes == QByteArrayView(lastBytes_))
            return last_;
        int id;
        if (null) {
            if (nullId_ < 0) {
                nullId_ = int(texts_.size());
                texts_.push_back(Text{});
            }
            id = nullId_;
        } else {
            const QByteArray key = bytes.toByteArray();
            auto at = ids_.constFind(key);
            if (at == ids_.constEnd()) {
                at = ids_.insert(key, int(texts_.size()));
                texts_.push_back(Text{key, false});
            }
            id = *at;
        }
        last_ = id;
        lastNull_ = null;
        lastBytes_ = texts_[size_t(id)].bytes;
        return id;
    }

    // Each id's place when the texts are ordered.
    std::vector<int> ranks() const {
        std::vector<int> sorted(texts_.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            sorted[i] = int(i);
        std::sort(sorted.begin(), sorted.end(), [this](int a, int b) {
            const Text& x = texts_[size_t(a)];
            const Text& y = texts_[size_t(b)];
            return textLess(x.null, x.bytes, y.null, y.bytes);
        });
        std::vector<int> rank(texts_.size());
        for (size_t i = 0; i < sorted.size(); ++i)
            rank[size_t(sorted[i])] = int(i);
        return rank;
    }

private:
    std::vector<Text>& texts_;
    QHash<QByteArray, int> ids_;
    int nullId_ = -1;
    int last_ = -1;
    bool lastNull_ = false;
    QByteArray lastBytes_;
};

} // namespace

void StatisticsGroups::readItems(Database& db) {
    columns_ = kind_.columns();
    db.forEachBatch(
        QStringLiteral("SELECT ID, theNum, AType, AName, AStandard, AUnit, APrice FROM UArticle"),
        {}, [this](const RowSet& rows) {
            for (int r = 0; r < rows.count(); ++r) {
                Item item;
                for (int f = 0; f < 5; ++f) {
                    const QByteArrayView text = rows.utf8(r, 1 + f);
                    item.offset[f] = quint32(itemText_.size());
                    item.size[f] = quint32(text.size());
                    itemText_.append(text);
                    if (rows.isNull(r, 1 + f))
                        item.nulls |= quint8(1u << f);
                }
                item.priceNull = rows.isNull(r, 6) || std::isnan(rows.real(r, 6));
                item.price = item.priceNull ? 0 : rows.real(r, 6);
                item.id = qint64(rows.real(r, 0));
                items_.push_back(item);
            }
        });
    rankItems();
}

bool StatisticsGroups::itemLess(const Item& a, const Item& b) const {
    // The list's order: type, name, code, standard, unit.
    for (int f : {1, 2, 0, 3, 4}) {
        const bool an = a.nulls & (1u << f), bn = b.nulls & (1u << f);
        if (textLess(an, field(a, f), bn, field(b, f)))
            return true;
        if (textLess(bn, field(b, f), an, field(a, f)))
            return false;
    }
    return false;
}

void StatisticsGroups::rankItems() {
    std::vector<int> byFields(items_.size());
    for (size_t i = 0; i < byFields.size(); ++i)
        byFields[i] = int(i);
    auto less = [this](int a, int b) { return itemLess(items_[size_t(a)], items_[size_t(b)]); };
    std::sort(byFields.begin(), byFields.end(), less);
    int rank = -1;
    for (size_t i = 0; i < byFields.size(); ++i) {
        if (i == 0 || less(byFields[i - 1], byFields[i]))
            ++rank;
        items_[size_t(byFields[i])].rank = rank;
    }
}

// One line as read: where it goes (leading texts, item, price) and its
// figures.  Sorted by place, the lines of a group stand together and the
// groups in the list's order.
struct StatisticsGroups::Line {
    quint64 keys;   // leading texts: ids while reading, then ranks (0 for none)
    quint64 item;   // the item's rank, then 0 for a NULL price (first), 1 else
    double price;
    double count;
    double returned;
    int itemIndex;
    quint8 nulls; // 1 count, 2 returned

    bool operator<(const Line& o) const {
        if (keys != o.keys)
            return keys < o.keys;
        if (item != o.item)
            return item < o.item;
        return price < o.price;
    }
    bool sameGroup(const Line& o) const {
        return keys == o.keys && item == o.item && price == o.price;
    }
};

// What a pass over the lines needs: the items by ID, the ids of the leading
// texts, where each figure stands in a row, and the lines read so far.
struct StatisticsGroups::Reading {
    explicit Reading(StatisticsGroups& g)
        : ids{TextIds<Text>(g.keys_[0]), TextIds<Text>(g.keys_[1])}, lines(scratch()) {
        lines.clear();
        std::vector<qint64> itemIds;
        itemIds.reserve(g.items_.size());
        for (const Item& item : g.items_)
            itemIds.push_back(item.id);
        itemOf = std::make_unique<IdTable>(itemIds);
    }

    // The statement's figure columns after the ones at first: the item,
    // the quantity, the line's price (purchase, return), what has been
    // returned (requisition, borrowing).
    QString figureColumns(const StatisticsKind& kind, int first) {
        const QString l = kind.lines();
        QString out = QStringLiteral("%1.AID, %1.theCount").arg(l);
        aidAt = first;
        countAt = first + 1;
        int next = first + 2;
        if (kind.linePrice) {
            out += QStringLiteral(", %1.APrice").arg(l);
            priceAt = next++;
        }
        if (kind.returns) {
            out += QStringLiteral(", %1.GHCount").arg(l);
            returnedAt = next++;
        }
        return out;
    }

    // Adds row r with its leading texts' ids (one based, 0 for none) packed
    // in keys; a line whose item is gone is left out, as the join leaves it.
    void add(const StatisticsGroups& g, const RowSet& rows, int r, quint64 keys) {
        const int item = rows.isNull(r, aidAt) ? -1 : itemOf->placeOf(qint64(rows.real(r, aidAt)));
        if (item < 0)
            return;
        const Item& it = g.items_[size_t(item)];
        Line line{keys, 0, it.price, 0, 0, item, 0};
        bool priceNull = it.priceNull;
        if (priceAt >= 0) {
            priceNull = rows.isNull(r, priceAt) || std::isnan(rows.real(r, priceAt));
            line.price = priceNull ? 0 : rows.real(r, priceAt);
        }
        line.item = quint64(it.rank) << 1 | (priceNull ? 0u : 1u);
        if (rows.isNull(r, countAt))
            line.nulls |= 1;
        else
            line.count = rows.real(r, countAt);
        if (returnedAt < 0 || rows.isNull(r, returnedAt))
            line.nulls |= 2;
        else
            line.returned = rows.real(r, returnedAt);
        lines.push_back(line);
    }

    // The ids of the leading texts in columns 0 and 1 of row r, packed.
    quint64 keysOf(const RowSet& rows, int r, int keys) {
        quint64 id[2] = {0, 0};
        for (int k = 0; k < keys; ++k)
            id[k] = quint64(ids[k].idOf(rows, r, k + keyOffset)) + 1;
        return id[0] << 32 | id[1];
    }

    std::unique_ptr<IdTable> itemOf;
    TextIds<Text> ids[2];
    int keyOffset = 0;
    int aidAt = 0, countAt = 0, priceAt = -1, returnedAt = -1;
    std::vector<Line>& lines;

private:
    // The lines of the last run keep their room: ten years of purchases
    // are some 20 MiB, which would otherwise be taken from the system (and
    // its pages touched for the first time) at every run.
    static std::vector<Line>& scratch() {
        static thread_local std::vector<Line> lines;
        return lines;
    }
};

namespace {
int keyCount(const StatisticsKind& kind) { return std::min<int>(int(kind.keyColumns.size()), 2); }
} // namespace

std::shared_ptr<const StatisticsGroups> StatisticsGroups::compute(Database& db,
                                                                  const StatisticsKind& kind,
                                                                  const QString& from,
                                                                  const QString& where,
                                                                  const QVariantList& params) {
    std::shared_ptr<StatisticsGroups> g(new StatisticsGroups(kind));
    g->readItems(db);
    Reading reading(*g);
    const int keys = keyCount(kind);
    QString sql = QStringLiteral("SELECT ");
    for (int k = 0; k < keys; ++k)
        sql += kind.keyColumns[k] + QStringLiteral(", ");
    sql += reading.figureColumns(kind, keys) + QLatin1Char(' ') + from + where;
    db.forEachBatch(sql, params, [&](const RowSet& rows) {
        for (int r = 0; r < rows.count(); ++r)
            reading.add(*g, rows, r, reading.keysOf(rows, r, keys));
    });
    g->finish(reading);
    return g;
}

std::shared_ptr<const StatisticsGroups>
StatisticsGroups::computeByDocuments(Database& db, const StatisticsKind& kind,
                                     const QString& headerWhere, const QVariantList& headerParams,
                                     const QString& lineFrom, const QString& lineWhere,
                                     const QVariantList& lineParams) {
    std::shared_ptr<StatisticsGroups> g(new StatisticsGroups(kind));
    g->readItems(db);
    Reading reading(*g);
    const int keys = keyCount(kind);
    const QString h = kind.header(), l = kind.lines();

    // Each document's leading texts.
    QString sql = QStringLiteral("SELECT %1.theNum").arg(h);
    for (int k = 0; k < keys; ++k)
        sql += QStringLiteral(", ") + kind.keyColumns[k];
    sql += QStringLiteral(" FROM %1 ").arg(h) + headerWhere;
    DocumentsByNumber<quint64> documents;
    reading.keyOffset = 1;
    db.forEachBatch(sql, headerParams, [&](const RowSet& rows) {
        for (int r = 0; r < rows.count(); ++r)
            documents.insert(rows.utf8(r, 0), reading.keysOf(rows, r, keys));
    });
    if (documents.isEmpty()) {
        g->finish(reading);
        return g;
    }

    sql = QStringLiteral("SELECT %1.theNum, ").arg(l) + reading.figureColumns(kind, 1) +
          QLatin1Char(' ') + lineFrom + lineWhere;
    db.forEachBatch(sql, lineParams, [&](const RowSet& rows) {
        for (int r = 0; r < rows.count(); ++r)
            if (const quint64* keysOfDocument = documents.find(rows.utf8(r, 0)))
                reading.add(*g, rows, r, *keysOfDocument);
    });
    g->finish(reading);
    return g;
}

void StatisticsGroups::finish(Reading& reading) {
    std::vector<Line>& lines = reading.lines;
    // The leading texts' ids become their ranks, then the lines are sorted.
    const std::vector<int> rank0 = reading.ids[0].ranks(), rank1 = reading.ids[1].ranks();
    for (Line& line : lines) {
        const quint64 a = line.keys >> 32, b = line.keys & 0xffffffffu;
        line.keys = (a ? quint64(rank0[size_t(a - 1)]) + 1 : 0) << 32 |
                    (b ? quint64(rank1[size_t(b - 1)]) + 1 : 0);
    }
    std::sort(lines.begin(), lines.end());

    // Each run of lines in one place is one group, already in order.
    size_t groups = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        groups += i == 0 || !lines[i].sameGroup(lines[i - 1]);
    groups_.reserve(groups);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        if (i == 0 || !line.sameGroup(lines[i - 1])) {
            Group group;
            group.item = line.itemIndex;
            group.price = line.price;
            group.priceNull = !(line.item & 1);
            groups_.push_back(group);
        }
        Group& group = groups_.back();
        const bool priceNull = group.priceNull, countNull = line.nulls & 1,
                   returnedNull = line.nulls & 2;
        const double figures[4] = {line.count, line.price * line.count, line.returned,
                                   line.count - line.returned};
        const bool present[4] = {!countNull, !countNull && !priceNull, !returnedNull,
                                 !countNull && !returnedNull};
        for (int f = 0; f < 4; ++f) {
            if (!present[f])
                continue;
            group.sums[f] += figures[f];
            group.any |= quint8(1u << f);
            totals_[f].add(figures[f]);
            totalsAny_ |= quint8(1u << f);
        }
    }
    // The texts each group shows: its first line's, from the ranks back.
    std::vector<int> idOfRank[2];
    for (int k = 0; k < 2; ++k) {
        const std::vector<int>& rank = k == 0 ? rank0 : rank1;
        idOfRank[k].assign(rank.size(), -1);
        for (size_t id = 0; id < rank.size(); ++id)
            idOfRank[k][size_t(rank[id])] = int(id);
    }
    size_t groupAt = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i != 0 && lines[i].sameGroup(lines[i - 1]))
            continue;
        const quint64 a = lines[i].keys >> 32, b = lines[i].keys & 0xffffffffu;
        Group& group = groups_[groupAt++];
        group.key[0] = a ? idOfRank[0][size_t(a - 1)] : -1;
        group.key[1] = b ? idOfRank[1][size_t(b - 1)] : -1;
    }
}

RowSet StatisticsGroups::rows(int first, int count) const {
    RowSet out(columns_, {}, {});
    const int begin = std::max(0, first);
    const int end = std::min<int>(int(groups_.size()), begin + std::max(0, count));
    const int keys = std::min<int>(int(kind_.keyColumns.size()), 2);
    auto addSum = [&out](const Group& g, int f) {
        if (g.any & (1u << f))
            out.addReal(g.sums[f]);
        else
            out.addNull();
    };
    for (int i = begin; i < end; ++i) {
        const Group& g = groups_[size_t(i)];
        for (int k = 0; k < keys; ++k) {
            const Text* t = g.key[k] >= 0 ? &keys_[k][size_t(g.key[k])] : nullptr;
            if (!t || t->null)
                out.addNull();
            else
                out.addText(t->bytes);
        }
        const Item& item = items_[size_t(g.item)];
        for (int f = 0; f < 5; ++f) {
            if (item.nulls & (1u << f))
                out.addNull();
            else
                out.addText(field(item, f));
        }
        if (g.priceNull)
            out.addNull();
        else
            out.addReal(g.price);
        addSum(g, 0);
        addSum(g, 1);
        if (kind_.returns)
            addSum(g, 2);
        if (kind_.unreturned)
            addSum(g, 3);
        out.endRow();
    }
    return out;
}

RowSet StatisticsGroups::totals() const {
    QStringList names{QStringLiteral("数量"), QStringLiteral("金额")};
    QList<int> figures{0, 1};
    if (kind_.returns) {
        names << QStringLiteral("归还数量");
        figures << 2;
    }
    if (kind_.unreturned) {
        names << QStringLiteral("未还数量");
        figures << 3;
    }
    RowSet out(names, {}, {});
    for (int f : figures) {
        if (totalsAny_ & (1u << f))
            out.addReal(totals_[f].value());
        else
            out.addNull();
    }
    out.endRow();
    return out;
}
