#pragma once

#include <QString>

struct DocumentKind;

// Corrections and deletions of saved documents and of stock on hand.  Each
// is one transaction on the shared connection: stock and ledger are reversed
// and booked again together with the row's own change, or nothing is
// written.  Nothing is removed: deletion marks the row (theDel = 1).
// A correction that would leave stock below zero is refused unless negative
// stock is allowed (RunDefaults::theFKC), like a save.
// Engine failures throw DatabaseError; a refusal of the input throws
// std::invalid_argument with the text for the user.
namespace DocumentCorrection {

// A line as its query window lists it.  The corrections read only its `id`:
// item, warehouses, quantity and links are taken from the stored row, so a
// list that shows fewer columns, or one gone stale, cannot mislead them.
struct Line {
    qint64 id = 0;  // the line's own key
    qint64 aid = 0; // item
    qint64 sid = 0; // warehouse (transfer: unused)
    double count = 0;
    QString number;            // the document's theNum
    qint64 dbid = 0, rkid = 0; // transfer: source and receiving warehouse
    qint64 jyid = 0;           // return-in: the borrow or requisition line returned
    QString jyt;               // and its table
};

// The correction ledger texts of a kind: "采购删除", "采购调整", ...
QString deletionText(const DocumentKind& kind);
QString adjustmentText(const DocumentKind& kind);

// Undeleted lines of the document.
int lineCount(const DocumentKind& kind, const QString& number);
// Marks the header deleted.  Refused (std::invalid_argument) while it has
// undeleted lines: they are deleted first (deleteDocument does both).
void deleteHeader(const DocumentKind& kind, const QString& number);
// Deletes the document whole: every undeleted line reversed exactly as
// deleteLine would, then the header, in one transaction.  Returns how many
// lines were deleted.
int deleteDocument(const DocumentKind& kind, const QString& number);
// Marks the line deleted and reverses what it did to stock (both warehouses
// of a transfer), with a ledger row per warehouse; a return-in line also
// lowers the returned quantity of the line it returned, a line made from a
// request the request's converted quantity.
void deleteLine(const DocumentKind& kind, const Line& line);
// Sets a line's quantity (above zero): the old quantity reversed and the new
// one booked, a ledger row each (a transfer: in both warehouses).  A return
// moves the returned quantity of its borrow or requisition line by the
// difference.  The same quantity writes nothing.
void changeCount(const DocumentKind& kind, const Line& line, double newCount);
// Overwrites a stock quantity (the stock list): one ledger row "库存调整" with
// the difference, none when there is no difference.
void setStock(qint64 wareId, qint64 aid, qint64 sid, double newCount);
void changePrice(const DocumentKind& kind, qint64 lineId, double price);
void changeRemark(const DocumentKind& kind, qint64 lineId, const QString& remark);
// Adds days to a borrow line's days (never sets them).
void addBorrowDays(qint64 lineId, int days);

// Parses a typed quantity: digits with at most one "."; throws
// std::invalid_argument with the text for the user when empty or no number.
double parseQuantity(const QString& text);

} // namespace DocumentCorrection
