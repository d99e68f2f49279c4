#pragma once

// The period-by-period way of filling a day, month or year report: for each
// period twelve statements (a count and a sum per kind) and an insert into a
// scratch table.  Kept only as the yardstick the set-based report is measured
// against, and to check that both give the same figures.

#include "data/Database.h"
#include "data/Dialect.h"
#include "reports/PeriodReport.h"

#include <QString>
#include <QStringList>

namespace PeriodReportReference {

inline RowSet run(Database& db, PeriodReport::Length length, const QDate& from, const QDate& to,
                  const QString& warehouse = QString()) {
    using L = PeriodReport::Length;
    const QString key = length == L::Day
                            ? QStringLiteral("myDate")
                            : Dialect::left(QStringLiteral("myDate"), PeriodReport::keyLength(length));
    const QString p = QStringLiteral("AND (") + key + QStringLiteral(" = ?) ");
    const QString w = warehouse.isEmpty() ? QString() : QStringLiteral(" AND (SName = ?) ");

    struct Kind {
        QString header;
        bool byWarehouse;
        QString sum;
    };
    const QList<Kind> kinds = {
        {"USQ", false,
         "select sum(theCount) as q, sum(theCount*UArticle.APrice) as a "
         "from (USQ_Bill INNER JOIN UArticle ON USQ_Bill.AID = UArticle.ID) INNER JOIN "
         "USQ ON USQ_Bill.theNum = USQ.theNum "
         "Where (USQ.theDel=0) AND (USQ_Bill.theDel=0) "},
        {"UIn_CG", true,
         "select sum(theCount) as q, sum(UIn_CG_Bill.APrice*theCount) as a "
         "from ((UIn_CG INNER JOIN UMerchant ON UIn_CG.MID = UMerchant.ID) INNER JOIN "
         "UIn_CG_Bill ON UIn_CG.theNum = UIn_CG_Bill.theNum) INNER JOIN UArticle ON "
         "UIn_CG_Bill.AID = UArticle.ID "
         "Where (UIn_CG.theDel=0) AND (UIn_CG_Bill.theDel=0) "},
        {"UOut_LY", true,
         "select sum(theCount) as q, sum(theCount*thePrice) as a "
         "from (UOut_LY_Bill INNER JOIN UArticle ON UOut_LY_Bill.AID = UArticle.ID) INNER JOIN "
         "UOut_LY ON UOut_LY_Bill.theNum = UOut_LY.theNum "
         "Where (UOut_LY.theDel=0) AND (UOut_LY_Bill.theDel=0) "},
        {"UOut_JC", true,
         "select sum(theCount) as q, sum(theCount*thePrice) as a "
         "from (UOut_JC_Bill INNER JOIN UArticle ON UOut_JC_Bill.AID = UArticle.ID) INNER JOIN "
         "UOut_JC ON UOut_JC_Bill.theNum = UOut_JC.theNum "
         "Where (UOut_JC.theDel=0) AND (UOut_JC_Bill.theDel=0) "},
        {"UIn_GH", false,
         "select sum(theCount) as q, sum(APrice*theCount) as a "
         "from ((UIn_GH_Bill INNER JOIN UIn_GH ON UIn_GH_Bill.theNum = UIn_GH.theNum) "
         "INNER JOIN SStorage ON UIn_GH_Bill.SID = SStorage.ID) "
         "INNER JOIN UArticle ON UIn_GH_Bill.AID = UArticle.ID "
         "Where (UIn_GH.theDel=0) AND (UIn_GH_Bill.theDel=0) "},
        {"UOut_BS", true,
         "select sum(theCount) as q, sum(theCount*thePrice) as a "
         "from (UOut_BS_Bill INNER JOIN UArticle ON UOut_BS_Bill.AID = UArticle.ID) INNER JOIN "
         "UOut_BS ON UOut_BS_Bill.theNum = UOut_BS.theNum "
         "Where (UOut_BS.theDel=0) AND (UOut_BS_Bill.theDel=0) "},
    };

    db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS RefBB(myDate VARCHAR(30), "
                           "v1 REAL, v2 REAL, v3 REAL, v4 REAL, v5 REAL, v6 REAL, v7 REAL, "
                           "v8 REAL, v9 REAL, v10 REAL, v11 REAL, v12 REAL, v13 REAL, v14 REAL, "
                           "v15 REAL, v16 REAL, v17 REAL, v18 REAL)"));
    db.exec(QStringLiteral("DELETE FROM RefBB"));
    QString insert = QStringLiteral("INSERT INTO RefBB VALUES(?");
    for (int i = 0; i < 18; ++i)
        insert += QStringLiteral(", ?");
    insert += QLatin1Char(')');

    const QStringList cols = PeriodReport::columns(length);
    QVector<QVector<QVariant>> rows;
    for (const QString& k : PeriodReport::periodKeys(length, from, to)) {
        QVector<QVariant> row{k};
        for (const Kind& kind : kinds) {
            QVariantList params{k};
            const bool restrict = kind.byWarehouse && !warehouse.isEmpty();
            if (restrict)
                params << warehouse;
            row << db.scalar(QStringLiteral("SELECT COUNT(ID) FROM ") + kind.header +
                                 QStringLiteral(" WHERE (theDel = 0) ") + p +
                                 (restrict ? w : QString()),
                             params)
                       .toLongLong();
            const RowSet s = db.query(kind.sum + p + (restrict ? w : QString()), params);
            row << s.number(0, QStringLiteral("q")) << s.number(0, QStringLiteral("a"));
        }
        db.exec(insert, QVariantList(row.begin(), row.end()));
        rows.append(row);
    }
    return RowSet(cols, {}, rows);
}

} // namespace PeriodReportReference
