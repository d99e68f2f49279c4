#pragma once

#include "data/SqlCondition.h"

#include <QList>
#include <QString>
#include <QStringList>

// One filter of a list: a tick box, its input and its piece of the WHERE
// clause.  The piece is the program's own text with "?" for each value.
struct ListFilter {
    enum class Match {
        Equal,    // each "?" takes the input as it is
        Contains, // each "?" takes "%input%" (the input's own % and _ literal)
        Range,    // the "?" take the inputs in order (from, to)
    };
    QString key;     // object name of its tick box
    QString caption; // the tick box's text
    QString piece;
    Match match = Match::Equal;

    // "AND (column = ?) "
    static ListFilter equal(const QString& key, const QString& caption, const QString& column);
    // "AND (column LIKE ?) ", or with several columns any of them:
    // "AND ((a LIKE ?) OR (b LIKE ?)) ".
    static ListFilter contains(const QString& key, const QString& caption,
                               const QStringList& columns);
    // "AND (column>=?) AND (column<=?) ", both ends included.
    static ListFilter range(const QString& key, const QString& caption, const QString& column);
};

// The filters of a list with their ticks and inputs, in the order their
// pieces are joined.  Only ticked filters apply; an input changed by the user
// ticks its filter (unless the group is told not to); nothing unticks it.
class FilterGroup {
public:
    void add(ListFilter filter);
    const QList<ListFilter>& filters() const { return filters_; }
    bool has(const QString& key) const { return indexOf(key) >= 0; }

    // The user changed the input: kept, and the filter ticked when autoTick.
    void edit(const QString& key, const QStringList& values);
    void edit(const QString& key, const QString& value) { edit(key, QStringList{value}); }
    // Sets the input without ticking (a window filling its boxes).
    void setInput(const QString& key, const QStringList& values);
    void setTicked(const QString& key, bool ticked);
    bool isTicked(const QString& key) const;
    QStringList input(const QString& key) const;

    void setAutoTick(bool on) { autoTick_ = on; }
    bool autoTick() const { return autoTick_; }

    // The ticked filters' pieces in order, each value bound.
    SqlCondition condition() const;
    // The same for the filters among keys only (a statement that reads part
    // of what the list joins).
    SqlCondition condition(const QStringList& keys) const;

private:
    int indexOf(const QString& key) const;
    int require(const QString& key) const;

    struct State {
        bool ticked = false;
        QStringList values;
    };
    QList<ListFilter> filters_;
    QList<State> states_;
    bool autoTick_ = true;
};
