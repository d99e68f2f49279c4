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
    int doneLines = 0; // valid lines left out: nothing of them is outstanding
};

// The request with that number.  Lines are read even without a header, as
// the request query hands over only numbers it listed.  With converted (the
// request line's counter of the document being made: "theCG", "theLY" or
// "theJY") each line carries what is still outstanding, its count less that
// counter, and a line with nothing outstanding is left out.
Request read(Database& db, const QString& number, const QString& converted = QString());

// What the entry window says when a request has lines but none outstanding
// for the document being made (converted as for read()).
QString nothingOutstandingText(const QString& number, const QString& converted);

// A kind's own cells of a line (by grid column), e.g. the stock on hand.
using ExtraCells = std::function<QHash<int, QString>(const Line&)>;

// Writes the lines into the grid from its current line downwards: columns 1
// to 8, the item column and the request column of the kind, and the extra
// cells.  The cursor ends on the line after the last one written.  Returns
// how many lines found no room (the grid ends at line 99).
int fill(EntryLines& lines, const Request& request, const ExtraCells& extra = {});

} // namespace RequestLoad
