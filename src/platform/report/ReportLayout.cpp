#include "platform/report/ReportLayout.h"

#include "platform/barcode/Code39.h"
#include "platform/report/ReportExpression.h"

namespace ReportLayout {

namespace {

// Tolerance for bands that fill the page exactly (a 28 mm label on a
// 28 mm printable height).
constexpr double kFitTolerance = 1e-6;

class Builder {
public:
    explicit Builder(const ReportDesign& d) : m_design(d) {
        m_doc.name = d.name;
        m_doc.pageSize = d.pageSize;
    }

    ReportDocument run() {
        const ReportTable* data = m_design.source(m_design.dataSource);
        if (m_design.data && !data)
            addError(QStringLiteral("报表数据源不存在：%1").arg(m_design.dataSource));

        newPage();
        if (m_design.title)
            place(*m_design.title, -1);
        if (m_design.pageHeader)
            place(*m_design.pageHeader, -1);

        if (m_design.data && data) {
            for (int row = 0; row < data->rowCount(); ++row) {
                makeRoom(m_design.data->height);
                place(*m_design.data, row);
                m_dataOnPage = true;
            }
        }
        if (m_design.footer) {
            makeRoom(m_design.footer->height);
            place(*m_design.footer, -1);
        }
        return m_doc;
    }

private:
    double bottom() const { return m_design.pageSize.height() - m_design.margins.bottom(); }

    void newPage() {
        m_doc.pages.append(ReportPage());
        m_y = m_design.margins.top();
        m_dataOnPage = false;
    }

    // Starts a new page (with its header) unless the band fits below m_y.
    // A page that holds nothing but its headers keeps the band, so an
    // oversized band cannot make pages forever.
    void makeRoom(double height) {
        if (m_y + height <= bottom() + kFitTolerance || !m_dataOnPage)
            return;
        newPage();
        if (m_design.pageHeader)
            place(*m_design.pageHeader, -1);
    }

    void place(const ReportBand& band, int row) {
        const ReportExpression expr(m_design, row);
        const QPointF origin(m_design.margins.left(), m_y);
        for (const ReportItem& source : band.items) {
            ReportItem item = source;
            item.rect.translate(origin);
            if (item.kind == ReportItem::Kind::Text || item.kind == ReportItem::Kind::Barcode) {
                QStringList errors;
                item.text = expr.expand(source.text, source.format, &errors, &item.numeric);
                for (const QString& e : errors)
                    addError(e);
            }
            if (item.kind == ReportItem::Kind::Barcode) {
                Code39::Options o;
                o.ratio = item.barRatio;
                o.showText = item.barText;
                const Code39 code = Code39::encode(item.text, o);
                item.error = code.error();
                if (!code.isValid())
                    addError(item.error);
                else
                    item.text = code.text();
            }
            m_doc.pages.last().items.append(item);
        }
        m_y += band.height;
    }

    void addError(const QString& e) {
        if (!m_doc.errors.contains(e))
            m_doc.errors.append(e);
    }

    const ReportDesign& m_design;
    ReportDocument m_doc;
    double m_y = 0;
    bool m_dataOnPage = false;
};

} // namespace

ReportDocument build(const ReportDesign& design) {
    return Builder(design).run();
}

} // namespace ReportLayout
