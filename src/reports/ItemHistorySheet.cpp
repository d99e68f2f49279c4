/*
 * Writes the item movement record with SheetWriter in one top-to-bottom pass: a title merged over
 * columns A to G, the item's header and value rows, then for each grid of
 * StockLedger::historyGrids a blank merged row, a merged section caption, a header row of 序号 and
 * the grid's export columns, and its rows numbered from 1. Each value goes through ExportCell
 * together with SheetColumn::codeLike of its column name. A failure to open or to close the file
 * returns false with the writer's error text.
 */
#include "reports/ItemHistorySheet.h"

#include "platform/sheet/ExportCell.h"
#include "platform/sheet/SheetLayout.h"
#include "platform/sheet/SheetWriter.h"
#include "reports/StockLedger.h"

namespace ItemHistorySheet {

bool write(const QString& path, const Content& content, QString* error) {
    using Style = SheetWriter::Style;
    SheetWriter out;
    if (!out.open(path)) {
        if (error)
            *error = out.errorText();
        return false;
    }
    constexpr int lastColumn = 6; // G
    out.setDocumentTitle(content.title);
    out.setColumnWidth(0, 4);
    for (int c = 1; c <= 5; ++c)
        out.setColumnWidth(c, 10);
    out.setColumnWidth(6, 20);
    out.merge(0, 0, lastColumn, content.title, Style::Title);
    const QStringList itemHeaders = {QStringLiteral("物品名称"), QStringLiteral("规格"),
                                     QStringLiteral("单位"),     QStringLiteral("单价"),
                                     QStringLiteral("所在仓库"), QStringLiteral("库存数量")};
    // Rows go top to bottom (the writer keeps one row in memory).
    out.writeBlank(1, 0, Style::Header);
    for (int c = 0; c < itemHeaders.size(); ++c)
        out.writeText(1, c + 1, itemHeaders[c], Style::Header);
    // The item's figures (单价, 库存数量) are numbers, as in every export.
    out.writeBlank(2, 0, Style::Framed);
    for (int c = 0; c < itemHeaders.size(); ++c)
        ExportCell::of(content.item.value(c), SheetColumn::codeLike(itemHeaders[c]))
            .write(out, 2, c + 1, Style::Framed);

    // Each grid uses two merged rows and one header row before its data: starting at row 3, a grid
    // of two rows fills rows 3 to 7 and the next grid starts at row 8.
    int row = 3;
    const QList<StockLedger::HistoryGrid>& grids = StockLedger::historyGrids();
    for (int g = 0; g < grids.size(); ++g) {
        const StockLedger::HistoryGrid& grid = grids[g];
        out.merge(row++, 0, lastColumn, QString(), Style::Framed);
        out.merge(row++, 0, lastColumn, grid.section, Style::Header);
        out.writeText(row, 0, QStringLiteral("序号"), Style::Header);
        for (int c = 0; c < grid.exportColumns.size(); ++c)
            out.writeText(row, c + 1, grid.exportColumns[c], Style::Header);
        ++row;
        // content.grids must follow historyGrids' order, since grid g's captions and columns are
        // paired with its rows by position only.
        const RowSet rows = content.grids.value(g);
        for (int r = 0; r < rows.count(); ++r, ++row) {
            out.writeNumber(row, 0, r + 1, Style::FramedCentred);
            for (int c = 0; c < grid.exportColumns.size(); ++c) {
                const QString& column = grid.exportColumns[c];
                ExportCell::of(rows.value(r, column), SheetColumn::codeLike(column))
                    .write(out, row, c + 1, Style::Framed);
            }
        }
    }
    if (!out.close()) {
        if (error)
            *error = out.errorText();
        return false;
    }
    return true;
}

} // namespace ItemHistorySheet
