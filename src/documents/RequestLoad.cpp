/*
 * Reads a saved request and copies its lines into an entry grid. read() fetches the USQ header and
 * the non-deleted request lines joined to their items. When a counter is given, count and amount
 * become the outstanding quantity. fill() writes the result into the grid from the current line
 * down. The counters list serves twice: as the whitelist guarding the column pasted into the SQL,
 * and as the word used in the nothing-outstanding message.
 */
#include "documents/RequestLoad.h"

#include "data/Database.h"
#include "data/NumberText.h"
#include "documents/EntryLines.h"

#include <QPair>

namespace RequestLoad {

namespace {
// The counters a document made from a request raises, with what they mean.
const QList<QPair<QString, QString>> counters = {{QStringLiteral("theCG"), QStringLiteral("采购")},
                                                 {QStringLiteral("theLY"), QStringLiteral("领用")},
                                                 {QStringLiteral("theJY"), QStringLiteral("借用")}};

// Only a counter of our own stands in the statement.
QString checkedCounter(const QString& converted) {
    // The returned name comes from the list, not from the caller, so only the three known columns
    // ever reach the query text. Anything else yields an empty string, which means the full count.
    for (const auto& c : counters)
        if (c.first == converted)
            return c.first;
    return QString();
}
} // namespace

// An unknown converted value leaves done empty, and the message then carries no verb.
QString nothingOutstandingText(const QString& number, const QString& converted) {
    QString done;
    for (const auto& c : counters)
        if (c.first == converted)
            done = c.second;
    return QStringLiteral("申请单 %1 的物品已全部%2，没有需要载入的物品！").arg(number, done);
}

Request read(Database& db, const QString& number, const QString& converted) {
    Request r;
    const RowSet header =
        db.query(QStringLiteral("select theSQPro, theBGPro, DName, Remark from USQ Where theNum=?"),
                 {number});
    // If no header or several headers carry the number, found stays false and the people stay
    // empty; the lines are still read below.
    if (header.count() == 1) {
        r.found = true;
        r.requester = header.text(0, QStringLiteral("theSQPro"));
        r.handler = header.text(0, QStringLiteral("theBGPro"));
        r.department = header.text(0, QStringLiteral("DName"));
        r.remark = header.text(0, QStringLiteral("Remark"));
    }
    const QString counter = checkedCounter(converted);
    // Example: with "theLY", count is (theCount-COALESCE(theLY,0)), so a NULL counter counts as 0.
    // The same expression feeds the amount, price times outstanding.
    const QString count = counter.isEmpty()
                              ? QStringLiteral("theCount")
                              : QStringLiteral("(theCount-COALESCE(%1,0))").arg(counter);
    const RowSet rows =
        db.query(QStringLiteral("select UArticle.theNum as 物品编码, AName as 物品名称, "
                                "AStandard as 规格型号, AUnit as 单位, "
                                "USQ_Bill.APrice as 单价, %1 as 数量, "
                                "(USQ_Bill.APrice*%1) as 金额, USQ_Bill.Remark as 备注, "
                                "AID, USQ_Bill.ID as SID "
                                "from USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID=UArticle.ID "
                                "Where USQ_Bill.theNum=? AND (USQ_Bill.theDel=0) "
                                "order by USQ_Bill.myID, USQ_Bill.ID")
                     .arg(count),
                 {number});
    for (int i = 0; i < rows.count(); ++i) {
        // Quantities are REAL: what is left of 0.3 after 0.1 and 0.2 is none.
        if (!counter.isEmpty() && NumberText::round4(rows.number(i, QStringLiteral("数量"))) <= 0) {
            ++r.doneLines;
            continue;
        }
        // Every value is taken as text, under the column aliases of the query.
        const auto t = [&](const char* column) { return rows.text(i, QString::fromUtf8(column)); };
        r.lines << Line{t("物品编码"), t("物品名称"), t("规格型号"), t("单位"), t("单价"),
                        t("数量"),     t("金额"),     t("备注"),     t("AID"),  t("SID")};
    }
    return r;
}

int fill(EntryLines& lines, const Request& request, const ExtraCells& extra) {
    const EntryKind& kind = lines.kind();
    // Writing starts at the grid's current line, and lines above it are left untouched.
    int row = lines.row();
    int left = int(request.lines.size());
    for (const Line& l : request.lines) {
        // Lines past lastLine are not written but stay counted in left, which is the return value.
        if (row > EntryLines::lastLine)
            break;
        QHash<int, QString> cells = {{EntryLines::Code, l.code},     {EntryLines::Name, l.name},
                                     {EntryLines::Spec, l.spec},     {EntryLines::Unit, l.unit},
                                     {EntryLines::Price, l.price},   {EntryLines::Count, l.count},
                                     {EntryLines::Amount, l.amount}, {EntryLines::Remark, l.remark},
                                     {kind.itemColumn, l.itemId}};
        if (kind.requestColumn >= 0)
            cells.insert(kind.requestColumn, l.requestLineId);
        // Extra cells are inserted after the standard ones, so they overwrite any column both
        // define.
        if (extra) {
            const QHash<int, QString> more = extra(l);
            for (auto it = more.begin(); it != more.end(); ++it)
                cells.insert(it.key(), it.value());
        }
        // Each target line is cleared first, so no cell of its previous content survives beside
        // the request line's cells.
        lines.clearLine(row);
        lines.fill(row, cells);
        --left;
        ++row;
    }
    lines.setCurrent(qMin(row, EntryLines::lastLine), EntryLines::Code);
    return left;
}

} // namespace RequestLoad
