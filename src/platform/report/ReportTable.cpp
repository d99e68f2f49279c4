#include "platform/report/ReportTable.h"

int ReportTable::column(const QString& name) const {
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void ReportTable::addColumn(const QString& name) {
    m_columns.append(name);
    for (QVariantList& row : m_rows)
        row.append(QVariant());
}

void ReportTable::addColumn(const QString& name, const std::function<QVariant(int row)>& compute) {
    QVariantList values;
    for (int r = 0; r < rowCount(); ++r)
        values.append(compute(r));
    addColumn(name);
    const int c = columnCount() - 1;
    for (int r = 0; r < rowCount(); ++r)
        m_rows[r][c] = values.at(r);
}

void ReportTable::addRow(const QVariantList& values) {
    QVariantList row = values.mid(0, columnCount());
    while (row.size() < columnCount())
        row.append(QVariant());
    m_rows.append(row);
}

QVariant ReportTable::value(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return QVariant();
    return m_rows.at(row).at(column);
}

QVariant ReportTable::value(int row, const QString& name) const {
    return value(row, column(name));
}

void ReportTable::setValue(int row, const QString& name, const QVariant& value) {
    const int c = column(name);
    if (row >= 0 && row < rowCount() && c >= 0)
        m_rows[row][c] = value;
}
