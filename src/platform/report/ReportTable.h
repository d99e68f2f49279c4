#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

// A row source for a report: named columns and rows of values, filled by the
// caller (usually from a query). Column names match without regard to case,
// as the database's do.
class ReportTable {
public:
    ReportTable() = default;
    explicit ReportTable(const QStringList& columns) : m_columns(columns) {}

    QStringList columns() const { return m_columns; }
    int columnCount() const { return int(m_columns.size()); }
    int rowCount() const { return int(m_rows.size()); }
    // Index of a column, or -1.
    int column(const QString& name) const;
    bool hasColumn(const QString& name) const { return column(name) >= 0; }

    // Adds a column; existing rows get a null value in it.
    void addColumn(const QString& name);
    // Adds a column whose value for every existing row is computed from the
    // row (for instance price × quantity).
    void addColumn(const QString& name, const std::function<QVariant(int row)>& compute);
    // Values in column order; missing values are null, extra ones ignored.
    void addRow(const QVariantList& values);

    QVariant value(int row, int column) const;
    // Null when the row or the column does not exist.
    QVariant value(int row, const QString& name) const;
    void setValue(int row, const QString& name, const QVariant& value);

private:
    QStringList m_columns;
    QList<QVariantList> m_rows;
};
