#include "documents/RequestLoad.h"

#include "data/Database.h"
#include "documents/EntryLines.h"

namespace RequestLoad {

Request read(Database& db, const QString& number) {
    Request r;
    const RowSet header =
        db.query(QStringLiteral("select theSQPro, theBGPro, DName, Remark from USQ Where theNum=?"),
                 {number});
    if (header.count() == 1) {
        r.found = true;
        r.requester = header.text(0, QStringLiteral("theSQPro"));
        r.handler = header.text(0, QStringLiteral("theBGPro"));
        r.department = header.text(0, QStringLiteral("DName"));
        r.remark = header.text(0, QStringLiteral("Remark"));
    }
    const RowSet rows =
        db.query(QStringLiteral("select UArticle.theNum as 物品编码, AName as 物品名称, "
                                "AStandard as 规格型号, AUnit as 单位, "
                                "USQ_Bill.APrice as 单价, theCount as 数量, "
                                "(USQ_Bill.APrice*theCount) as 金额, USQ_Bill.Remark as 备注, "
                                "AID, USQ_Bill.ID as SID "
                                "from USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID=UArticle.ID "
                                "Where USQ_Bill.theNum=? AND (USQ_Bill.theDel=0) "
                                "order by USQ_Bill.myID, USQ_Bill.ID"),
                 {number});
    for (int i = 0; i < rows.count(); ++i) {
        const auto t = [&](const char* column) { return rows.text(i, QString::fromUtf8(column)); };
        r.lines << Line{t("物品编码"), t("物品名称"), t("规格型号"), t("单位"), t("单价"),
                        t("数量"),     t("金额"),     t("备注"),     t("AID"),  t("SID")};
    }
    return r;
}

int fill(EntryLines& lines, const Request& request, const ExtraCells& extra) {
    const EntryKind& kind = lines.kind();
    int row = lines.row();
    int left = int(request.lines.size());
    for (const Line& l : request.lines) {
        if (row > EntryLines::lastLine)
            break;
        QHash<int, QString> cells = {{EntryLines::Code, l.code},     {EntryLines::Name, l.name},
                                     {EntryLines::Spec, l.spec},     {EntryLines::Unit, l.unit},
                                     {EntryLines::Price, l.price},   {EntryLines::Count, l.count},
                                     {EntryLines::Amount, l.amount}, {EntryLines::Remark, l.remark},
                                     {kind.itemColumn, l.itemId}};
        if (kind.requestColumn >= 0)
            cells.insert(kind.requestColumn, l.requestLineId);
        if (extra) {
            const QHash<int, QString> more = extra(l);
            for (auto it = more.begin(); it != more.end(); ++it)
                cells.insert(it.key(), it.value());
        }
        lines.clearLine(row);
        lines.fill(row, cells);
        --left;
        ++row;
    }
    lines.setCurrent(qMin(row, EntryLines::lastLine), EntryLines::Code);
    return left;
}

} // namespace RequestLoad
