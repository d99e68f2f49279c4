#pragma once

#include "data/DocumentKind.h"

#include <QList>
#include <QPair>
#include <QString>

// Which keys a grid column lets through (Enter and backspace included).
enum class CellKeys {
    None,    // every key is swallowed, Enter too
    Any,     // everything
    Code,    // everything until the line has an item; then backspace and Enter
    Number,  // digits, ".", backspace, Enter
    Digits,  // digits, backspace, Enter
    Control, // backspace and Enter
};

// How Enter in the code cell finds an item.
enum class LookupKind {
    Catalogue, // the item catalogue; nothing found opens quick creation
    Stock,     // stock rows of the chosen warehouse
    OpenLines, // a person's open borrow or requisition lines
};

// The entry window's own facts about one kind: the grid's columns and keys,
// the lookup, and the texts of its save.  The nine sit in one table.
struct EntryKind {
    const DocumentKind* document = nullptr;
    LookupKind lookup = LookupKind::Stock;
    int columnCount = 11; // visible and hidden, column 0 included
    int visibleColumns = 9;
    int itemColumn = 9;
    int stockColumn = -1;            // stock on hand when the item was taken
    bool showStock = false;          // the stock column is shown (kinds taking stock out)
    int requestColumn = -1;          // request line ID
    int daysColumn = -1;             // borrow days (visible)
    QList<CellKeys> keys;            // columns 0 .. visibleColumns - 1
    bool lookupBeforeFilter = false; // Enter looks up in every column
    bool priceEditable = false;      // Enter walks code -> price -> count; empty price is "0"
    bool copyItemRemark = true;      // the item's remark becomes the line remark
    bool stockOnDirectFill = true;   // a direct hit also fills the stock column
    bool stockCheckFirst = true;     // stock check before the count check
    bool zeroCountNamesItem = true;  // the count message names code and name
    QString pickerMode;              // the item picker's theMode
    QString quickCreateFrom;         // theFrom of quick item creation; empty: none
    QString warehouseMessage;        // the lookup's refusal without a warehouse
    QString emptyLinesMessage;
    QString shortStockText; // after code + " " + name; empty: no stock check
    QString successMessage;
    // Header boxes (by field: "warehouse", "handler", ...) and the setting
    // of the defaults row each starts with ("theCK", "theJBR", ...).
    QList<QPair<QString, QString>> defaults;
    int remarkWidth = 80;

    const QString& caption() const { return document->caption; }

    static const QList<EntryKind>& all();
    // The kind with this DocumentKind code ("cg", "ly", ...).
    static const EntryKind& of(const QString& code);
    // The kind whose item picker mode this is ("cg", "ly", ...).
    static const EntryKind* byPickerMode(const QString& mode);
};
