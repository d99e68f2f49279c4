#pragma once

#include "platform/report/ReportDesign.h"
#include "platform/report/ReportDocument.h"
#include "data/SqlCondition.h"

#include <QStringList>

class QWidget;

// The printed forms of the nine document kinds and the item labels.
//
// A kind is named by its header table ("UIn_CG").  design() builds a form
// from the database without any window; the Print functions lay it out and
// show the modal preview (from which the user prints or exports) and return
// when it closes: an entry window calls, after saving,
//     DocumentForms::PrintIn_CG(number, this);
// or, for any kind, DocumentForms::print(table, number, this).
class DocumentForms {
public:
    // The row sources every document form reads besides its own rows.
    static ReportTable PrintUnit();                   // the organisation (UName)
    static ReportTable PrintDJ(const QString& table); // the kind's title (theName)

    // The header tables of the nine kinds, in menu order.
    static QStringList kinds();
    static bool isKind(const QString& table);

    // The form of the document; a number that matches nothing gives a form
    // without lines.  Throws std::invalid_argument for a table that is not
    // one of kinds(), DatabaseError when the database fails.
    static ReportDesign design(const QString& table, const QString& number);
    // The same, laid out into pages.
    static ReportDocument document(const QString& table, const QString& number);
    // One 60 x 30 mm label per item matching the condition (appended to
    // "WHERE (ID>0) ").
    static ReportDesign labelDesign(const SqlCondition& condition);

    // Shows the form in the modal preview.
    static void print(const QString& table, const QString& number, QWidget* parent = nullptr);
    static void PrintSQ(const QString& number, QWidget* parent = nullptr);
    static void PrintIn_CG(const QString& number, QWidget* parent = nullptr);
    static void PrintOut_TH(const QString& number, QWidget* parent = nullptr);
    static void PrintOut_LY(const QString& number, QWidget* parent = nullptr);
    static void PrintOut_JC(const QString& number, QWidget* parent = nullptr);
    static void PrintIn_GH(const QString& number, QWidget* parent = nullptr);
    static void PrintDB(const QString& number, QWidget* parent = nullptr);
    static void PrintOut_BS(const QString& number, QWidget* parent = nullptr);
    static void PrintIn_BY(const QString& number, QWidget* parent = nullptr);
    static void PrintWPTM(const SqlCondition& condition, QWidget* parent = nullptr);

    // Writes the form as a PDF file; false with the reason in error when the
    // file cannot be written.
    static bool exportPdf(const QString& table, const QString& number, const QString& fileName,
                          QString* error = nullptr);
};
