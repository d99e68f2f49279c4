// Day, month and year reports and the statistics windows on a large
// organisation's database:
//
//   lansui_generate --data-dir /tmp/lansui-large
//   QT_QPA_PLATFORM=offscreen bench_reports /tmp/lansui-large
//
// The day report over ten years is measured next to the period-by-period
// method (twelve statements and an insert per day), side by side in the same
// run; each statistics window's "统计" over ten years next to its grouped
// statement and totals read straight through the engine.  With
// LANSUI_BENCH_PG set (ServerCopy.h) every workload runs again on a
// PostgreSQL copy and the table gains its column.
#include "PeriodReportReference.h"
#include "LargeCopy.h"
#include "ServerCopy.h"
#include "app/LoginService.h"
#include "app/Startup.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/MemoryReuse.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "reports/PeriodReport.h"
#include "reports/StatisticsWindow.h"
#include "widgets/ListModel.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sodium.h>
#include <vector>

namespace {

class QuietPrompt : public PromptHandler {
public:
    // Warnings and errors are written out: a workload that failed (a
    // statement the server refused) must not pass for a quick one.
    void message(QWidget*, const QString& text, const QString&, Icon icon) override {
        if (icon == Icon::Warning || icon == Icon::Critical)
            std::fprintf(stderr, "MESSAGE: %s\n", text.toUtf8().constData());
    }
    bool question(QWidget*, const QString&, const QString&, bool) override { return false; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
};

double timeOnce(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

// The median of the runs; the first (pages not yet in the engine's cache)
// goes to *first when asked.
double median(int runs, const std::function<void()>& f, double* first = nullptr) {
    std::vector<double> v;
    for (int i = 0; i < runs; ++i)
        v.push_back(timeOnce(f));
    if (first)
        *first = v.front();
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Measured {
    QString workload;
    double ms;
    double other; // the reference, 0 for none
    QString target;
    bool met;
    double server = -1; // the same on PostgreSQL, -1 when not run
    double first = 0;   // the first run alone
};

// Every workload on the program's connection, in a fixed order.  The
// period-by-period reference (thousands of statements) and the plans run on
// the file only.
std::vector<Measured> measureAll(Database& db, int runs, const QDate& first, const QDate& last,
                                 bool onFile) {
    std::vector<Measured> out;
    // Each statement of the ten-year day report, timed, with its plan.
    for (const auto& st : PeriodReport::statements(PeriodReport::Length::Day, first, last)) {
        const double ms = timeOnce([&] { db.query(st.sql, st.params); });
        std::fprintf(stderr, "%8.1f ms  %s\n", ms, qPrintable(st.sql.left(110)));
        if (!onFile)
            continue;
        const RowSet plan = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.params);
        for (int r = 0; r < plan.count(); ++r)
            std::fprintf(stderr, "              %s\n",
                         qPrintable(plan.text(r, plan.columns().size() - 1)));
    }

    // Ten-year day report, set-based, against the period-by-period method.
    int rows = 0;
    double dayFirst = 0;
    const double day = median(
        runs,
        [&] { rows = PeriodReport::run(db, PeriodReport::Length::Day, first, last).count(); },
        &dayFirst);
    const double reference =
        onFile ? timeOnce([&] {
            PeriodReportReference::run(db, PeriodReport::Length::Day, first, last);
        })
               : 0;
    out.push_back({QStringLiteral("day report, ten years (%1 rows) vs period by period").arg(rows),
                   day, reference, QStringLiteral("< 1000 ms, >= 50x faster"),
                   day < 1000 && reference >= 50 * day, -1, dayFirst});
    for (auto length : {PeriodReport::Length::Month, PeriodReport::Length::Year}) {
        double once = 0;
        const double ms = median(runs, [&] { PeriodReport::run(db, length, first, last); }, &once);
        out.push_back({PeriodReport::caption(length) + QStringLiteral(", ten years"), ms, 0,
                       QStringLiteral("< 1000 ms"), ms < 1000, -1, once});
    }

    // Each statistics window over ten years: "统计" (count, totals, first
    // page shown) against the grouped statement and totals read whole.
    for (const StatisticsKind& kind : StatisticsKind::all()) {
        StatisticsWindow w(kind);
        w.resize(1200, 700);
        w.show();
        QCoreApplication::processEvents();
        w.fromEdit()->setDate(first);
        w.toEdit()->setDate(last);
        w.filters().setTicked(QStringLiteral("dateFilter"), true);
        double once = 0;
        const double ms = median(
            runs,
            [&] {
                w.queryButton()->click();
                QCoreApplication::processEvents();
            },
            &once);
        const QString sql = w.list().listSql();
        const QVariantList params = w.list().listParams();
        const QString totals = QStringLiteral("SELECT ") + kind.totals + QLatin1Char(' ') +
                               kind.from() + sql.mid(sql.indexOf(QStringLiteral("WHERE")))
                                                 .section(QStringLiteral("GROUP BY"), 0, 0);
        const double bare = median(runs, [&] {
            db.query(sql, params);
            db.query(totals, params);
        });
        out.push_back({kind.caption + QStringLiteral(", ten years (%1 groups)").arg(w.list().count()),
                       ms, bare, QStringLiteral("< 500 ms"), ms < 500, -1, once});
    }
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MemoryReuse::keepFreedBlocks(); // as the program does at start
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_reports DATA-DIR [RUNS]\n", stderr);
        return 2;
    }
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 5;
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    const QString path = LargeCopy::into(work, source);
    if (path.isEmpty())
        return 1;
    if (sodium_init() < 0)
        return 1;
    prompt::setHandler(std::make_unique<QuietPrompt>());
    try {
        Startup startup;
        startup.prepareDataFolder(work.path());
        if (!startup.openDatabase() || !Startup::myCheckData())
            throw DatabaseError(QStringLiteral("open failed"));
        Database& db = DM().db();
        const QDate last = QDate::fromString(
            db.scalar(QStringLiteral("select max(myDate) from UOut_LY")).toString(), Qt::ISODate);
        Clock::fix(QDateTime(last, QTime(9, 0)));
        if (LoginService::login(QStringLiteral("系统管理员"), QString()) != LoginService::Result::Ok)
            throw DatabaseError(QStringLiteral("login failed"));
        const QDate first = last.addYears(-10).addDays(1);
        std::fprintf(stderr, "range %s to %s\n", qPrintable(first.toString(Qt::ISODate)),
                     qPrintable(last.toString(Qt::ISODate)));

        std::vector<Measured> table = measureAll(db, runs, first, last, true);
        const bool server = ServerCopy::wanted();
        // The report itself must come out the same on both engines.
        const auto dayReport = [&] {
            const RowSet rs = PeriodReport::run(db, PeriodReport::Length::Day, first, last);
            QStringList out;
            for (int r = 0; r < rs.count(); ++r)
                for (int c = 0; c < rs.columns().size(); ++c)
                    out << rs.text(r, c);
            return out;
        };
        if (server) {
            const QStringList onFile = dayReport();
            db.close();
            ServerCopy::migrateAndConnect(
                path, DataFolder::databaseKey(LoginContext::current().AppPath));
            if (LoginService::login(QStringLiteral("系统管理员"), QString()) !=
                LoginService::Result::Ok)
                throw DatabaseError(QStringLiteral("login failed on the server"));
            const QStringList onServer = dayReport();
            std::fprintf(stderr, "day report on both engines: %s\n",
                         onFile == onServer ? "the same" : "DIFFERENT");
            const std::vector<Measured> again = measureAll(db, runs, first, last, false);
            for (size_t i = 0; i < table.size() && i < again.size(); ++i)
                table[i].server = again[i].ms;
        }

        std::printf("| Workload | lansui (ms, median of %d) | first run (ms) | reference (ms) | ratio | target | met |%s\n",
                    runs, server ? " PostgreSQL (ms) |" : "");
        std::printf("|---|---:|---:|---:|---:|---|---|%s\n", server ? "---:|" : "");
        for (const Measured& m : table)
            std::printf("| %s | %.2f | %.2f | %s | %s | %s | %s |%s\n", qPrintable(m.workload), m.ms,
                        m.first,
                        m.other > 0 ? qPrintable(QString::number(m.other, 'f', 2)) : "",
                        m.other > 0 ? qPrintable(QString::number(m.ms / m.other, 'f', 2)) : "",
                        qPrintable(m.target), m.met ? "yes" : "NO",
                        server ? qPrintable(QStringLiteral(" %1 |").arg(m.server, 0, 'f', 2)) : "");
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
