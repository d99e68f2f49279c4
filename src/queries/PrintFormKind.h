#pragma once

#include "platform/report/ReportItem.h"

#include <QList>
#include <QString>

// One text of a form's page header or footer: its label and value
// expression ("商家名称：[header.MName]") at a row and position in mm.
struct PrintField {
    double row = 0; // mm from the band's top
    double left = 0;
    double width = 0;
    QString text;
    HAlign align = HAlign::Left;
};

// One column of a form's ruled line table.
struct PrintColumn {
    QString title;
    double left = 0;
    double width = 0;
    QString field; // column of the line source
    HAlign align = HAlign::Left;
    NumberFormat format = NumberFormat::General;
    bool total = false; // added up in the total row
};

// What differs between the printed forms of the nine document kinds.  The
// one form builder (DocumentForms) turns a descriptor and a document's rows
// into a page description.
struct DocumentKind;

struct PrintFormKind {
    QString table;     // header table; also the kind's key in SDJ
    QString headerSql; // the document's header row, "?" for its number
    QString lineSql;   // its undeleted lines in line order, "?" for its number
    // A line column computed as price x quantity when the line statement
    // has no such column; empty when the statement provides the amount.
    QString amountPrice;
    double titleTop = 2;   // mm from the page header's top
    double columnRow = 15; // where the column titles sit
    double footerHeight = 18;
    QList<PrintField> header; // above the column titles
    QList<PrintField> footer; // below the total row
    QList<PrintColumn> columns;

    double pageHeaderHeight() const { return columnRow + 5; }
    // The document kind this form prints.
    const DocumentKind& kind() const;

    // The nine kinds, in menu order.
    static const QList<PrintFormKind>& all();
    // The kind of a header table, or nullptr.
    static const PrintFormKind* find(const QString& table);
};
