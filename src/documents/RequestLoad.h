#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>

class Database;
class EntryLines;

// A saved request as the documents made from it read it: its people, remark
// and lines.  Purchase-in, requisition out and borrow out load a request the
// same way; each kind adds its own cells (stock on hand, borrow days).
//
//   const RequestLoad::Request r = RequestLoad::read(db, theSQNum);
//   if (r.found) { purchaser->setText(r.requester); ... }
//   const int left = RequestLoad::fill(lines(), r, extraCells);
//   if (left > 0) ... // the grid had no room for them
namespace RequestLoad {

struct Line {
    QString code, name, spec, unit, price, count, amount, remark;
    QString itemId;
    QString requestLineId; // USQ_Bill.ID, the link the save counts against
};

struct Request {
    bool found = false; // exactly one header with that number
    QString requester;  // theSQPro
    QString handler;    // theBGPro
    QString department; // DName
    QString remark;
    QList<Line> lines; // valid lines, in line order
};

// The request with that number.  Lines are read even without a header, as
// the request query hands over only numbers it listed.
Request read(Database& db, const QString& number);

// A kind's own cells of a line (by grid column), e.g. the stock on hand.
using ExtraCells = std::function<QHash<int, QString>(const Line&)>;

// Writes the lines into the grid from its current line downwards: columns 1
// to 8, the item column and the request column of the kind, and the extra
// cells.  The cursor ends on the line after the last one written.  Returns
// how many lines found no room (the grid ends at line 99).
int fill(EntryLines& lines, const Request& request, const ExtraCells& extra = {});

} // namespace RequestLoad
