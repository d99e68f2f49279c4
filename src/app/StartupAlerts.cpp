/*
 * Reads the run defaults and builds the SQL behind the start-up alerts. loadDefaults resets
 * RunDefaults::current() and then fills it from the SMRX row with ID 1 and from the first SUnit
 * row. Each alert statement is put together from four parts: a select list and an ending chosen by
 * Form, the login's storage condition, and the alert's own condition. Parameters are collected in
 * the same order as their placeholders appear in the text. The count and any-of helpers run these
 * statements through the data module's database.
 */
#include "app/StartupAlerts.h"

#include "data/Dialect.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/Clock.h"
#include "queries/LineListKind.h"

namespace StartupAlerts {

void loadDefaults() {
    RunDefaults& d = RunDefaults::current();
    // The reset comes first, so values from an earlier call never survive a missing row or a
    // failing query.
    d = RunDefaults();
    const RowSet rs = DM().db().query(
        QStringLiteral("select theCK,theJBR,theCGR,theFKC,theTX,theGH,YJMin,YJMax,thePZR from SMRX "
                       "Where ID=1"));
    if (rs.count() > 0) {
        d.theCK = rs.text(0, "theCK");
        d.theJBR = rs.text(0, "theJBR");
        d.theCGR = rs.text(0, "theCGR");
        d.theGH = rs.text(0, "theGH");
        d.thePZR = rs.text(0, "thePZR");
        d.theFKC = rs.boolean(0, "theFKC");
        d.theTX = rs.boolean(0, "theTX");
        d.YJMin = rs.boolean(0, "YJMin");
        d.YJMax = rs.boolean(0, "YJMax");
    }
    const RowSet unit = DM().db().query(QStringLiteral("select UName from SUnit"));
    // Only the first SUnit row is read; an empty table gives an empty name.
    d.UnitName = unit.count() > 0 ? unit.text(0, "UName") : QString();
}

namespace {
QString selectList(Form form) {
    // The Count form returns one row holding the total. The Exists form selects a constant, and
    // its ending keeps only the first row, so the database can stop at the first match.
    return form == Form::Count ? QStringLiteral("select count(*) ") : QStringLiteral("select 1 ");
}
// The ending goes after the whole where clause, so callers append it last.
QString ending(Form form) { return form == Form::Count ? QString() : Dialect::firstRowOnly(); }
} // namespace

Statement overdueBorrowStatement(Form form) {
    Statement st;
    const QString storages =
        LoginContext::current().storageCondition(QStringLiteral("UOut_JC.SID"), st.params);
    // The borrowing list's own overdue selection, so the alert and the list
    // it opens agree.
    const SqlCondition late = LineListKind::overdueCondition();
    st.params += late.params;
    st.sql = selectList(form) +
             QStringLiteral("from (UArticle INNER JOIN UOut_JC_Bill ON "
                            "UArticle.ID=UOut_JC_Bill.AID) INNER JOIN UOut_JC ON "
                            "UOut_JC_Bill.theNum=UOut_JC.theNum Where (UOut_JC.theDel=0) AND "
                            "(UOut_JC_Bill.theDel=0) ") +
             storages + late.text + ending(form);
    return st;
}

namespace {
// Both stock alerts share the joins, the storage filter and the theYJ filter. Each condition
// starts with AND so it chains on. For example, below-minimum gives "... WHERE (UWare.ID > 0)
// <storages>AND (WCount < YJMin) AND (theYJ = '是') " followed by the ending.
Statement stockAlertStatement(const QString& condition, Form form) {
    Statement st;
    const QString storages =
        LoginContext::current().storageCondition(QStringLiteral("UWare.SID"), st.params);
    st.sql =
        selectList(form) +
        QStringLiteral("from (UWare INNER JOIN SStorage ON UWare.SID = SStorage.ID) "
                       "INNER JOIN UArticle ON UWare.AID = UArticle.ID WHERE (UWare.ID > 0) ") +
        storages + condition + QStringLiteral(" AND (theYJ = '是') ") + ending(form);
    return st;
}

// The single count(*) value is read as a 64-bit integer and then narrowed to int.
int countOf(const Statement& st) { return int(DM().db().scalar(st.sql, st.params).toLongLong()); }
// Any returned row means true.
bool anyOf(const Statement& st) { return !DM().db().query(st.sql, st.params).isEmpty(); }
} // namespace

Statement belowMinimumStatement(Form form) {
    return stockAlertStatement(QStringLiteral("AND (WCount < YJMin)"), form);
}
Statement aboveMaximumStatement(Form form) {
    return stockAlertStatement(QStringLiteral("AND (WCount > YJMax)"), form);
}

int overdueBorrowCount() { return countOf(overdueBorrowStatement()); }
int belowMinimumCount() { return countOf(belowMinimumStatement()); }
int aboveMaximumCount() { return countOf(aboveMaximumStatement()); }
bool anyOverdueBorrow() { return anyOf(overdueBorrowStatement(Form::Exists)); }
bool anyBelowMinimum() { return anyOf(belowMinimumStatement(Form::Exists)); }
bool anyAboveMaximum() { return anyOf(aboveMaximumStatement(Form::Exists)); }

} // namespace StartupAlerts
