#pragma once

#include "data/RowSet.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class Database;

// The day, month and year reports: per period of a date range, for six
// document kinds (申请, 采购, 领用, 借用, 归还, 报损), the number of valid
// documents and the quantity and amount of their valid lines.
//
// The figures are read with two grouped statements per kind over the whole
// range (periods keyed by the first 10, 7 or 4 characters of myDate) and
// merged in memory into one row per calendar period; no table is written.
class PeriodReport {
public:
    enum class Length { Day, Month, Year };

    struct Kind {
        QString prefix;  // column prefix and UBB name: "SQ", "CG", ...
        QString caption; // "申请", "采购", ...
    };
    static const QList<Kind>& kinds();

    // "操作日期", "操作月份" or "操作年份".
    static QString keyCaption(Length length);
    // The window caption and sheet title: "日报表", "月报表", "年报表".
    static QString caption(Length length);
    // The result's columns: the key caption, then per kind 单数, 数量, 金额.
    static QStringList columns(Length length);
    // The row under the periods, on screen and in the export: "合计" in the
    // key column and each figure column summed over the periods.
    static QString totalCaption() { return QStringLiteral("合计"); }
    static QVector<QVariant> totalRow(const RowSet& periods);

    // Every calendar period touched by the range, oldest first, each once
    // and the last included: "yyyy-mm-dd", "yyyy-mm" or "yyyy".  Empty when
    // from is after to.
    static QStringList periodKeys(Length length, const QDate& from, const QDate& to);
    // The first and last date text a period key covers.
    static QString periodStart(Length length, const QString& key);
    static QString periodEnd(Length length, const QString& key);
    // Characters of myDate that make the key: 10, 7 or 4.
    static int keyLength(Length length);

    // The default range for the working date ("yyyy-mm-dd").
    static QPair<QDate, QDate> defaultRange(Length length, const QDate& workDate);

    // Progress: step done out of steps.
    using Progress = std::function<void(int done, int steps)>;

    // One row per period with the eighteen figures (counts as integers,
    // quantities and amounts as numbers, 0 where nothing was made).  A
    // warehouse (its ID; 0 for none) restricts purchase, requisition,
    // borrowing and loss to headers of that warehouse, by its key so that a
    // rename changes nothing; requests and return-in carry none.
    // Throws DatabaseError.
    static RowSet run(Database& db, Length length, const QDate& from, const QDate& to,
                      qint64 warehouse = 0, const Progress& progress = {});
    static int steps() { return 12; }
    // Ranges longer than this many days read each kind's lines in one pass
    // instead of through their documents (the same figures, found faster
    // when most lines count).
    static constexpr int scanAfterDays = 400;

    // The statements a run executes, in order (per kind its count, then its
    // sums), with their values: for measuring and explaining them.
    struct Statement {
        QString sql;
        QVariantList params;
    };
    static QList<Statement> statements(Length length, const QDate& from, const QDate& to,
                                       qint64 warehouse = 0);
};
