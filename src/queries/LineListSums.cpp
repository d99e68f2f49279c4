/*
 * Works out a long line list's count and totals in memory rather than through the list's aggregate
 * statement. It reads the passing documents' numbers, counting how many documents hold each one,
 * and then the passing items with their catalogue prices. It then streams the kind's lines and
 * keeps each line whose number and item both passed. Each kept line adds its number's document
 * count to the row count and to every figure's sum. Returning std::nullopt sends the caller back
 * to the statement.
 */
#include "queries/LineListSums.h"

#include "data/Database.h"
#include "data/DocumentKind.h"
#include "data/DocumentsByNumber.h"
#include "data/IdTable.h"
#include "data/PreciseSum.h"
#include "queries/LineListKind.h"

#include <vector>

namespace LineListSums {

std::optional<RowSet> countAndTotals(Database& db, const LineListKind& kind, const Conditions& c,
                                     int minDocuments) {
    // Without documentFrom the documents can't be filtered apart, and without figures there is
    // nothing to total, so the statement is used.
    if (kind.documentFrom.isEmpty() || kind.figures.isEmpty())
        return std::nullopt;
    const DocumentKind& d = kind.kind();

    // The documents that pass, by number; a number held by two documents
    // joins its lines twice, as in the statement.
    DocumentsByNumber<int> documents;
    int passed = 0;
    db.forEachBatch(QStringLiteral("SELECT %1.theNum %2 WHERE (%1.theDel=0) ")
                            .arg(d.header, kind.documentFrom) +
                        c.documents.text,
                    c.documents.params, [&](const RowSet& rows) {
                        for (int r = 0; r < rows.count(); ++r) {
                            if (rows.isNull(r, 0))
                                continue;
                            const QByteArrayView number = rows.utf8(r, 0);
                            const int* seen = documents.find(number);
                            // A number held by two passing documents maps to 2, so each of its
                            // lines is counted and summed twice, as the statement's join repeats
                            // it.
                            documents.insert(number, seen ? *seen + 1 : 1);
                            ++passed;
                        }
                    });
    // With minDocuments 0 both checks are skipped, so the sum always runs.
    if (passed < minDocuments)
        return std::nullopt;
    if (minDocuments > 0) {
        const qint64 all =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE (theDel=0)").arg(d.header))
                .toLongLong();
        // Example: 2500 documents pass out of 20000; 2500 * 5 = 12500 < 20000, so fewer than a
        // fifth passed and the statement is used. The qint64 cast keeps the product from
        // overflowing.
        if (qint64(passed) * 5 < all)
            return std::nullopt;
    }

    // The items that pass, with their catalogue price.
    std::vector<qint64> ids;
    std::vector<double> prices;
    std::vector<bool> priced;
    db.forEachBatch(QStringLiteral("SELECT ID, APrice FROM UArticle WHERE (1 = 1) ") +
                        c.items.text,
                    c.items.params, [&](const RowSet& rows) {
                        for (int r = 0; r < rows.count(); ++r) {
                            // The three vectors are pushed in step, because priced and prices are
                            // read at the place IdTable gives for an ID.
                            ids.push_back(rows.isNull(r, 0) ? -1 : qint64(rows.real(r, 0)));
                            // A NULL price marks the item unpriced; itemPriced figures then skip
                            // its lines and do not count them as zero.
                            priced.push_back(!rows.isNull(r, 1));
                            prices.push_back(rows.real(r, 1));
                        }
                    });
    const IdTable items(ids);

    const int n = int(kind.figures.size());
    // Columns 0 and 1 are the number and the item; figure f is read from column 2 + f.
    QString sql = QStringLiteral("SELECT %1.theNum, %1.AID").arg(d.lines());
    for (const LineListFigure& g : kind.figures)
        sql += QStringLiteral(", ") + g.expression;
    sql += QLatin1Char(' ') + kind.lineFrom +
           QStringLiteral(" WHERE (%1.theDel=0) ").arg(d.lines()) + c.lines.text;
    qint64 count = 0;
    std::vector<PreciseSum> sums(static_cast<size_t>(n));
    std::vector<bool> any(size_t(n), false);
    db.forEachBatch(sql, c.lines.params, [&](const RowSet& rows) {
        for (int r = 0; r < rows.count(); ++r) {
            if (rows.isNull(r, 0) || rows.isNull(r, 1))
                continue;
            const int* times = documents.find(rows.utf8(r, 0));
            if (!times)
                continue;
            const int item = items.placeOf(qint64(rows.real(r, 1)));
            if (item < 0)
                continue;
            count += *times;
            for (int f = 0; f < n; ++f) {
                if (rows.isNull(r, 2 + f))
                    continue;
                double v = rows.real(r, 2 + f);
                if (kind.figures[f].itemPriced) {
                    if (!priced[size_t(item)])
                        continue;
                    v *= prices[size_t(item)];
                }
                // The value is added once per document holding the number, which matches the
                // repeated rows of the statement.
                for (int t = 0; t < *times; ++t)
                    sums[size_t(f)].add(v);
                // Only figures that received a non-NULL value are marked, so a figure with no
                // values comes out NULL, as SQL SUM gives.
                any[size_t(f)] = true;
            }
        }
    });

    QStringList columns{QStringLiteral("rowsCounted")};
    for (const LineListFigure& g : kind.figures)
        columns << g.alias;
    RowSet out(columns, {}, {});
    out.addInteger(count);
    for (int f = 0; f < n; ++f) {
        if (any[size_t(f)])
            out.addReal(sums[size_t(f)].value());
        else
            out.addNull();
    }
    out.endRow();
    return out;
}

} // namespace LineListSums
