/*
 * Builds the day, month or year report of six document kinds: per period key, each kind's document
 * count, line quantity and amount. run makes one zeroed row per key and walks the statements from
 * statements in pairs per kind, a COUNT over headers and a SUM over joined lines, each grouped by
 * the date cut to the key length, writing results into the row of the matching key. When the
 * chosen range exceeds scanAfterDays days, LineScan replaces the SUM statements: it reads items,
 * warehouses, the range's headers and then the whole line table once, summing in memory. totalRow
 * sums such a table.
 */
#include "reports/PeriodReport.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "data/DocumentsByNumber.h"
#include "data/IdTable.h"
#include "data/PreciseSum.h"

#include <QHash>
#include <memory>

namespace {

// How one kind's figures are read.  The joins are those that decide which
// lines count: a purchase line only while its supplier exists, a return-in
// line only while its warehouse exists.
struct KindSql {
    // The header table; its lines are read from the table named header + "_Bill".
    QString header;
    bool byWarehouse; // the header carries the warehouse (SID)
    QString from;     // lines joined to their header (and item, supplier or warehouse)
    QString quantity;
    QString amount;
    // For a long range the lines are read in one pass instead of joined:
    // the line's own price column, or empty for the item's unit price.
    QString linePrice;
    bool supplierMustExist = false;  // purchase: UMerchant row of MID
    bool warehouseMustExist = false; // return-in: SStorage row of the line's SID
};

// Its order must match kinds(), since run uses the pair index s / 2 both here and for the columns:
// USQ, UIn_CG, UOut_LY, UOut_JC, UIn_GH, UOut_BS against SQ, CG, LY, JY, GH, BS. USQ and UIn_GH
// value lines at the item's unit price; the rest at the price kept on the line.
const QList<KindSql>& kindSql() {
    static const QList<KindSql> k = {
        {"USQ", false,
         "FROM (USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID = UArticle.ID) "
         "INNER JOIN USQ ON USQ_Bill.theNum = USQ.theNum ",
         "USQ_Bill.theCount", "USQ_Bill.theCount*UArticle.APrice", ""},
        {"UIn_CG", true,
         "FROM ((UIn_CG INNER JOIN UMerchant ON UIn_CG.MID = UMerchant.ID) "
         "INNER JOIN UIn_CG_Bill ON UIn_CG.theNum = UIn_CG_Bill.theNum) "
         "INNER JOIN UArticle ON UIn_CG_Bill.AID = UArticle.ID ",
         "UIn_CG_Bill.theCount", "UIn_CG_Bill.APrice*UIn_CG_Bill.theCount", "APrice", true},
        {"UOut_LY", true,
         "FROM (UOut_LY_Bill INNER JOIN UArticle ON UOut_LY_Bill.AID = UArticle.ID) "
         "INNER JOIN UOut_LY ON UOut_LY_Bill.theNum = UOut_LY.theNum ",
         "UOut_LY_Bill.theCount", "UOut_LY_Bill.theCount*UOut_LY_Bill.thePrice", "thePrice"},
        {"UOut_JC", true,
         "FROM (UOut_JC_Bill INNER JOIN UArticle ON UOut_JC_Bill.AID = UArticle.ID) "
         "INNER JOIN UOut_JC ON UOut_JC_Bill.theNum = UOut_JC.theNum ",
         "UOut_JC_Bill.theCount", "UOut_JC_Bill.theCount*UOut_JC_Bill.thePrice", "thePrice"},
        {"UIn_GH", false,
         "FROM ((UIn_GH_Bill INNER JOIN UIn_GH ON UIn_GH_Bill.theNum = UIn_GH.theNum) "
         "INNER JOIN SStorage ON UIn_GH_Bill.SID = SStorage.ID) "
         "INNER JOIN UArticle ON UIn_GH_Bill.AID = UArticle.ID ",
         "UIn_GH_Bill.theCount", "UArticle.APrice*UIn_GH_Bill.theCount", "", false, true},
        {"UOut_BS", true,
         "FROM (UOut_BS_Bill INNER JOIN UArticle ON UOut_BS_Bill.AID = UArticle.ID) "
         "INNER JOIN UOut_BS ON UOut_BS_Bill.theNum = UOut_BS.theNum ",
         "UOut_BS_Bill.theCount", "UOut_BS_Bill.theCount*UOut_BS_Bill.thePrice", "thePrice"},
    };
    return k;
}

// A myDate in yyyy-MM-dd form is kept whole for days and cut to yyyy-MM or yyyy for months and
// years, the forms periodKeys writes.
QString keyExpr(PeriodReport::Length length, const QString& column) {
    return length == PeriodReport::Length::Day
               ? column
               : Dialect::left(column, PeriodReport::keyLength(length));
}

// Over a long range nearly every line counts, and reading the line table once
// beats looking up each document's lines: the documents of the range and the
// item prices are read first, then the lines in one pass, summed in memory.
class LineScan {
public:
    // Loads every item id with its unit price, prices_[i] belonging to the i-th id, and every
    // warehouse id, so sum can check lines without joins.
    LineScan(Database& db, PeriodReport::Length length, const QString& low, const QString& high,
             qint64 warehouse)
        : db_(db), length_(length), low_(low), high_(high), warehouse_(warehouse) {
        std::vector<qint64> items;
        db.forEachBatch(QStringLiteral("SELECT ID, APrice FROM UArticle"), {},
                        [&](const RowSet& rows) {
                            for (int r = 0; r < rows.count(); ++r) {
                                items.push_back(qint64(rows.real(r, 0)));
                                prices_.push_back(rows.real(r, 1));
                            }
                        });
        items_ = std::make_unique<IdTable>(items);
        std::vector<qint64> storages;
        db.forEachBatch(QStringLiteral("SELECT ID FROM SStorage"), {}, [&](const RowSet& rows) {
            for (int r = 0; r < rows.count(); ++r)
                storages.push_back(qint64(rows.real(r, 0)));
        });
        storages_ = std::make_unique<IdTable>(storages);
    }

    // Adds the kind's quantity and amount per period into rows (columns q, a).
    void sum(const KindSql& k, const QHash<QString, int>& rowOf, QVector<QVector<QVariant>>& rows,
             int q, int a) {
        const QString h = k.header;
        // Headers are limited to the report's whole range and, for kinds carrying a warehouse when
        // one is chosen, to that warehouse, as in the joined statements.
        QVariantList params{low_, high_};
        QString sql = QStringLiteral("SELECT %1.theNum, %2 FROM %1 ")
                          .arg(h, keyExpr(length_, h + QStringLiteral(".myDate")));
        // Purchase documents whose supplier row is gone get no period, so their lines drop out as
        // the inner join drops them.
        if (k.supplierMustExist)
            sql += QStringLiteral("INNER JOIN UMerchant ON %1.MID = UMerchant.ID ").arg(h);
        sql += QStringLiteral("WHERE (%1.theDel = 0) AND (%1.myDate >= ?) AND (%1.myDate <= ?) ")
                   .arg(h);
        if (k.byWarehouse && warehouse_ != 0) {
            sql += QStringLiteral("AND (%1.SID = ?) ").arg(h);
            params << warehouse_;
        }
        // Each document's period row.
        DocumentsByNumber<int> rowOfDocument;
        db_.forEachBatch(sql, params, [&](const RowSet& headers) {
            for (int r = 0; r < headers.count(); ++r) {
                // Each kept document is mapped to its period's row by its date key; a key with no
                // row is skipped.
                const auto at = rowOf.constFind(headers.text(r, 1));
                if (at != rowOf.constEnd())
                    rowOfDocument.insert(headers.utf8(r, 0), *at);
            }
        });
        // No document in range: the rows keep the zeros run gave them.
        if (rowOfDocument.isEmpty())
            return;

        // The line query always has five columns: the price is the constant 0 for kinds priced
        // from the item, and SID is 0 without a warehouse check, so indexes 3 and 4 never move.
        const QString price = k.linePrice.isEmpty() ? QStringLiteral("0") : k.linePrice;
        const QString sid = k.warehouseMustExist ? QStringLiteral("SID") : QStringLiteral("0");
        QVector<double> quantity(rows.size(), 0.0), amount(rows.size(), 0.0);
        QVector<bool> touched(rows.size(), false);
        db_.forEachBatch(
            QStringLiteral("SELECT theNum, AID, theCount, %1, %2 FROM %3_Bill WHERE (theDel = 0)")
                .arg(price, sid, h),
            {}, [&](const RowSet& lines) {
                for (int r = 0; r < lines.count(); ++r) {
                    // The line table is read whole; lines of documents outside the range, of
                    // another warehouse or deleted are absent from rowOfDocument and skipped.
                    const int* row = rowOfDocument.find(lines.utf8(r, 0));
                    if (!row)
                        continue;
                    const int item = items_->placeOf(qint64(lines.real(r, 1)));
                    if (item < 0)
                        continue; // the item is gone: the joined statement drops the line too
                    if (k.warehouseMustExist &&
                        storages_->placeOf(qint64(lines.real(r, 4))) < 0)
                        continue;
                    const double count = lines.real(r, 2);
                    // For example, 3 pieces at a line price of 2.5 add 3 to the period's quantity
                    // and 7.5 to its amount.
                    const double unit =
                        k.linePrice.isEmpty() ? prices_[size_t(item)] : lines.real(r, 3);
                    quantity[*row] += count;
                    amount[*row] += count * unit;
                    touched[*row] = true;
                }
            });
        // Only periods that got a line are written, matching the grouped statement, which returns
        // no row for a period without lines.
        for (int i = 0; i < rows.size(); ++i) {
            if (!touched[i])
                continue;
            rows[i][q] = quantity[i];
            rows[i][a] = amount[i];
        }
    }

private:
    Database& db_;
    PeriodReport::Length length_;
    QString low_, high_;
    qint64 warehouse_;
    std::vector<double> prices_;
    std::unique_ptr<IdTable> items_, storages_;
};

} // namespace

const QList<PeriodReport::Kind>& PeriodReport::kinds() {
    static const QList<Kind> k = {{"SQ", "申请"}, {"CG", "采购"}, {"LY", "领用"},
                                  {"JY", "借用"}, {"GH", "归还"}, {"BS", "报损"}};
    return k;
}

QString PeriodReport::keyCaption(Length length) {
    switch (length) {
    case Length::Day:
        return QStringLiteral("操作日期");
    case Length::Month:
        return QStringLiteral("操作月份");
    default:
        return QStringLiteral("操作年份");
    }
}

QString PeriodReport::caption(Length length) {
    switch (length) {
    case Length::Day:
        return QStringLiteral("日报表");
    case Length::Month:
        return QStringLiteral("月报表");
    default:
        return QStringLiteral("年报表");
    }
}

// One key column, then count, quantity and amount per kind, so kind i sits in columns 1+3i to
// 3+3i: 19 columns for six kinds.
QStringList PeriodReport::columns(Length length) {
    QStringList c{keyCaption(length)};
    for (const Kind& k : kinds())
        c << k.caption + QStringLiteral("单数") << k.caption + QStringLiteral("数量")
          << k.caption + QStringLiteral("金额");
    return c;
}

QVector<QVariant> PeriodReport::totalRow(const RowSet& periods) {
    const int columns = int(periods.columns().size());
    QVector<QVariant> row(columns);
    row[0] = totalCaption();
    for (int c = 1; c < columns; ++c) {
        // Counts stay whole numbers; quantities and amounts keep the low
        // digits of many additions.
        if ((c - 1) % 3 == 0) {
            // Reached for columns 1, 4, 7 and so on, the counts.
            qint64 n = 0;
            for (int r = 0; r < periods.count(); ++r)
                n += periods.value(r, c).toLongLong();
            row[c] = n;
        } else {
            PreciseSum sum;
            for (int r = 0; r < periods.count(); ++r)
                sum.add(periods.real(r, c));
            row[c] = sum.value();
        }
    }
    return row;
}

// 10, 7 and 4 are the lengths of yyyy-MM-dd, yyyy-MM and yyyy.
int PeriodReport::keyLength(Length length) {
    switch (length) {
    case Length::Day:
        return 10;
    case Length::Month:
        return 7;
    default:
        return 4;
    }
}

QStringList PeriodReport::periodKeys(Length length, const QDate& from, const QDate& to) {
    QStringList keys;
    // An invalid or reversed range gives no keys; run then returns only the column names with no
    // rows, and statements returns nothing.
    if (!from.isValid() || !to.isValid() || from > to)
        return keys;
    switch (length) {
    case Length::Day:
        for (QDate d = from; d <= to; d = d.addDays(1))
            keys << d.toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case Length::Month:
        // Stepping from the first of the month never skips a short month.
        for (QDate d(from.year(), from.month(), 1); d <= to; d = d.addMonths(1))
            keys << d.toString(QStringLiteral("yyyy-MM"));
        break;
    case Length::Year:
        // Years are padded to four digits so they equal the first four characters of a stored
        // date.
        for (int y = from.year(); y <= to.year(); ++y)
            keys << QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
        break;
    }
    return keys;
}

// Gives the lowest date text of a key's period; the statements compare dates as text, so a month
// key yyyy-MM starts at yyyy-MM-01.
QString PeriodReport::periodStart(Length length, const QString& key) {
    switch (length) {
    case Length::Day:
        return key;
    case Length::Month:
        return key + QStringLiteral("-01");
    default:
        return key + QStringLiteral("-01-01");
    }
}

// The greatest date text of the period; "-31" also bounds the shorter months.
QString PeriodReport::periodEnd(Length length, const QString& key) {
    switch (length) {
    case Length::Day:
        return key;
    case Length::Month:
        return key + QStringLiteral("-31");
    default:
        return key + QStringLiteral("-12-31");
    }
}

// Days: one day after the same date a month earlier up to the work date; months: the twelve whole
// months ending with the work date's month; years: all of last year and this year.
QPair<QDate, QDate> PeriodReport::defaultRange(Length length, const QDate& workDate) {
    switch (length) {
    case Length::Day:
        return {workDate.addMonths(-1).addDays(1), workDate};
    case Length::Month: {
        const QDate first = QDate(workDate.year(), workDate.month(), 1).addMonths(-11);
        return {first, first.addMonths(12).addDays(-1)};
    }
    default:
        return {QDate(workDate.year() - 1, 1, 1), QDate(workDate.year(), 12, 31)};
    }
}

QList<PeriodReport::Statement> PeriodReport::statements(Length length, const QDate& from,
                                                      const QDate& to, qint64 warehouse) {
    // Two statements per kind, in kindSql order, count first and sums second, which run relies on.
    // All use the whole range from the first period's start to the last period's end, so a month
    // report from mid-month still starts at the 1st.
    QList<Statement> out;
    const QStringList keys = periodKeys(length, from, to);
    if (keys.isEmpty())
        return out;
    const QString low = periodStart(length, keys.first());
    const QString high = periodEnd(length, keys.last());
    for (const KindSql& k : kindSql()) {
        const QString h = k.header;
        QVariantList params{low, high};
        QString range = QStringLiteral("AND (%1.myDate >= ?) AND (%1.myDate <= ?) ").arg(h);
        if (k.byWarehouse && warehouse != 0) {
            range += QStringLiteral("AND (%1.SID = ?) ").arg(h);
            params << warehouse;
        }
        const QString hKey = keyExpr(length, h + QStringLiteral(".myDate"));
        // The count reads headers alone, so a document without lines still counts.
        out << Statement{QStringLiteral("SELECT %1 AS k, COUNT(%2.ID) AS n FROM %2 "
                                        "WHERE (%2.theDel = 0) ")
                                 .arg(hKey, h) +
                             range + QStringLiteral("GROUP BY ") + hKey,
                         params};
        const QString lines = h + QStringLiteral("_Bill");
        // The sums keep only undeleted lines of undeleted headers that survive k.from's inner
        // joins.
        out << Statement{QStringLiteral("SELECT %1 AS k, SUM(%2) AS q, SUM(%3) AS a ")
                                 .arg(hKey, k.quantity, k.amount) +
                             k.from +
                             QStringLiteral("WHERE (%1.theDel = 0) AND (%2.theDel = 0) ")
                                 .arg(h, lines) +
                             range + QStringLiteral("GROUP BY ") + hKey,
                         params};
    }
    return out;
}

RowSet PeriodReport::run(Database& db, Length length, const QDate& from, const QDate& to,
                         qint64 warehouse, const Progress& progress) {
    const QStringList keys = periodKeys(length, from, to);
    const QStringList cols = columns(length);
    QVector<QVector<QVariant>> rows;
    rows.reserve(keys.size());
    QHash<QString, int> rowOf;
    for (const QString& k : keys) {
        // Every cell starts at 0.0 and count cells become the integer 0, so an empty period still
        // shows typed zeros.
        QVector<QVariant> row(cols.size(), QVariant(0.0));
        row[0] = k;
        for (int i = 0; i < kinds().size(); ++i)
            row[1 + 3 * i] = 0;
        rowOf.insert(k, int(rows.size()));
        rows.append(row);
    }
    int done = 0;
    // Progress starts at 0 of steps() and moves once per statement, whether run or replaced by the
    // scan.
    if (progress)
        progress(done, steps());
    const QList<Statement> all = statements(length, from, to, warehouse);
    std::unique_ptr<LineScan> scan;
    // daysTo measures the dates chosen, not the widened period bounds, while the scan itself
    // covers those bounds like the statements.
    if (!keys.isEmpty() && from.daysTo(to) > scanAfterDays) {
        scan = std::make_unique<LineScan>(db, length, periodStart(length, keys.first()),
                                          periodEnd(length, keys.last()), warehouse);
    }
    // Per kind: the count of documents, then the quantity and amount.
    for (int s = 0; s < all.size(); ++s) {
        const int kind = s / 2;
        // With a scan the odd, summing statements are not run; the scan writes columns 2+3k and
        // 3+3k itself.
        if (scan && s % 2 == 1) {
            scan->sum(kindSql()[kind], rowOf, rows, 1 + 3 * kind + 1, 1 + 3 * kind + 2);
            if (progress)
                progress(++done, steps());
            continue;
        }
        const RowSet result = db.query(all[s].sql, all[s].params);
        for (int r = 0; r < result.count(); ++r) {
            // A result key is used only if it equals a period key exactly; other keys are dropped.
            const auto at = rowOf.constFind(result.text(r, 0));
            if (at == rowOf.constEnd())
                continue;
            QVector<QVariant>& row = rows[*at];
            if (s % 2 == 0) {
                row[1 + 3 * kind] = result.integer(r, QStringLiteral("n"));
            } else {
                row[1 + 3 * kind + 1] = result.number(r, QStringLiteral("q"));
                row[1 + 3 * kind + 2] = result.number(r, QStringLiteral("a"));
            }
        }
        if (progress)
            progress(++done, steps());
    }
    // Rows come back in key order, without a total, which totalRow computes from this result.
    return RowSet(cols, {}, rows);
}
