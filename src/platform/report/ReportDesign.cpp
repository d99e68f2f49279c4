#include "platform/report/ReportDesign.h"

namespace {
ReportBand& makeBand(std::optional<ReportBand>& slot, double height) {
    slot = ReportBand();
    slot->height = height;
    return *slot;
}
} // namespace

ReportBand& ReportDesign::addTitle(double height) {
    return makeBand(title, height);
}

ReportBand& ReportDesign::addPageHeader(double height) {
    return makeBand(pageHeader, height);
}

ReportBand& ReportDesign::addData(const QString& source, double height) {
    dataSource = source;
    return makeBand(data, height);
}

ReportBand& ReportDesign::addFooter(double height) {
    return makeBand(footer, height);
}

void ReportDesign::setSource(const QString& name, const ReportTable& table) {
    for (auto& s : m_sources) {
        if (s.first.compare(name, Qt::CaseInsensitive) == 0) {
            s.second = table;
            return;
        }
    }
    m_sources.append({name, table});
}

const ReportTable* ReportDesign::source(const QString& name) const {
    for (const auto& s : m_sources)
        if (s.first.compare(name, Qt::CaseInsensitive) == 0)
            return &s.second;
    return nullptr;
}

QStringList ReportDesign::sourceNames() const {
    QStringList names;
    for (const auto& s : m_sources)
        names << s.first;
    return names;
}
