#pragma once

#include "platform/sheet/SheetCell.h"

#include <QtGlobal>

// What a sheet being read may hold in memory: its shared strings and the
// rows handed out, each counted by an estimate of what it takes (never less
// than it takes).  Past the limit reading stops with a message, so that no
// file, however it is made, takes more than a bounded amount of memory.
class SheetBudget {
public:
    // 120 MB: with the parser's own buffers and the program itself the
    // reading stays under 200 MB.  Tests lower it.
    static qint64& defaultLimit();

    explicit SheetBudget(qint64 limit = defaultLimit()) : limit_(limit) {}

    qint64 limit() const { return limit_; }
    qint64 used() const { return used_; }
    // Whether bytes more would still fit.
    bool fits(qint64 bytes) const { return used_ + bytes <= limit_; }
    // Counts bytes; false (and nothing counted) when they do not fit.
    bool take(qint64 bytes);
    // Gives back what was counted for something now handed on.
    void give(qint64 bytes) { used_ = qMax<qint64>(0, used_ - bytes); }

    // Estimates: the text's own block, a row's cells and its place in a list.
    static qint64 cost(const QString& text);
    static qint64 cost(const SheetCells& cells);

private:
    qint64 limit_;
    qint64 used_ = 0;
};
