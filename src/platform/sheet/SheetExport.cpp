#include "platform/sheet/SheetExport.h"

#include "platform/sheet/ExportCell.h"

#include <cmath>

namespace {

using Style = SheetWriter::Style;

// A literal "&" in a footer must be doubled, or it starts a code.
QString footerLiteral(const QString& text) {
    QString out = text;
    out.replace(u'&', QStringLiteral("&&"));
    return out;
}

constexpr int FooterMaxLength = 255;

} // namespace

SheetExport::SheetExport(SheetLayout layout) : layout_(std::move(layout)) {}

int SheetExport::capacity(const SheetLayout& layout) {
    return SheetWriter::MaxRows - (layout.plain ? 1 : 2) - (layout.totalRow ? 1 : 0);
}

QString SheetExport::footer(const QString& webAddress) {
    const QString head = QStringLiteral("&C岚穗物品管理软件 ");
    const QString pages = QStringLiteral("共&N页，第&P页");
    const QString web = footerLiteral(webAddress.trimmed());
    if (!web.isEmpty() && head.size() + web.size() + 1 + pages.size() <= FooterMaxLength)
        return head + web + u' ' + pages;
    return head + pages;
}

Style SheetExport::style(Style framed) const {
    return layout_.plain ? Style::None : framed;
}

bool SheetExport::begin(const QString& path) {
    const int lastColumn = int(layout_.columns.size());
    if (lastColumn + 1 > SheetWriter::MaxColumns || !writer_.open(path))
        return false;
    rows_ = 0;
    sums_.fill(0, lastColumn);
    summed_.fill(false, lastColumn);

    writer_.setDocumentTitle(layout_.caption());
    writer_.setColumnWidth(0, layout_.indexWidth);
    for (int c = 0; c < lastColumn; ++c)
        writer_.setColumnWidth(c + 1, layout_.columns[c].width);

    int headerRow = 0;
    if (!layout_.plain) {
        writer_.merge(0, 0, lastColumn, layout_.caption(), Style::Title);
        headerRow = 1;
        if (layout_.landscape)
            writer_.setLandscape();
        writer_.setFooter(footer(layout_.webAddress));
    }
    const Style header = style(Style::Header);
    writer_.writeText(headerRow, 0, QStringLiteral("序号"), header);
    for (int c = 0; c < lastColumn; ++c)
        writer_.writeText(headerRow, c + 1, layout_.columns[c].header, header);
    return true;
}

bool SheetExport::addRow(const QVariantList& values) {
    if (!writer_.isOpen() || rows_ >= capacity(layout_))
        return false;
    const int row = firstDataRow() + rows_;
    ++rows_;
    writer_.writeNumber(row, 0, rows_, style(Style::FramedCentred));
    const Style framed = style(Style::Framed);
    for (int c = 0; c < layout_.columns.size(); ++c) {
        const SheetColumn& column = layout_.columns[c];
        const ExportCell cell =
            c < values.size() ? ExportCell::of(values[c], column.keepsText()) : ExportCell();
        cell.write(writer_, row, c + 1, framed);
        if (column.sum) {
            double n = cell.number;
            if (cell.kind == ExportCell::Text && !ExportCell::plainNumber(cell.text, n))
                continue;
            if (cell.kind != ExportCell::Blank) {
                sums_[c] += n;
                summed_[c] = true;
            }
        }
    }
    return true;
}

bool SheetExport::finish() {
    if (!writer_.isOpen())
        return false;
    if (layout_.totalRow) {
        const int row = firstDataRow() + rows_;
        writer_.writeText(row, 0, QStringLiteral("合计"), style(Style::FramedCentred));
        const Style framed = style(Style::Framed);
        for (int c = 0; c < layout_.columns.size(); ++c) {
            if (layout_.columns[c].sum && summed_[c])
                // Four places, as quantities and money are shown everywhere;
                // it also drops the noise of adding many binary fractions.
                writer_.writeNumber(row, c + 1, std::round(sums_[c] * 1e4) / 1e4, framed);
            else
                writer_.writeBlank(row, c + 1, framed);
        }
    }
    return writer_.close();
}

void SheetExport::discard() {
    writer_.discard();
}

bool SheetExport::write(const QString& path, const SheetLayout& layout,
                        const QList<QVariantList>& rows) {
    SheetExport out(layout);
    if (!out.begin(path))
        return false;
    for (const QVariantList& row : rows) {
        if (!out.addRow(row)) {
            out.discard();
            return false;
        }
    }
    return out.finish();
}
