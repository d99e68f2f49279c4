#include "platform/report/ReportDocument.h"

QList<ReportItem> ReportPage::named(const QString& name) const {
    QList<ReportItem> out;
    for (const ReportItem& item : items)
        if (item.name == name)
            out.append(item);
    return out;
}

QStringList ReportPage::texts(const QString& name) const {
    QStringList out;
    for (const ReportItem& item : items)
        if (item.name == name)
            out.append(item.text);
    return out;
}
