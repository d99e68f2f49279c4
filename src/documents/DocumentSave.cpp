#include "documents/DocumentSave.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/NumberText.h"
#include "data/TfrmDM.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

const QString grid = QStringLiteral("grid");

SaveResult refused(const QString& message, int row = -1, const QString& field = grid) {
    SaveResult r;
    r.status = SaveResult::Refused;
    r.refusal = Refusal{message, field};
    r.row = row;
    return r;
}

QString itemText(const SaveLine& line) {
    return line.code() + QLatin1Char(' ') + line.name();
}

} // namespace

namespace DocumentSave {

bool parseNumber(const QString& text, double& value) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    // "inf" and "nan" read as numbers but are none.
    const std::optional<double> n = NumberText::finiteNumber(t);
    value = n.value_or(0.0);
    return n.has_value();
}

QString shortStockMessage(const EntryKind& kind, const QString& item, double onHand) {
    return item + kind.shortStockText + QStringLiteral("现有库存 %1。").arg(NumberText::plain(onHand));
}

SaveResult run(Database& db, const EntryLines& lines, SavePlan& plan, bool allowNegative) {
    const EntryKind& kind = lines.kind();
    if (const Refusal r = plan.checkHeader())
        return refused(r.message, -1, r.field);

    QList<SaveLine> saved;
    for (int row = 1; row <= EntryLines::lastLine; ++row) {
        if (!plan.isDocumentLine(lines, row))
            continue;
        SaveLine line;
        line.row = row;
        for (int c = 0; c < lines.columnCount(); ++c)
            line.cells << lines.cell(row, c);
        const auto name = [&] { return QStringLiteral("第%1行 %2").arg(row).arg(itemText(line)); };
        if (!parseNumber(line.cell(EntryLines::Price), line.price))
            return refused(QStringLiteral("%1 的单价“%2”不是有效的数字！")
                               .arg(name(), line.cell(EntryLines::Price)),
                           row);
        if (!parseNumber(line.cell(EntryLines::Count), line.count))
            return refused(QStringLiteral("%1 的数量“%2”不是有效的数字！")
                               .arg(name(), line.cell(EntryLines::Count)),
                           row);
        double days = 0;
        if (kind.daysColumn >= 0 && !parseNumber(line.cell(kind.daysColumn), days))
            return refused(QStringLiteral("%1 的归还天数“%2”不是有效的数字！")
                               .arg(name(), line.cell(kind.daysColumn)),
                           row);
        saved << line;
    }
    if (saved.isEmpty())
        return refused(kind.emptyLinesMessage);
    int failedRow = -1;
    if (const Refusal r = plan.checkLineCells(saved, failedRow))
        return refused(r.message, failedRow, r.field.isEmpty() ? grid : r.field);

    // One attempt in one transaction: a refusal returns with nothing
    // written; an engine failure throws.
    const auto attempt = [&]() -> SaveResult {
        SaveResult result;
        Transaction tx(db);
        if (db.isServer()) {
            // Every stock row of the document's items, in every warehouse,
            // is locked first and in one order (by item), so that saves of
            // the same items, coming in or going out, queue up instead of
            // each waiting for a row the other holds.
            QList<qint64> items;
            for (const SaveLine& l : saved)
                items << l.cell(kind.itemColumn).toLongLong();
            std::sort(items.begin(), items.end());
            items.erase(std::unique(items.begin(), items.end()), items.end());
            Params ids;
            for (qint64 id : items)
                ids << id;
            db.query(QStringLiteral("select ID from UWare where AID IN (%1) ORDER BY AID, SID")
                             .arg(QStringList(ids.size(), QStringLiteral("?")).join(',')) +
                         Dialect::lockRows(),
                     ids);
        }
        // The stock is read here, inside the transaction, for the warehouse
        // the document is saved for; an item on several lines counts once.
        const QString warehouse = plan.stockWarehouse();
        const bool checkStock =
            !allowNegative && !kind.shortStockText.isEmpty() && !warehouse.isEmpty();
        const auto countCheck = [&]() -> SaveResult {
            for (const SaveLine& l : saved)
                if (l.count <= 0)
                    return refused((kind.zeroCountNamesItem ? itemText(l) : l.code()) +
                                       QStringLiteral(" 数量不能小于或等于0！"),
                                   l.row);
            return SaveResult{};
        };
        const auto stockCheck = [&]() -> SaveResult {
            if (!checkStock)
                return SaveResult{};
            // One read for all lines; an item without a stock row has none.
            // On the server these rows are already locked (above) until the
            // save commits, so what is read here is what is left.
            Params params = {warehouse.toLongLong()};
            for (const SaveLine& l : saved)
                params << l.cell(kind.itemColumn).toLongLong();
            const QString marks = QStringList(saved.size(), QStringLiteral("?")).join(',');
            const RowSet rows = db.query(
                QStringLiteral("select AID, WCount from UWare where SID = ? AND AID IN (%1)")
                    .arg(marks),
                params);
            QHash<QString, double> onHand;
            for (int i = 0; i < rows.count(); ++i)
                onHand[rows.text(i, QStringLiteral("AID"))] +=
                    rows.number(i, QStringLiteral("WCount"));
            QHash<QString, double> taken;
            for (const SaveLine& l : saved) {
                const QString aid = l.cell(kind.itemColumn);
                taken[aid] += l.count;
                if (NumberText::round4(taken[aid]) > NumberText::round4(onHand.value(aid)))
                    return refused(shortStockMessage(kind, itemText(l), onHand.value(aid)), l.row);
            }
            return SaveResult{};
        };
        const SaveResult first = kind.stockCheckFirst ? stockCheck() : countCheck();
        if (first.refusal)
            return first;
        const SaveResult second = kind.stockCheckFirst ? countCheck() : stockCheck();
        if (second.refusal)
            return second;
        for (const SaveLine& l : saved)
            if (const Refusal r = plan.checkLine(db, l))
                return refused(r.message, l.row, r.field.isEmpty() ? grid : r.field);

        plan.writeFirst(db);
        // A number another save took meanwhile is retried with the next one.
        // Only the header carries the unique number, so only its insert runs
        // in the retry's savepoint: lines written under a savepoint would
        // copy every page they touch into the engine's statement journal.
        result.number = DM().saveNumbered(kind.document->header, [&](const QString& number) {
            plan.writeHeader(db, number);
        });
        int n = 0;
        for (const SaveLine& l : saved)
            plan.writeLine(db, result.number, ++n, l);
        tx.commit();
        result.status = SaveResult::Saved;
        return result;
    };
    // The server may end a save that met another clerk's in a deadlock or
    // a serialization failure; it is run again, as pressing 保存 again would.
    for (int tries = 1;; ++tries) {
        try {
            return attempt();
        } catch (const DatabaseError& e) {
            const bool again = e.sqlState() == QLatin1String("40P01") ||
                               e.sqlState() == QLatin1String("40001");
            if (again && tries < 3) {
                // The plan starts afresh, as for a new press of 保存.
                if (const Refusal r = plan.checkHeader())
                    return refused(r.message, -1, r.field);
                continue;
            }
            SaveResult result;
            result.status = SaveResult::Failed;
            result.error = e.message();
            return result;
        }
    }
}

} // namespace DocumentSave
