#pragma once

#include <QHash>
#include <QtGlobal>
#include <algorithm>
#include <vector>

// Row keys (IDs) to places, for code that looks one up per line of a long
// result: a plain array when the IDs are dense, as generated keys are, else
// a hash.
class IdTable {
public:
    // ids[i] gets place i.
    explicit IdTable(const std::vector<qint64>& ids) {
        qint64 maxId = 0;
        for (qint64 id : ids)
            maxId = std::max(maxId, id);
        dense_ = maxId < qint64(ids.size()) * 8 + 4096;
        if (dense_)
            at_.assign(size_t(maxId) + 1, -1);
        for (size_t i = 0; i < ids.size(); ++i) {
            if (dense_ && ids[i] >= 0)
                at_[size_t(ids[i])] = int(i);
            else
                of_.insert(ids[i], int(i));
        }
    }

    // The place of id, or -1.
    int placeOf(qint64 id) const {
        if (dense_ && id >= 0 && id < qint64(at_.size()) && at_[size_t(id)] >= 0)
            return at_[size_t(id)];
        return of_.value(id, -1);
    }

private:
    bool dense_ = false;
    std::vector<int> at_;
    QHash<qint64, int> of_;
};
