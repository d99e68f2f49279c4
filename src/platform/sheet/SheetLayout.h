#pragma once

#include <QList>
#include <QString>

// One column of an exported list, after the running 序号 column A.
struct SheetColumn {
    QString header;
    // Width in the spreadsheet's character units; 0 keeps the default width.
    double width = 0;
    // Always written as text, so document numbers, dates and item codes keep
    // their leading zeros.
    bool text = false;
    // Summed into the total row.
    bool sum = false;
};

// Everything an export needs besides its rows: the one sheet layout of every
// list export (title, header, numbered rows, optional total row, framing,
// page set-up and footer).
struct SheetLayout {
    QString unitName; // the organisation's name, first part of the title
    QString title;    // the list's own title
    QList<SheetColumn> columns;
    bool totalRow = false;
    bool landscape = false;
    // No title row, no framing, no page set-up: headers in row 1, data from row 2.
    bool plain = false;
    // Maker's web address shown in the footer (from the settings).
    QString webAddress;
    // Width of the 序号 column; 0 keeps the default width.
    double indexWidth = 4;

    QString caption() const { return unitName + title; }
};
