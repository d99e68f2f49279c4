#include "platform/sheet/ExportCell.h"

#include "platform/NumericVariant.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace {
// Beyond 15 significant digits a spreadsheet number loses digits, so such a
// value (an identity card number, say) stays text.
constexpr int MaxNumberDigits = 15;
} // namespace

bool ExportCell::plainNumber(QStringView s, double& value) {
    int i = 0;
    const int n = int(s.size());
    if (i < n && s[i] == u'-')
        ++i;
    const int intStart = i;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128)
        ++i;
    const int intDigits = i - intStart;
    if (intDigits == 0 || (intDigits > 1 && s[intStart] == u'0'))
        return false;
    int fracDigits = 0;
    if (i < n && s[i] == u'.') {
        ++i;
        const int fracStart = i;
        while (i < n && s[i].isDigit() && s[i].unicode() < 128)
            ++i;
        fracDigits = i - fracStart;
        if (fracDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    int significant = intDigits + fracDigits;
    for (int k = intStart; k < n && (s[k] == u'0' || s[k] == u'.'); ++k)
        if (s[k] == u'0')
            --significant;
    if (significant > MaxNumberDigits)
        return false;
    bool ok = false;
    value = s.toDouble(&ok);
    return ok && std::isfinite(value);
}

ExportCell ExportCell::of(const QVariant& v, bool textColumn) {
    ExportCell cell;
    if (v.isNull() || !v.isValid())
        return cell;
    QString text;
    if (isNumericVariant(v)) {
        const double d = v.toDouble();
        if (!textColumn && std::isfinite(d) && std::fabs(d) < 1e15) {
            cell.kind = Number;
            cell.number = d;
            return cell;
        }
        text = v.toString();
    } else if (v.typeId() == QMetaType::QDate) {
        text = v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    } else if (v.typeId() == QMetaType::QDateTime) {
        text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    } else {
        text = v.toString();
    }
    if (text.startsWith(u'\'')) {
        text.remove(0, 1);
        textColumn = true;
    }
    if (text.isEmpty())
        return cell;
    if (!textColumn && plainNumber(text, cell.number)) {
        cell.kind = Number;
        return cell;
    }
    cell.kind = Text;
    cell.text = text;
    return cell;
}

void ExportCell::write(SheetWriter& out, int row, int column, SheetWriter::Style style) const {
    switch (kind) {
    case Blank:
        out.writeBlank(row, column, style);
        break;
    case Text:
        out.writeText(row, column, text, style);
        break;
    case Number:
        out.writeNumber(row, column, number, style);
        break;
    }
}
