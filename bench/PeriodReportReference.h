#pragma once

// The period-by-period way of filling a day, month or year report: for each
// period twelve statements (a count and a sum per kind) and an insert into
// the scratch table UBB.  Values are bound, where the method spliced them into
// the text, so this yardstick is if anything a little quicker than the method.  Kept only as the yardstick the set-based report is measured
// against, and to check that both give the same figures.

#include "data/Database.h"
#include "data/Dialect.h"
#include "reports/PeriodReport.h"

#include <QString>
#include <QStringList>

namespace PeriodReportReference {

inline RowSet run(Database& db, PeriodReport::Length length, const QDate& from, const QDate& to,
                  qint64 warehouse = 0) {
    using L = PeriodReport::Length;
    const QString key = length == L::Day
                            ? QStringLiteral("myDate")
                            : Dialect::left(QStringLiteral("myDate"), PeriodReport::keyLength(length));
    const QString p = QStringLiteral("AND (") + key + QStringLiteral(" = ?) ");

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

    // The method's own scratch table, emptied first and written one row per
    // period, each insert committed on its own.
    db.exec(QStringLiteral("DELETE FROM UBB"));
    const QString insert = QStringLiteral(
        "INSERT INTO UBB(myDate, SQ1, SQ2, SQ3, CG1, CG2, CG3, LY1, LY2, LY3, JY1, JY2, JY3, "
        "GH1, GH2, GH3, BS1, BS2, BS3) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?)");

    const QStringList cols = PeriodReport::columns(length);
    QVector<QVector<QVariant>> rows;
    for (const QString& k : PeriodReport::periodKeys(length, from, to)) {
        QVector<QVariant> row{k};
        for (const Kind& kind : kinds) {
            QVariantList params{k};
            const bool restrict = kind.byWarehouse && warehouse != 0;
            if (restrict)
                params << warehouse;
            const QString w = QStringLiteral(" AND (%1.SID = ?) ").arg(kind.header);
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
