#pragma once

#include "data/RowSet.h"
#include "documents/EntryLines.h"

#include <QHash>
#include <QString>
#include <functional>

class Database;

// What the window needs to know for a lookup besides the lines.
struct LookupContext {
    QString warehouseId;   // stock kinds (transfer: the source)
    QString warehouseName; // for the picker's caption
    QString destinationId; // transfer only
    bool allowNegative = false;
    QString borrowDays; // the default days written into a borrow line
    QString returner;   // return-in: the person bringing items back
};

// The result of Enter in the code cell.
struct LookupOutcome {
    enum Action {
        Nothing,     // the line already has an item
        Refused,     // a header box is missing; message and field say which
        Filled,      // exactly one match went into the line; cursor on its figures
        AddedOne,    // the item is already a line: its count went up by 1
        NotFound,    // message says so
        Pick,        // several matches: show them in the picker
        QuickCreate, // catalogue kinds: nothing found, create an item
    };
    Action action = Nothing;
    QString message;
    QString field;  // "warehouse", "destination", "returner" for a refusal
    RowSet rows;    // the picker's rows
    QString search; // the text typed in the code cell
};

// The two item lookups of the entry grid, on bound statements.  Typed text is
// matched literally (a quote, "%" or "_" is just a character).
class ItemLookup {
public:
    ItemLookup(Database& db, EntryLines& lines) : db_(db), lines_(lines) {}

    // Enter looks up what was typed and settles what it can; Choose always
    // offers the picker (on a line that has an item: every other item, to
    // put in its place).
    enum class Mode { Enter, Choose };

    // Looks up the current line's code cell and acts on the lines.
    LookupOutcome run(const LookupContext& ctx, Mode mode = Mode::Enter);

    // The stock rows of a warehouse matching a fragment, without the items
    // listed in exclude; with allowNegative false only positive stock.
    static RowSet stockRows(Database& db, const QString& search, const QString& warehouseId,
                            const QStringList& exclude, bool allowNegative);
    // Catalogue items matching a fragment, without the items in exclude.
    static RowSet catalogueRows(Database& db, const QString& search, const QStringList& exclude);

    // The cells a taken row writes into a line ("1" as the count, the price as
    // the amount).  Catalogue rows carry ID, stock rows AID and 库存数量.
    static QHash<int, QString> catalogueCells(const EntryKind& kind, const RowSet& rows, int row);
    static QHash<int, QString> stockCells(const EntryKind& kind, const RowSet& rows, int row,
                                          const QString& borrowDays, bool viaPicker);

private:
    // How one lookup reads and writes its rows.
    struct Match {
        QString idColumn;                                        // the item ID among the rows
        LookupOutcome::Action none = LookupOutcome::NotFound;    // when nothing fits
        std::function<QHash<int, QString>(const RowSet&, int)> cells; // of the row taken
        std::function<RowSet()> withoutExclusion;
    };
    LookupOutcome stock(const LookupContext& ctx, Mode mode);
    LookupOutcome catalogue(Mode mode);
    LookupOutcome openLines(const LookupContext& ctx, Mode mode);
    // What the current line's code cell asks for: the typed text, or
    // nothing when the picker is to replace the line's item.
    QString search(Mode mode) const;
    // An item typed again: its line (if any, > 0) gets one more and the
    // typed text goes.
    bool addToLine(int line, LookupOutcome& out);
    // One row (or the one whose code is exactly the typed text) fills the
    // line, several go to the picker, none may add to a line.
    LookupOutcome settle(const RowSet& rows, const Match& match, Mode mode);

    Database& db_;
    EntryLines& lines_;
};
