#pragma once

#include "queries/LookupBoxes.h"

#include "data/SqlCondition.h"
#include "platform/sheet/SheetLayout.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// One filter of a line list: its tick box, what it compares and the input
// that feeds it.  The key names the tick box; the input is the key +
// "Edit" / "Box" / "From" and "To".
struct DocumentKind;

struct LineListFilter {
    using Input = FilterInput;
    // Which table its columns belong to: the document (with the joins of
    // the kind's documentFrom), the line or the item.
    enum class Side { Document, Line, Item };
    QString key;
    QString caption;
    Input input = Input::Text;
    QStringList columns;
    Side side = Side::Document;
};

// One total of a line list as a figure of each line: the sum of expression
// over the line table (times the item's catalogue price when itemPriced).
struct LineListFigure {
    QString alias;
    QString expression;
    bool itemPriced = false;
};

// One column of a line list's export: its header and the list column whose
// value it takes.
struct LineListExportColumn {
    QString header;
    QString source;
    double width = 8;
    bool text = false; // written as text (numbers, dates, item codes)
    bool sum = false;  // in the total row
};

// What differs between the nine line lists: the statement, the filters,
// the totals, the grid and the export.  The one window (LineListWindow) is
// built from a row of this table.
struct LineListKind {
    enum class Status {
        None,
        Return,           // 未还 / 已还 / 全部
        ReturnAndOverdue, // and 超出归还天数
    };

    QString code; // the DocumentKind
    QString windowClass;
    QString caption;
    QString groupCaption; // the filter group's title

    QString select;
    QString from;                   // the joins
    QString where;                  // the fixed conditions: undeleted headers and lines
    bool storageRestriction = true; // " AND (SName IN (...))"
    QString orderBy;                // ends with the line's ID, so the order is fixed
    QString totals;                 // aggregates over the same rows, made from figures
    QList<LineListFigure> figures;  // the totals, one per line figure
    // For the count and the totals of a long list summed by the program
    // (LineListSums): the documents with the joins their filters need, and
    // the lines with theirs.  Empty documentFrom: only by the statement.
    QString documentFrom;
    QString lineFrom;
    bool storageOnLines = false; // SName is the line's warehouse
    QStringList statusCaptions;     // the count's caption, then one per total

    QList<LineListFilter> filters;
    QList<QPair<QString, int>> widths;
    QStringList hidden;

    Status status = Status::None;
    // The return shortcut (borrowing and requisition lists).
    QString returnerColumn; // the list's person column
    QString returnTag;      // the return-in window's caller tag

    QString exportTitle;
    QList<LineListExportColumn> exportColumns;

    bool hasReturn() const { return !returnTag.isEmpty(); }
    const DocumentKind& kind() const;

    static const QList<LineListKind>& all();
    static const LineListKind* byWindow(const QString& windowClass);
    static const LineListKind* byCode(const QString& code);

    // The borrowing lines past their return date: open lines whose borrowing
    // date lies more than their borrow days before the working date (or
    // today when nobody is logged in), compared as dates.  Shared by the
    // borrowing list and the start-up alert, so both see the same lines.
    static SqlCondition overdueCondition();
};
