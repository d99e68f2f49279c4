// Four clerks at four desks on one server database, issuing the same few
// items at once for a while (LANSUI_CONCURRENCY_SECONDS, 30 by default).
// Afterwards the books must hold: stock equals the ledger, no stock ever
// went below zero with negative stock off, every document number is used
// once, and the database holds exactly the documents and lines the clerks
// were told were saved.
#include "DocumentFixture.h"
#include "TestDatabase.h"
#include "admin/DefaultSettings.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace docfixture;

namespace {

constexpr int clerks = 4;
constexpr double initialStock = 5;

double seconds() {
    bool ok = false;
    const double s = qEnvironmentVariable("LANSUI_CONCURRENCY_SECONDS").toDouble(&ok);
    return ok && s > 0 ? s : 30.0;
}

// Sums per item of what the clerks booked, by document kind.
using Booked = QHash<qint64, double>;

struct Totals {
    QHash<QString, int> documents; // kind -> documents saved
    QHash<QString, int> lines;     // kind -> lines saved
    QHash<QString, Booked> counts; // kind -> item -> count
    QStringList numbers[2];        // requisitions, overflows
    int shortStock = 0;
    QHash<QString, int> failures;
};

void add(Totals& t, const QJsonObject& report) {
    for (const QJsonValue d : report.value("documents").toArray()) {
        const QJsonObject doc = d.toObject();
        const QString kind = doc.value("kind").toString();
        ++t.documents[kind];
        t.numbers[kind == "ly" ? 0 : 1] << doc.value("number").toString();
        for (const QJsonValue l : doc.value("lines").toArray()) {
            ++t.lines[kind];
            t.counts[kind][l.toArray().at(0).toInteger()] += l.toArray().at(1).toDouble();
        }
    }
    t.shortStock += report.value("shortStock").toInt();
    const QJsonObject failures = report.value("failures").toObject();
    for (auto it = failures.begin(); it != failures.end(); ++it)
        t.failures[it.key()] += it.value().toInt();
}

QStringList column(Database& db, const QString& sql) {
    QStringList values;
    const RowSet rows = db.query(sql);
    for (int i = 0; i < rows.count(); ++i)
        values << rows.text(i, 0);
    values.sort();
    return values;
}

// The rows a query returns, one line each, for a failure message.
QString rows(Database& db, const QString& sql) {
    QString text;
    const RowSet rs = db.query(sql);
    for (int i = 0; i < rs.count(); ++i) {
        QStringList values;
        for (int c = 0; c < rs.columns().size(); ++c)
            values << rs.columns().at(c) + '=' + rs.text(i, c);
        text += values.join(' ') + '\n';
    }
    return text;
}

// Per item: the sum of a line table's counts, or of a ledger column, or the
// stock ("select AID, <figure> as n ...").
Booked sums(Database& db, const QString& sql, const Params& params = {}) {
    Booked b;
    const RowSet rows = db.query(sql, params);
    for (int i = 0; i < rows.count(); ++i)
        b[rows.integer(i, "AID")] = rows.number(i, "n");
    return b;
}

void compareSums(const Booked& actual, const Booked& expected, const QList<qint64>& items,
                 const char* what) {
    for (qint64 aid : items)
        QVERIFY2(qFuzzyCompare(1 + actual.value(aid), 1 + expected.value(aid)),
                 qPrintable(QStringLiteral("%1, item %2: %3 in the database, %4 booked")
                                .arg(QLatin1String(what))
                                .arg(aid)
                                .arg(actual.value(aid))
                                .arg(expected.value(aid))));
}

} // namespace

class TestConcurrency : public QObject {
    Q_OBJECT
private slots:
    void clerksIssuingTheSameItems() {
        if (!TestDatabase::onServer())
            QSKIP("needs a PostgreSQL server");
        TestDatabase t;
        Database& db = t.db();
        DefaultSettings defaults = DefaultSettings::read(db);
        defaults.theFKC = false; // negative stock off
        defaults.write(db);
        const qint64 sid = addWarehouse(db, "一号库");
        QList<qint64> items;
        QStringList ids;
        for (int i = 1; i <= 3; ++i) {
            items << addItem(db, QStringLiteral("000%1").arg(i), "物品", "WP");
            ids << QString::number(items.last());
            DM().SaveWare(items.last(), initialStock, sid);
            DM().mySaveUWList("采购入库", "2404180001", sid, items.last(), initialStock, 0);
        }

        // The connection string names the test's database; the password, if
        // any, comes to each clerk as it came to this process.
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int i = 0; i < clerks; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QStringLiteral(LANSUI_CONCURRENCY_WORKER),
                     {t.conninfo(), QString::number(sid), ids.join(','),
                      LoginContext::current().WorkDate, QString::number(seconds()),
                      QString::number(1000 + i)});
            QVERIFY2(p->waitForStarted(), qPrintable(p->errorString()));
            workers.push_back(std::move(p));
        }
        Totals totals;
        const int wait = int(seconds() * 1000) + 120000;
        for (auto& p : workers) {
            QVERIFY2(p->waitForFinished(wait), "a clerk did not finish in time");
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QCOMPARE(p->exitCode(), 0);
            QJsonParseError error{};
            const QJsonObject report =
                QJsonDocument::fromJson(p->readAllStandardOutput(), &error).object();
            QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
            const QStringList problems = report.value("problems").toVariant().toStringList();
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            add(totals, report);
        }
        for (auto it = totals.failures.begin(); it != totals.failures.end(); ++it)
            qInfo("failed save, pressed again (%d times): %s", it.value(), qPrintable(it.key()));
        qInfo("%d requisitions, %d overflows saved, %d refused for short stock",
              totals.documents.value("ly"), totals.documents.value("by"), totals.shortStock);
        // Saves of the same items queue up on their stock rows: none fails
        // (a deadlock would).
        QVERIFY2(totals.failures.isEmpty(), "a save failed; see the lines above");
        // Otherwise nothing was fought over.
        QVERIFY(totals.documents.value("ly") > 0);
        QVERIFY(totals.shortStock > 0);

        // Stock equals the ledger, and no stock ever went below zero: not
        // now, and not after any movement.
        QCOMPARE(StockLedgerCheck::run(db).size(), 0);
        const QString below =
            rows(db, "select AID, SID, WCount from UWare where WCount < -0.00005") +
            rows(db, "select ID, theType, theNum, AID, theOut, KCCount from UWList "
                     "where KCCount < -0.00005 order by ID");
        QVERIFY2(below.isEmpty(), qPrintable("stock below zero:\n" + below));

        // Every number once, and the saved documents are the ones in the
        // database: none lost, none extra, none twice.
        const QString numbers = QStringLiteral("select theNum from %1");
        QStringList saved = totals.numbers[0];
        saved.sort();
        QCOMPARE(column(db, numbers.arg("UOut_LY")), saved);
        QCOMPARE(saved.removeDuplicates(), qsizetype(0));
        saved = totals.numbers[1];
        saved.sort();
        QCOMPARE(column(db, numbers.arg("UIn_BY")), saved);
        QCOMPARE(saved.removeDuplicates(), qsizetype(0));

        // Lines and ledger rows match the saved lines, item by item.
        QCOMPARE(count(db, "UOut_LY_Bill"), qint64(totals.lines.value("ly")));
        QCOMPARE(count(db, "UIn_BY_Bill"), qint64(totals.lines.value("by")));
        QCOMPARE(db.scalar("select count(*) from UWList where theType = '领用出库'").toLongLong(),
                 qint64(totals.lines.value("ly")));
        QCOMPARE(db.scalar("select count(*) from UWList where theType = '报溢入库'").toLongLong(),
                 qint64(totals.lines.value("by")));
        compareSums(sums(db, "select AID, sum(theCount) as n from UOut_LY_Bill group by AID"),
                    totals.counts.value("ly"), items, "requisition lines");
        compareSums(sums(db,
                         "select AID, sum(theOut) as n from UWList where theType = ? group by AID",
                         {QStringLiteral("领用出库")}),
                    totals.counts.value("ly"), items, "ledger out");
        compareSums(sums(db,
                         "select AID, sum(theIn) as n from UWList where theType = ? group by AID",
                         {QStringLiteral("报溢入库")}),
                    totals.counts.value("by"), items, "ledger in");

        // And the stock is what the clerks' saves leave.
        Booked expected;
        for (qint64 aid : items)
            expected[aid] = initialStock + totals.counts.value("by").value(aid) -
                            totals.counts.value("ly").value(aid);
        compareSums(sums(db, "select AID, WCount as n from UWare where SID = ?", {sid}), expected,
                    items, "stock");
    }
};

QTEST_MAIN(TestConcurrency)
#include "tst_concurrency.moc"
