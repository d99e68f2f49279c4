#include "reports/PeriodReport.h"

#include "data/Database.h"
#include "data/Dialect.h"

#include <QHash>

namespace {

// How one kind's figures are read.  The joins are those that decide which
// lines count: a purchase line only while its supplier exists, a return-in
// line only while its warehouse exists.
struct KindSql {
    QString header;
    bool byWarehouse; // the header carries SName
    QString from;     // lines joined to their header (and item, supplier or warehouse)
    QString quantity;
    QString amount;
};

const QList<KindSql>& kindSql() {
    static const QList<KindSql> k = {
        {"USQ", false,
         "FROM (USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID = UArticle.ID) "
         "INNER JOIN USQ ON USQ_Bill.theNum = USQ.theNum ",
         "USQ_Bill.theCount", "USQ_Bill.theCount*UArticle.APrice"},
        {"UIn_CG", true,
         "FROM ((UIn_CG INNER JOIN UMerchant ON UIn_CG.MID = UMerchant.ID) "
         "INNER JOIN UIn_CG_Bill ON UIn_CG.theNum = UIn_CG_Bill.theNum) "
         "INNER JOIN UArticle ON UIn_CG_Bill.AID = UArticle.ID ",
         "UIn_CG_Bill.theCount", "UIn_CG_Bill.APrice*UIn_CG_Bill.theCount"},
        {"UOut_LY", true,
         "FROM (UOut_LY_Bill INNER JOIN UArticle ON UOut_LY_Bill.AID = UArticle.ID) "
         "INNER JOIN UOut_LY ON UOut_LY_Bill.theNum = UOut_LY.theNum ",
         "UOut_LY_Bill.theCount", "UOut_LY_Bill.theCount*UOut_LY_Bill.thePrice"},
        {"UOut_JC", true,
         "FROM (UOut_JC_Bill INNER JOIN UArticle ON UOut_JC_Bill.AID = UArticle.ID) "
         "INNER JOIN UOut_JC ON UOut_JC_Bill.theNum = UOut_JC.theNum ",
         "UOut_JC_Bill.theCount", "UOut_JC_Bill.theCount*UOut_JC_Bill.thePrice"},
        {"UIn_GH", false,
         "FROM ((UIn_GH_Bill INNER JOIN UIn_GH ON UIn_GH_Bill.theNum = UIn_GH.theNum) "
         "INNER JOIN SStorage ON UIn_GH_Bill.SID = SStorage.ID) "
         "INNER JOIN UArticle ON UIn_GH_Bill.AID = UArticle.ID ",
         "UIn_GH_Bill.theCount", "UArticle.APrice*UIn_GH_Bill.theCount"},
        {"UOut_BS", true,
         "FROM (UOut_BS_Bill INNER JOIN UArticle ON UOut_BS_Bill.AID = UArticle.ID) "
         "INNER JOIN UOut_BS ON UOut_BS_Bill.theNum = UOut_BS.theNum ",
         "UOut_BS_Bill.theCount", "UOut_BS_Bill.theCount*UOut_BS_Bill.thePrice"},
    };
    return k;
}

QString keyExpr(PeriodReport::Length length, const QString& column) {
    return length == PeriodReport::Length::Day
               ? column
               : Dialect::left(column, PeriodReport::keyLength(length));
}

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

QStringList PeriodReport::columns(Length length) {
    QStringList c{keyCaption(length)};
    for (const Kind& k : kinds())
        c << k.caption + QStringLiteral("单数") << k.caption + QStringLiteral("数量")
          << k.caption + QStringLiteral("金额");
    return c;
}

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
        for (int y = from.year(); y <= to.year(); ++y)
            keys << QStringLiteral("%1").arg(y, 4, 10, QLatin1Char('0'));
        break;
    }
    return keys;
}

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
                                                      const QDate& to, const QString& warehouse) {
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
        if (k.byWarehouse && !warehouse.isEmpty()) {
            range += QStringLiteral("AND (%1.SName = ?) ").arg(h);
            params << warehouse;
        }
        const QString hKey = keyExpr(length, h + QStringLiteral(".myDate"));
        out << Statement{QStringLiteral("SELECT %1 AS k, COUNT(%2.ID) AS n FROM %2 "
                                        "WHERE (%2.theDel = 0) ")
                                 .arg(hKey, h) +
                             range + QStringLiteral("GROUP BY ") + hKey,
                         params};
        const QString lines = h + QStringLiteral("_Bill");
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
                         const QString& warehouse, const Progress& progress) {
    const QStringList keys = periodKeys(length, from, to);
    const QStringList cols = columns(length);
    QVector<QVector<QVariant>> rows;
    rows.reserve(keys.size());
    QHash<QString, int> rowOf;
    for (const QString& k : keys) {
        QVector<QVariant> row(cols.size(), QVariant(0.0));
        row[0] = k;
        for (int i = 0; i < kinds().size(); ++i)
            row[1 + 3 * i] = 0;
        rowOf.insert(k, int(rows.size()));
        rows.append(row);
    }
    int done = 0;
    if (progress)
        progress(done, steps());
    const QList<Statement> all = statements(length, from, to, warehouse);
    // Per kind: the count of documents, then the quantity and amount.
    for (int s = 0; s < all.size(); ++s) {
        const int kind = s / 2;
        const RowSet result = db.query(all[s].sql, all[s].params);
        for (int r = 0; r < result.count(); ++r) {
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
    return RowSet(cols, {}, rows);
}
