// Day, month and year reports and the statistics windows on a large
// organisation's database:
//
//   lansui_generate --data-dir /tmp/lansui-large
//   QT_QPA_PLATFORM=offscreen bench_reports /tmp/lansui-large
//
// The day report over ten years is measured next to the period-by-period
// method (twelve statements and an insert per day), side by side in the same
// run; each statistics window's "统计" over ten years next to its grouped
// statement and totals read straight through the engine.
#include "PeriodReportReference.h"
#include "app/LoginService.h"
#include "app/Startup.h"
#include "data/AppSettings.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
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
    void message(QWidget*, const QString&, const QString&, Icon) override {}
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

double median(int runs, const std::function<void()>& f) {
    std::vector<double> v;
    for (int i = 0; i < runs; ++i)
        v.push_back(timeOnce(f));
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void row(const QString& workload, double ms, double other, const QString& target, bool met) {
    std::printf("| %s | %.2f | %s | %s | %s | %s |\n", qPrintable(workload), ms,
                other > 0 ? qPrintable(QString::number(other, 'f', 2)) : "",
                other > 0 ? qPrintable(QString::number(ms / other, 'f', 2)) : "",
                qPrintable(target), met ? "yes" : "NO");
    std::fflush(stdout);
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_reports DATA-DIR [RUNS]\n", stderr);
        return 2;
    }
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 5;
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    QDir(work.path()).mkpath(QStringLiteral("Data"));
    const QString path = work.path() + QStringLiteral("/Data/db.edb");
    if (!QFile::copy(source + QStringLiteral("/Data/db.edb"), path)) {
        std::fprintf(stderr, "cannot copy %s/Data/db.edb\n", qPrintable(source));
        return 1;
    }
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

        std::printf("| Workload | lansui (ms, median of %d) | reference (ms) | ratio | target | met |\n",
                    runs);
        std::printf("|---|---:|---:|---:|---|---|\n");

        // Each statement of the ten-year day report, timed, with its plan.
        for (const auto& st : PeriodReport::statements(PeriodReport::Length::Day, first, last)) {
            const double ms = timeOnce([&] { db.query(st.sql, st.params); });
            std::fprintf(stderr, "%8.1f ms  %s\n", ms, qPrintable(st.sql.left(110)));
            const RowSet plan = db.query(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.params);
            for (int r = 0; r < plan.count(); ++r)
                std::fprintf(stderr, "              %s\n",
                             qPrintable(plan.text(r, plan.columns().size() - 1)));
        }

        // Ten-year day report, set-based, against the period-by-period method.
        int rows = 0;
        const double day = median(runs, [&] {
            rows = PeriodReport::run(db, PeriodReport::Length::Day, first, last).count();
        });
        const double reference = timeOnce(
            [&] { PeriodReportReference::run(db, PeriodReport::Length::Day, first, last); });
        row(QStringLiteral("day report, ten years (%1 rows) vs period by period").arg(rows), day,
            reference, QStringLiteral("< 1000 ms, >= 50x faster"),
            day < 1000 && reference >= 50 * day);
        for (auto length : {PeriodReport::Length::Month, PeriodReport::Length::Year}) {
            const double ms =
                median(runs, [&] { PeriodReport::run(db, length, first, last); });
            row(PeriodReport::caption(length) + QStringLiteral(", ten years"), ms, 0,
                QStringLiteral("< 1000 ms"), ms < 1000);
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
            const double ms = median(runs, [&] {
                w.queryButton()->click();
                QCoreApplication::processEvents();
            });
            const QString sql = w.list().listSql();
            const QVariantList params = w.list().listParams();
            const QString totals = QStringLiteral("SELECT ") + kind.totals + QLatin1Char(' ') +
                                   kind.from() + sql.mid(sql.indexOf(QStringLiteral("WHERE")))
                                                     .section(QStringLiteral("GROUP BY"), 0, 0);
            const double bare = median(runs, [&] {
                db.query(sql, params);
                db.query(totals, params);
            });
            row(kind.caption + QStringLiteral(", ten years (%1 groups)").arg(w.list().count()), ms,
                bare, QStringLiteral("< 500 ms"), ms < 500);
        }
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "bench_reports: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
