#pragma once

#include "queries/LookupBoxes.h"

#include "platform/sheet/SheetLayout.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

struct DocumentKind;

// One filter of a document query window: its tick box caption, what it
// compares, and the input that feeds it.
struct QueryFilter {
    using Input = FilterInput;
    QString caption;
    Input input = Input::Text;
    QStringList columns; // compared columns (two: either may contain the text)

    // Object name of the tick box; the input is this + "Edit"/"Box"/"From".
    QString key() const { return columns.value(0).section('.', -1) + QStringLiteral("Check"); }
};

using ColumnWidths = QList<QPair<QString, int>>;

// What differs between the nine document query windows: the header and
// line statements, the filters, the grids, the menus, the messages of the
// corrections and the export.  The one window (DocumentQueryWindow) is built
// from a row of this table.
struct QueryKind {
    QString code; // the DocumentKind
    QString windowClass;
    QString caption;

    QString headerSelect;
    QString headerFrom;
    bool storageRestriction = true; // " AND (SName IN (...))"
    ColumnWidths headerWidths;

    // The line statement up to its number and what follows the number's "?".
    QString lineSql;
    ColumnWidths lineWidths;
    QStringList lineHidden;

    bool periodTotals = false; // status strip with count and the period's totals
    bool autoTick = true;
    QList<QueryFilter> filters;

    // Pop-up menus.
    QString printEntry;
    QString deleteEntry;
    bool editCount = false;
    bool editPrice = false;
    bool editRemark = false;
    bool addDays = false;
    bool printsEmpty = false; // prints also with an empty list (the request window)

    // Corrections.
    QString numberNotice; // before the number; empty: straight to the confirmation
    QString hasLinesMessage;
    QString priceCaption;
    QString remarkCaption;
    bool refreshHeaderAfterLineDelete = false;

    // Export of the header list.
    QString exportTitle;
    QList<SheetColumn> exportColumns; // after 序号, named as the header list's columns
    bool landscape = false;

    const DocumentKind& kind() const;

    static const QList<QueryKind>& all();
    static const QueryKind* byWindow(const QString& windowClass);
    static const QueryKind* byCode(const QString& code);
};
