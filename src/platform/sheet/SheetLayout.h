#pragma once

#include <QList>
#include <QString>

// One column of an exported list, after the running 序号 column A.
struct SheetColumn {
    QString header;
    // Width in the spreadsheet's character units; 0 keeps the default width.
    double width = 0;
    // Written as text although codeLike() does not know the header.
    bool text = false;
    // Summed into the total row.
    bool sum = false;

    // The one rule of every export: a column whose values name something
    // (document numbers, item codes, staff numbers, phone and identity card
    // numbers) or give a date stays text, so no digit or leading zero is lost
    // and 13800138000 never turns into 1.38E+10.
    static bool codeLike(const QString& header);
    bool keepsText() const { return text || codeLike(header); }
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
