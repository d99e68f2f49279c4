#pragma once

#include "platform/report/ReportDesign.h"

// Evaluates the [expression] parts of report texts against a design's
// sources and variables, at one row of the data source (or none).
//
//   [field]          the data row's field; else a variable; else the field
//                    in the first row of another source
//   [source.field]   that source's field (the data row for the data source)
//   [SUM(field)]     the field added up over every row of its source; null
//                    values count as nothing
//
// Text is substituted once: brackets inside values are not evaluated.
class ReportExpression {
public:
    ReportExpression(const ReportDesign& design, int dataRow = -1);

    // The text with every expression replaced by its value, numbers in
    // format. Problems (unknown field, missing "]") are appended to errors
    // and leave the value empty. *hasNumber tells whether a number was put in.
    QString expand(const QString& text, NumberFormat format, QStringList* errors,
                   bool* hasNumber = nullptr) const;
    // One expression without its brackets.
    QVariant evaluate(const QString& expression, QString* error) const;

private:
    struct Field {
        const ReportTable* table = nullptr;
        int column = -1;
        int row = -1;
        bool isVariable = false;
        QVariant variable;
    };
    Field resolve(const QString& ref, QString* error) const;

    const ReportDesign& m_design;
    const ReportTable* m_data;
    int m_row;
};
