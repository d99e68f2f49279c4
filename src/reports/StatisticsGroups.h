#pragma once

#include "data/PreciseSum.h"
#include "reports/StatisticsKind.h"
#include "widgets/ListQuery.h"

#include <QByteArray>
#include <memory>
#include <vector>

class Database;

// The groups of a statistics window summed in memory: one pass over the
// lines of the condition (no GROUP BY, no ORDER BY in the engine), then the
// lines sorted in the list's order and each run of equal keys added up.
// The result is what the window's grouped statement gives (same columns,
// same groups, same order as the file orders them: texts by their bytes,
// NULL first), without the engine sorting every line by its texts.
class StatisticsGroups : public ComputedList {
public:
    // The lines joined to their documents in one statement (a short range:
    // each document's lines through its number).  from: the kind's from()
    // or fromWithoutItems(); where: "WHERE ..." with its values.  Throws
    // DatabaseError.
    static std::shared_ptr<const StatisticsGroups> compute(Database& db, const StatisticsKind& kind,
                                                           const QString& from, const QString& where,
                                                           const QVariantList& params);
    // The documents of headerWhere first, then every line of the kind that
    // meets lineWhere in one pass, matched to its document in memory (a
    // long range, where nearly every line counts and looking each
    // document's lines up costs more than reading the table through).
    // lineFrom: the line table, joined to UArticle when lineWhere names the
    // items.  The same groups as compute() with both conditions.
    static std::shared_ptr<const StatisticsGroups>
    computeByDocuments(Database& db, const StatisticsKind& kind, const QString& headerWhere,
                       const QVariantList& headerParams, const QString& lineFrom,
                       const QString& lineWhere, const QVariantList& lineParams);

    int count() const override { return int(groups_.size()); }
    RowSet rows(int first, int count) const override;
    RowSet totals() const override;

private:
    // A leading text (person, warehouse, department); it may be NULL.
    struct Text {
        QByteArray bytes;
        bool null = true;
    };
    // An item's shown fields (code, type, name, standard, unit) as pieces of
    // itemText_; bit f of nulls: field f is NULL.
    struct Item {
        quint32 offset[5] = {};
        quint32 size[5] = {};
        quint8 nulls = 0;
        bool priceNull = true;
        double price = 0;
        qint64 id = 0;
        int rank = 0; // equal fields, equal rank
    };
    // Figures in the order quantity, amount, returned, unreturned; bit i of
    // any: figure i has had a value (SQL's sum() of nothing is NULL).
    struct Group {
        int key[2] = {-1, -1}; // into keys_[0], keys_[1]
        int item = 0;          // one item of the group (its fields are the group's)
        bool priceNull = true;
        quint8 any = 0;
        double price = 0;
        double sums[4] = {};
    };

    struct Line;
    struct Reading;
    explicit StatisticsGroups(const StatisticsKind& kind) : kind_(kind) {}
    void finish(Reading& reading);
    void readItems(Database& db);
    void rankItems();
    QByteArrayView field(const Item& item, int f) const {
        return QByteArrayView(itemText_.constData() + item.offset[f], item.size[f]);
    }
    bool itemLess(const Item& a, const Item& b) const;

    StatisticsKind kind_;
    QStringList columns_;
    std::vector<Item> items_;
    QByteArray itemText_;
    std::vector<Text> keys_[2];
    std::vector<Group> groups_; // in the list's order
    PreciseSum totals_[4];
    quint8 totalsAny_ = 0;
};
