#include "platform/report/ReportExpression.h"

#include "platform/report/ReportFormat.h"

#include <QRegularExpression>

ReportExpression::ReportExpression(const ReportDesign& design, int dataRow)
    : m_design(design), m_data(design.source(design.dataSource)), m_row(dataRow) {}

ReportExpression::Field ReportExpression::resolve(const QString& ref, QString* error) const {
    Field f;
    const int dot = ref.indexOf(QLatin1Char('.'));
    if (dot > 0) {
        if (const ReportTable* t = m_design.source(ref.left(dot))) {
            f.table = t;
            f.column = t->column(ref.mid(dot + 1));
            f.row = (t == m_data && m_row >= 0) ? m_row : 0;
            if (f.column < 0)
                *error = QStringLiteral("报表字段不存在：%1").arg(ref);
            return f;
        }
    }
    if (m_data && m_row >= 0 && m_data->hasColumn(ref)) {
        f.table = m_data;
        f.column = m_data->column(ref);
        f.row = m_row;
        return f;
    }
    for (auto it = m_design.variables.cbegin(); it != m_design.variables.cend(); ++it) {
        if (it.key().compare(ref, Qt::CaseInsensitive) == 0) {
            f.isVariable = true;
            f.variable = it.value();
            return f;
        }
    }
    for (const QString& name : m_design.sourceNames()) {
        const ReportTable* t = m_design.source(name);
        if (t != m_data && t->hasColumn(ref)) {
            f.table = t;
            f.column = t->column(ref);
            f.row = 0;
            return f;
        }
    }
    *error = QStringLiteral("报表字段不存在：%1").arg(ref);
    return f;
}

QVariant ReportExpression::evaluate(const QString& expression, QString* errorOut) const {
    QString ignored;
    QString* error = errorOut ? errorOut : &ignored;
    static const QRegularExpression sum(QStringLiteral("^SUM\\s*\\(\\s*(.*?)\\s*\\)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString e = expression.trimmed();
    const QRegularExpressionMatch m = sum.match(e);
    if (!m.hasMatch()) {
        const Field f = resolve(e, error);
        return f.isVariable ? f.variable : (f.table ? f.table->value(f.row, f.column) : QVariant());
    }

    // A bare name in a sum means the data source's column.
    const QString ref = m.captured(1);
    Field f;
    if (m_data && !ref.contains(QLatin1Char('.')) && m_data->hasColumn(ref)) {
        f.table = m_data;
        f.column = m_data->column(ref);
    } else {
        f = resolve(ref, error);
    }
    if (!f.table || f.column < 0) {
        if (error->isEmpty())
            *error = QStringLiteral("不能求和：%1").arg(ref);
        return QVariant();
    }
    double total = 0;
    for (int r = 0; r < f.table->rowCount(); ++r) {
        const QVariant v = f.table->value(r, f.column);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            continue;
        bool ok = ReportFormat::isNumber(v);
        const double d = ok ? v.toDouble() : v.toString().toDouble(&ok);
        if (ok)
            total += d;
        else if (error->isEmpty())
            *error = QStringLiteral("求和的字段 %1 中有非数字：%2").arg(ref, v.toString());
    }
    return total;
}

QString ReportExpression::expand(const QString& text, NumberFormat format, QStringList* errors,
                                 bool* hasNumber) const {
    if (hasNumber)
        *hasNumber = false;
    QString out;
    int pos = 0;
    while (pos < text.size()) {
        const int open = text.indexOf(QLatin1Char('['), pos);
        if (open < 0) {
            out += QStringView(text).mid(pos);
            break;
        }
        out += QStringView(text).mid(pos, open - pos);
        const int close = text.indexOf(QLatin1Char(']'), open + 1);
        if (close < 0) {
            if (errors)
                errors->append(QStringLiteral("报表表达式缺少“]”：%1").arg(text));
            out += QStringView(text).mid(open);
            break;
        }
        QString error;
        const QVariant v = evaluate(text.mid(open + 1, close - open - 1), &error);
        if (!error.isEmpty() && errors)
            errors->append(error);
        out += ReportFormat::value(v, format);
        if (hasNumber && ReportFormat::isNumber(v))
            *hasNumber = true;
        pos = close + 1;
    }
    return out;
}
