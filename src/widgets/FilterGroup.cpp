/*
 * Builds the WHERE pieces of the filter kinds and turns the ticked filters into one SqlCondition.
 * filters_ and states_ are parallel lists: add appends to both, so a filter's tick and input sit
 * at its index. Lookups by key go through require, which throws std::invalid_argument for an
 * unknown key, as add does for a repeated one. condition binds one parameter per "?" of each
 * ticked piece, in filter order.
 */
#include "widgets/FilterGroup.h"

#include "data/Dialect.h"

#include <stdexcept>

ListFilter ListFilter::equal(const QString& key, const QString& caption, const QString& column) {
    return {key, caption, QStringLiteral("AND (%1 = ?) ").arg(column), Match::Equal};
}

ListFilter ListFilter::contains(const QString& key, const QString& caption,
                                const QStringList& columns) {
    QStringList parts;
    for (const QString& c : columns)
        parts << QStringLiteral("(%1%2)").arg(c, Dialect::likeParameter());
    // A single column needs no outer parentheses; columns a and b give "AND ((a…) OR (b…)) ".
    const QString piece = columns.size() == 1
                              ? QStringLiteral("AND %1 ").arg(parts.first())
                              : QStringLiteral("AND (%1) ").arg(parts.join(QStringLiteral(" OR ")));
    return {key, caption, piece, Match::Contains};
}

ListFilter ListFilter::range(const QString& key, const QString& caption, const QString& column) {
    // %1 appears twice, so the piece holds two "?": from, then to.
    return {key, caption, QStringLiteral("AND (%1>=?) AND (%1<=?) ").arg(column), Match::Range};
}

void FilterGroup::add(ListFilter filter) {
    if (has(filter.key))
        throw std::invalid_argument("filter key used twice: " + filter.key.toStdString());
    filters_.append(std::move(filter));
    states_.append(State{});
}

int FilterGroup::indexOf(const QString& key) const {
    // Linear search; add keeps keys unique, so the first match is the only one.
    for (int i = 0; i < filters_.size(); ++i)
        if (filters_[i].key == key)
            return i;
    return -1;
}

int FilterGroup::require(const QString& key) const {
    const int i = indexOf(key);
    if (i < 0)
        throw std::invalid_argument("no such filter: " + key.toStdString());
    return i;
}

void FilterGroup::edit(const QString& key, const QStringList& values) {
    const int i = require(key);
    states_[i].values = values;
    if (autoTick_)
        states_[i].ticked = true;
}

void FilterGroup::setInput(const QString& key, const QStringList& values) {
    states_[require(key)].values = values;
}

void FilterGroup::setTicked(const QString& key, bool ticked) {
    states_[require(key)].ticked = ticked;
}

bool FilterGroup::isTicked(const QString& key) const {
    return states_[require(key)].ticked;
}

QStringList FilterGroup::input(const QString& key) const {
    return states_[require(key)].values;
}

SqlCondition FilterGroup::condition() const {
    QStringList keys;
    for (const ListFilter& f : filters_)
        keys << f.key;
    return condition(keys);
}

SqlCondition FilterGroup::condition(const QStringList& keys) const {
    SqlCondition out;
    for (int i = 0; i < filters_.size(); ++i) {
        if (!states_[i].ticked || !keys.contains(filters_[i].key))
            continue;
        const ListFilter& f = filters_[i];
        const QStringList& values = states_[i].values;
        // The parameter count comes from the piece itself; a Contains filter on two columns has
        // two.
        const int places = int(f.piece.count(QLatin1Char('?')));
        QVariantList params;
        for (int s = 0; s < places; ++s) {
            // One input fills every slot (a text searched in two columns);
            // a range gives one value per slot.
            const QString v =
                f.match == ListFilter::Match::Range ? values.value(s) : values.value(0);
            // A missing value, such as the second of a range given one input, binds as an empty
            // string through QStringList::value.
            params << (f.match == ListFilter::Match::Contains ? Dialect::contains(v) : v);
        }
        // Pieces join in the group's filter order, whatever the order of keys.
        out.add(f.piece, params);
    }
    return out;
}
