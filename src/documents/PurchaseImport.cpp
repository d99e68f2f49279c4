#include "documents/PurchaseImport.h"

#include "documents/EntryLines.h"
#include "platform/sheet/SheetReader.h"

namespace PurchaseImport {

const QStringList& headers() {
    static const QStringList h = {QStringLiteral("物品编码"), QStringLiteral("物品名称"),
                                  QStringLiteral("规格型号"), QStringLiteral("单位"),
                                  QStringLiteral("单价"),     QStringLiteral("数量"),
                                  QStringLiteral("金额"),     QStringLiteral("备注")};
    return h;
}

Result read(const QString& path) {
    Result r;
    SheetReader reader;
    if (!reader.open(path) || !reader.requireHeaders(headers())) {
        r.error = reader.errorText();
        return r;
    }
    // count keeps rising past the grid's last line, so the refusal message can name the real
    // total, e.g. 120 rows against lastLine.
    int count = 0;
    SheetRow row;
    while (reader.next(row)) {
        ++count;
        if (count > EntryLines::lastLine)
            continue; // counted for the message, not kept
        QStringList cells;
        // Cells are looked up by header name, so the sheet's column order does not matter.
        for (const QString& h : headers())
            cells << row.value(h).trimmed();
        r.rows << cells;
    }
    // A reader error raised during next() takes precedence over the row-count check and also
    // discards the rows already read.
    if (!reader.errorText().isEmpty()) {
        r.error = reader.errorText();
        r.rows.clear();
    } else if (count > EntryLines::lastLine) {
        r.error =
            QStringLiteral("该文件的工作表 Sheet1 有 %1 行物品信息，一张采购入库单最多 %2 行，"
                           "未导入任何一行。请分成几个文件导入。")
                .arg(count)
                .arg(EntryLines::lastLine);
        r.rows.clear();
    }
    return r;
}

void apply(EntryLines& lines, const QList<QStringList>& rows) {
    const EntryKind& kind = lines.kind();
    int line = 1;
    for (const QStringList& cells : rows) {
        // When the imported code differs from the line's current code, the stale item ID and any
        // request link are cleared. An unchanged code keeps both references.
        if (cells.value(0) != lines.cell(line, EntryLines::Code)) {
            lines.setCell(line, kind.itemColumn, QString());
            if (kind.requestColumn >= 0)
                lines.setCell(line, kind.requestColumn, QString());
        }
        // Cell c goes to column Code + c, so the eight cells fill the consecutive columns from
        // Code onwards.
        for (int c = 0; c < cells.size(); ++c)
            lines.setCell(line, EntryLines::Code + c, cells[c]);
        ++line;
    }
}

} // namespace PurchaseImport
