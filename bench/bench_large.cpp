// The performance suite on a large organisation's database: every hot path
// of the program next to the same SQL run bare through the engine.
//
//   lansui_generate --data-dir /tmp/lansui-large
//   QT_QPA_PLATFORM=offscreen bench_large /tmp/lansui-large
//
// The database is copied to a private temporary folder first, so the saves
// measured here leave the generated file as it was.  With LANSUI_BENCH_PG
// set (ServerCopy.h) the copy then moves to a PostgreSQL database and the
// program's workloads run there again, in a column of their own.
#include "LargeCopy.h"
#include "ServerCopy.h"
#include "admin/MasterTables.h"
#include "admin/PartyLists.h"
#include "app/LoginService.h"
#include "app/RegisterWindows.h"
#include "app/StartupAlerts.h"
#include "app/Startup.h"
#include "app/TfrmLogin.h"
#include "app/TfrmMain.h"
#include "catalogue/ArticleMaster.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/DocumentKind.h"
#include "data/Dialect.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "platform/MemoryReuse.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "queries/DocumentQueryWindow.h"
#include "queries/LineListWindow.h"
#include "widgets/FilterBox.h"
#include "reports/ItemQuery.h"
#include "reports/TfrmArticle_Q.h"
#include "reports/MovementSummary.h"
#include "reports/StockList.h"
#include "reports/TfrmWList.h"
#include "reports/TfrmWQ_D.h"
#include "reports/TfrmWare_Q.h"
#include "widgets/ListQuery.h"
#include "widgets/EditCycle.h"
#include "widgets/ListWindow.h"
#include "widgets/MasterEditor.h"
#include "widgets/RowSetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QCollator>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sodium.h>
#include <sqlcipher/sqlite3.h>
#include <vector>

namespace {

// The engine alone: statements prepared, bound and stepped, every value of
// every row read once, nothing kept.
class Bare {
public:
    void open(const QString& path, const QString& key) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            fail();
        QString k = key;
        k.replace(QLatin1Char('\''), QLatin1String("''"));
        exec("PRAGMA key = '" + k.toUtf8() + "'");
        exec("SELECT count(*) FROM sqlite_master");
        // The engine settings the program opens with, so that both sides
        // keep the same number of decrypted pages.
        exec("PRAGMA synchronous = FULL");
        exec("PRAGMA cache_size = -131072");
    }
    void close() {
        for (auto& [sql, st] : cache_)
            sqlite3_finalize(st);
        cache_.clear();
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    void exec(const QByteArray& sql) {
        if (sqlite3_exec(db_, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            fail();
    }
    // Off: every statement is prepared anew and thrown away after its run.
    void setCache(bool on) { cache_on_ = on; }
    // Runs a statement (prepared once and kept) and reads every value.
    qint64 run(const QString& sql, const QVariantList& params = {}) {
        const QByteArray text = sql.toUtf8();
        sqlite3_stmt*& st = cache_[text];
        if (!st && sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK)
            fail();
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params[i];
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::LongLong:
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
                sqlite3_bind_double(st, i + 1, v.toDouble());
                break;
            default: {
                const QByteArray b = v.toString().toUtf8();
                sqlite3_bind_text(st, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            }
            }
        }
        qint64 sink = 0;
        int rc;
        const int n = sqlite3_column_count(st);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int c = 0; c < n; ++c)
                switch (sqlite3_column_type(st, c)) {
                case SQLITE_TEXT:
                    sink += sqlite3_column_bytes(st, c);
                    sink += *sqlite3_column_text(st, c);
                    break;
                case SQLITE_FLOAT:
                    sink += qint64(sqlite3_column_double(st, c));
                    break;
                default:
                    sink += sqlite3_column_int64(st, c);
                }
        sqlite3_reset(st);
        if (!cache_on_) {
            sqlite3_finalize(st);
            cache_.erase(text);
        }
        if (rc != SQLITE_DONE)
            fail();
        return sink;
    }

private:
    [[noreturn]] void fail() { throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(db_))); }
    sqlite3* db_ = nullptr;
    std::map<QByteArray, sqlite3_stmt*> cache_;
    bool cache_on_ = true;
};

// Messages are not shown and questions are answered No: nothing waits for a
// user while the clock runs.
class QuietPrompt : public PromptHandler {
public:
    // Warnings and errors are written out: a workload that failed (a
    // statement the server refused) must not pass for a quick one.
    void message(QWidget*, const QString& text, const QString&, Icon icon) override {
        if (icon != Icon::Warning && icon != Icon::Critical)
            return;
        std::fprintf(stderr, "MESSAGE: %s\n", text.toUtf8().constData());
        ++warnings;
        lastWarning = text;
    }
    static inline int warnings = 0;
    static inline QString lastWarning;
    bool question(QWidget*, const QString&, const QString&, bool) override { return false; }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    QString folder(QWidget*, const QString&, const QString&) override { return {}; }
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds of one run of f, with setup and teardown outside the clock.
double timeOnce(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

struct Row {
    QString workload;
    double project;
    double bare;
    QString target; // empty: no target of its own
    bool met = true;
    QString note;
    double server = -1; // the program on PostgreSQL, -1 when not run
    QString serverFailure = {}; // what went wrong there instead
};

std::vector<Row> table;

// A workload that runs again on the PostgreSQL copy: the row it fills, and
// what runs before the clock, on it, and after it.
struct ServerRun {
    size_t row;
    std::function<void()> before, timed, after;
};
std::vector<ServerRun> serverRuns;

// The row added last is measured on the server too.  What the parts capture
// must outlive the measurements at the end of the run: block-local values
// by copy.
void again(std::function<void()> timed, std::function<void()> after = {},
           std::function<void()> before = {}) {
    serverRuns.push_back({table.size() - 1, std::move(before), std::move(timed), std::move(after)});
}

void add(const QString& workload, double project, double bare, double ratioLimit,
         double msLimit, const QString& note = QString()) {
    Row r{workload, project, bare, QString(), true, note};
    QStringList parts;
    if (msLimit > 0) {
        parts << QStringLiteral("< %1 ms").arg(msLimit);
        r.met = r.met && project < msLimit;
    }
    if (ratioLimit > 0) {
        parts << QStringLiteral("<= %1x").arg(ratioLimit);
        r.met = r.met && project <= ratioLimit * bare;
    }
    r.target = parts.join(QStringLiteral(", "));
    table.push_back(r);
    std::fprintf(stderr, "  %s: %.1f ms / %.1f ms\n", workload.toUtf8().constData(), project, bare);
}

void paintNow(QWidget* w) {
    w->repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    MemoryReuse::keepFreedBlocks(); // as the program does at start
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fputs("usage: bench_large DATA-DIR [RUNS]\n", stderr);
        return 2;
    }
    const int runs = argc > 2 ? std::max(3, atoi(argv[2])) : 7;
    const QString source = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QTemporaryDir work;
    const QString path = LargeCopy::into(work, source);
    if (path.isEmpty())
        return 1;
    const QString key = DataFolder::databaseKey(source);
    if (sodium_init() < 0)
        return 1;
    registerWindows();
    prompt::setHandler(std::make_unique<QuietPrompt>());

    try {
        Bare bare;
        bare.open(path, key);
        // Work on the day after the dataset's last day.
        Database probe;
        probe.open(path, key);
        const QDate last =
            QDate::fromString(probe.scalar(QStringLiteral("select max(theDate) from UWList")).toString(),
                              Qt::ISODate);
        const qint64 items = probe.scalar(QStringLiteral("select count(*) from UArticle")).toLongLong();
        const qint64 lines = probe.scalar(QStringLiteral("select count(*) from UOut_LY_Bill")).toLongLong();
        probe.close();
        Clock::fix(QDateTime(last.addDays(1), QTime(9, 0)));
        std::fprintf(stderr, "SQLite %s, ", sqlite3_libversion());
        std::fprintf(stderr, "%lld items, %lld requisition lines, working date %s\n", items, lines,
                     qPrintable(last.addDays(1).toString(Qt::ISODate)));

        Startup startup;
        const QString admin = QStringLiteral("系统管理员");

        // Start to the login window: data folder, open (and upgrade check),
        // core tables, the login window with its user list, painted.
        std::vector<double> p, b;
        for (int i = 0; i < runs; ++i) {
            DM().db().close();
            p.push_back(timeOnce([&] {
                startup.prepareDataFolder(work.path());
                if (!startup.openDatabase() || !Startup::myCheckData())
                    throw DatabaseError(QStringLiteral("open failed"));
                TfrmLogin login;
                login.show();
                paintNow(&login);
            }));
            bare.close();
            b.push_back(timeOnce([&] {
                bare.open(path, key);
                bare.run(QStringLiteral("PRAGMA user_version"));
                bare.run(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"));
                bare.run(QStringLiteral("select UName from SUser"));
            }));
        }
        const double startProject = median(p), startBare = median(b);
        add(QStringLiteral("start to login window"), startProject, startBare, 0, 0);

        // Login to the main window painted, start-up alerts on.
        p.clear();
        b.clear();
        const QByteArray storedHash =
            DM().db()
                .scalar(QStringLiteral("select UPass from SUser where UName=?"), {admin})
                .toString()
                .toLatin1();
        for (int i = 0; i < runs; ++i) {
            auto* main = new TfrmMain;
            p.push_back(timeOnce([&] {
                if (LoginService::login(admin, QString()) != LoginService::Result::Ok)
                    throw DatabaseError(QStringLiteral("login failed"));
                main->applyGrantedCodes(LoginService::grantedMenuCodes());
                main->show();
                main->afterLogin();
                paintNow(main);
            }));
            delete main;
            b.push_back(timeOnce([&] {
                bare.run(QStringLiteral("select * from SUser where UName=?"), {admin});
                if (crypto_pwhash_str_verify(storedHash.constData(), "", 0) != 0)
                    throw DatabaseError(QStringLiteral("hash"));
                bare.run(QStringLiteral("select MNum from SLevel Where UID=? order by MNum"), {1});
                bare.run(QStringLiteral("select SName from SLW where UID=?"), {1});
                bare.run(QStringLiteral("select theCK,theJBR,theCGR,theFKC,theTX,theGH,YJMin,YJMax,"
                                        "thePZR from SMRX Where ID=1"));
                bare.run(QStringLiteral("select UName from SUnit"));
                for (const auto& st : {StartupAlerts::overdueBorrowStatement(StartupAlerts::Form::Exists),
                                       StartupAlerts::belowMinimumStatement(StartupAlerts::Form::Exists),
                                       StartupAlerts::aboveMaximumStatement(StartupAlerts::Form::Exists)})
                    bare.run(st.sql, st.params);
            }));
        }
        const double loginProject = median(p), loginBare = median(b);
        add(QStringLiteral("login to main window (alerts on)"), loginProject, loginBare, 0, 0);
        {
            // Its parts: the password hash, and the alert counts, the part
            // that grows with the years.
            p.clear();
            for (int i = 0; i < runs; ++i)
                p.push_back(timeOnce([&] {
                    if (crypto_pwhash_str_verify(storedHash.constData(), "", 0) != 0)
                        throw DatabaseError(QStringLiteral("hash"));
                }));
            add(QStringLiteral("  of which password hash"), median(p), median(p), 0, 0);
            using StartupAlerts::Form;
            const std::vector<std::pair<QString, std::function<void()>>> alerts = {
                {QStringLiteral("  of which overdue-borrow alert"), StartupAlerts::anyOverdueBorrow},
                {QStringLiteral("  of which below-minimum alert"), StartupAlerts::anyBelowMinimum},
                {QStringLiteral("  of which above-maximum alert"), StartupAlerts::anyAboveMaximum},
                {QStringLiteral("overdue-borrow lines counted (all of them)"),
                 StartupAlerts::overdueBorrowCount},
            };
            const std::vector<StartupAlerts::Statement> statements = {
                StartupAlerts::overdueBorrowStatement(Form::Exists),
                StartupAlerts::belowMinimumStatement(Form::Exists),
                StartupAlerts::aboveMaximumStatement(Form::Exists),
                StartupAlerts::overdueBorrowStatement(Form::Count)};
            for (const auto& st : statements) {
                const RowSet plan =
                    DM().db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.params);
                std::fprintf(stderr, "plan of %s\n", qPrintable(st.sql.left(60)));
                for (int r = 0; r < plan.count(); ++r)
                    std::fprintf(stderr, "    %s\n", qPrintable(plan.text(r, plan.columns().size() - 1)));
            }
            for (size_t a = 0; a < alerts.size(); ++a) {
                p.clear();
                b.clear();
                for (int i = 0; i < runs; ++i) {
                    p.push_back(timeOnce([&] { alerts[a].second(); }));
                    b.push_back(timeOnce([&] { bare.run(statements[a].sql, statements[a].params); }));
                }
                add(alerts[a].first, median(p), median(b), 0, 0);
                again(alerts[a].second);
            }
        }
        table.push_back({QStringLiteral("start to main window"), startProject + loginProject,
                         startBare + loginBare, QStringLiteral("< 500 ms"),
                         startProject + loginProject < 500, QString()});

        // The main window the windows open in.
        TfrmMain main;
        main.applyGrantedCodes(LoginService::grantedMenuCodes());
        main.show();
        auto openAndPaint = [&](const QString& window) -> MasterEditor* {
            QWidget* w = main.openWindow(window, QString(), true);
            if (!w)
                throw DatabaseError(QStringLiteral("cannot open ") + window);
            paintNow(&main);
            return qobject_cast<MasterEditor*>(w);
        };
        auto closeAll = [&] {
            const auto mdis = main.findChildren<QMdiArea*>();
            for (QMdiArea* mdi : mdis)
                mdi->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };

        // Item master: open, then sort by name.
        {
            const QString listSql = ArticleMaster::descriptor().listSql;
            std::vector<double> po, bo, ps, bs;
            for (int i = 0; i < runs; ++i) {
                MasterEditor* editor = nullptr;
                po.push_back(timeOnce([&] { editor = openAndPaint(QStringLiteral("TfrmArticle_M")); }));
                bo.push_back(timeOnce([&] { bare.run(listSql); }));
                RowSetModel* model = editor->cycle()->model();
                const int column = model->columnOf(QStringLiteral("物品名称"));
                ps.push_back(timeOnce([&] {
                    model->toggleSort(column);
                    paintNow(&main);
                }));
                closeAll();
                // Bare: collation keys once per name, then a sort of the keys.
                const RowSet names = DM().db().query(QStringLiteral("select AName from UArticle"));
                bs.push_back(timeOnce([&] {
                    QCollator collator{QLocale(QLocale::Chinese, QLocale::China)};
                    std::vector<QCollatorSortKey> keys;
                    keys.reserve(size_t(names.count()));
                    for (int r = 0; r < names.count(); ++r)
                        keys.push_back(collator.sortKey(names.text(r, 0)));
                    std::vector<int> order(keys.size());
                    for (size_t k = 0; k < order.size(); ++k)
                        order[k] = int(k);
                    std::stable_sort(order.begin(), order.end(),
                                     [&](int x, int y) { return keys[size_t(x)].compare(keys[size_t(y)]) < 0; });
                }));
            }
            std::vector<double> pq;
            for (int i = 0; i < runs; ++i)
                pq.push_back(timeOnce([&] { DM().db().query(listSql); }));
            add(QStringLiteral("物品管理 open"), median(po), median(bo), 1.5, 300,
                QStringLiteral("window, grid and first paint on top of the rows"));
            again([=] { openAndPaint(QStringLiteral("TfrmArticle_M")); }, closeAll);
            add(QStringLiteral("  of which the list statement (Database::query)"), median(pq), median(bo),
                1.5, 0);
            again([listSql] { DM().db().query(listSql); });
            add(QStringLiteral("物品管理 sort by 物品名称"), median(ps), median(bs), 1.5, 300,
                QStringLiteral("bare is the keys and the sort alone; the grid's relayout and repaint come on top"));
        }

        // Item query: "查询" with nothing typed (every item), then with a
        // name fragment, each with the first paint.
        {
            const struct {
                const char* name;
                const char* typed;
            } cases[] = {{"物品查询 all items", ""}, {"物品查询 name fragment", "笔"}};
            for (const auto& c : cases) {
                const QString typed = QString::fromUtf8(c.typed);
                const SqlCondition condition =
                    ItemQuery::condition({QString(), QString(), typed, QString(), QString()});
                p.clear();
                b.clear();
                for (int i = 0; i < runs; ++i) {
                    main.openWindow(QStringLiteral("TfrmArticle_Q"), QString(), true);
                    paintNow(&main);
                    auto* query = main.findChild<TfrmArticle_Q*>();
                    query->nameBox()->setText(typed);
                    p.push_back(timeOnce([&] {
                        query->queryButton()->click();
                        paintNow(&main);
                    }));
                    closeAll();
                    b.push_back(timeOnce(
                        [&] { bare.run(ItemQuery::listSql(condition), condition.params); }));
                }
                add(QString::fromUtf8(c.name), median(p), median(b), 1.5, 300,
                    QStringLiteral("grid and first paint on top of the rows"));
                again(
                    [&main] {
                        main.findChild<TfrmArticle_Q*>()->queryButton()->click();
                        paintNow(&main);
                    },
                    closeAll,
                    [&main, typed] {
                        main.openWindow(QStringLiteral("TfrmArticle_Q"), QString(), true);
                        paintNow(&main);
                        main.findChild<TfrmArticle_Q*>()->nameBox()->setText(typed);
                    });
                // The engine's part: count and first page, no window.
                std::vector<double> pr;
                for (int i = 0; i < runs; ++i)
                    pr.push_back(timeOnce([&] {
                        ListQuery list(DM().db(), ItemQuery::spec());
                        list.run(condition);
                    }));
                add(QStringLiteral("  of which count and first page (ListQuery::run)"), median(pr),
                    median(b), 1.5, 0);
                // The condition is made again: its text follows the engine.
                again([typed] {
                    ListQuery list(DM().db(), ItemQuery::spec());
                    list.run(ItemQuery::condition({QString(), QString(), typed, QString(), QString()}));
                });
            }
        }

        // Every other master editor.
        const std::vector<std::pair<QString, EditDescriptor>> editors = {
            {QStringLiteral("TfrmDepartment"), MasterTables::department()},
            {QStringLiteral("TfrmPerson"), MasterTables::person()},
            {QStringLiteral("TfrmStorage"), MasterTables::storage()},
            {QStringLiteral("TfrmMerchant"), MasterTables::merchant()},
            {QStringLiteral("TfrmAType"), MasterTables::atype()},
        };
        for (const auto& [window, descriptor] : editors) {
            p.clear();
            b.clear();
            for (int i = 0; i < runs; ++i) {
                p.push_back(timeOnce([&] { openAndPaint(window); }));
                closeAll();
                b.push_back(timeOnce([&] { bare.run(descriptor.listSql); }));
            }
            add(window + QStringLiteral(" open"), median(p), median(b), 1.5, 300,
                QStringLiteral("a few hundred rows: building the window is the cost"));
            again([=, name = window] { openAndPaint(name); }, closeAll);
        }

        // Person and supplier queries: "查询" with nothing typed, with the
        // first paint; bare is the whole list statement.
        const std::vector<std::pair<QString, ListSpec>> partyLists = {
            {QStringLiteral("TfrmP_Q"), PartyLists::personSpec()},
            {QStringLiteral("TfrmM_Q"), PartyLists::merchantSpec()},
        };
        for (const auto& [window, spec] : partyLists) {
            const QString sql = spec.select + QLatin1Char(' ') + spec.from + QLatin1Char(' ') +
                                spec.where + spec.orderBy;
            p.clear();
            b.clear();
            for (int i = 0; i < runs; ++i) {
                auto* list = qobject_cast<ListWindow*>(main.openWindow(window, QString(), true));
                paintNow(&main);
                p.push_back(timeOnce([&] {
                    list->queryButton()->click();
                    paintNow(&main);
                }));
                closeAll();
                b.push_back(timeOnce([&] { bare.run(sql); }));
            }
            add(window + QStringLiteral(" 查询 all"), median(p), median(b), 1.5, 300,
                QStringLiteral("count, first page, grid and first paint"));
            again(
                [&main] {
                    main.findChild<ListWindow*>()->queryButton()->click();
                    paintNow(&main);
                },
                closeAll,
                [&main, name = window] {
                    main.openWindow(name, QString(), true);
                    paintNow(&main);
                });
        }

        // Purchase-in query: open and 查询 with no filter, then with the last
        // month's dates ticked; bare is the whole header statement run
        // through the engine with the same values.
        {
            const QueryKind& cg = *QueryKind::byCode(QStringLiteral("cg"));
            QVariantList restriction;
            const QString where =
                QStringLiteral("Where (theDel = 0) ") +
                LoginContext::current().storageCondition(QStringLiteral("UIn_CG.SID"), restriction);
            const QString order = QStringLiteral(" order by theNum DESC");
            const QDate today = Clock::today();
            const QVariantList period{today.addMonths(-1).toString(QStringLiteral("yyyy-MM-dd")),
                                      today.toString(QStringLiteral("yyyy-MM-dd"))};
            for (const bool dated : {false, true}) {
                std::vector<double> pq, bq, po, pr, pl;
                for (int i = 0; i < runs; ++i) {
                    DocumentQueryWindow* w = nullptr;
                    po.push_back(timeOnce([&] {
                        w = qobject_cast<DocumentQueryWindow*>(
                            main.openWindow(QStringLiteral("TfrmIn_CG_Q"), QString(), true));
                        if (!w)
                            throw DatabaseError(QStringLiteral("cannot open TfrmIn_CG_Q"));
                        paintNow(&main);
                    }));
                    pr.push_back(timeOnce([&] {
                        if (dated)
                            w->filterBox()->tick(QStringLiteral("myDateCheck"))->click();
                        w->queryButton()->click();
                        paintNow(&main);
                    }));
                    pq.push_back(po.back() + pr.back());
                    pl.push_back(timeOnce([&] { w->list().run(w->filters().condition()); }));
                    closeAll();
                    QString sql = cg.headerSelect + cg.headerFrom + where;
                    QVariantList params = restriction;
                    if (dated) {
                        sql += QStringLiteral("AND (myDate>=?) AND (myDate<=?) ");
                        params += period;
                    }
                    bq.push_back(timeOnce([&] {
                        bare.run(sql + order, params);
                        // The period totals the window shows as well.
                        bare.run(QStringLiteral("SELECT sum(UIn_CG_Bill.theCount),"
                                                "sum(UIn_CG_Bill.APrice*UIn_CG_Bill.theCount) "
                                                "FROM UIn_CG_Bill INNER JOIN UIn_CG ON "
                                                "UIn_CG_Bill.theNum=UIn_CG.theNum Where "
                                                "(UIn_CG_Bill.theDel=0) AND (myDate>=?) AND "
                                                "(myDate<=?)"),
                                 period);
                    }));
                }
                add(dated ? QStringLiteral("采购入库查询 open + 查询, last month")
                          : QStringLiteral("采购入库查询 open + 查询, no filter"),
                    median(pq), median(bq), 1.5, 300,
                    QStringLiteral("count, totals and the first page; the rest as the grid scrolls"));
                again(
                    [&main, dated] {
                        auto* w = qobject_cast<DocumentQueryWindow*>(
                            main.openWindow(QStringLiteral("TfrmIn_CG_Q"), QString(), true));
                        paintNow(&main);
                        if (dated)
                            w->filterBox()->tick(QStringLiteral("myDateCheck"))->click();
                        w->queryButton()->click();
                        paintNow(&main);
                    },
                    closeAll);
                add(QStringLiteral("  of which the window opened and painted"), median(po), median(bq),
                    0, 0, QStringLiteral("filters, lookup lists and grids; no query"));
                add(QStringLiteral("  of which 查询 and the repaint"), median(pr), median(bq), 1.5, 0);
                add(QStringLiteral("  of which the list engine (count, totals, first page)"),
                    median(pl), median(bq), 1.5, 0);
            }
        }

        // Stock list: open and 查询 with no filter (count, totals and the
        // first page); bare is the whole list statement and its totals.
        {
            const ListSpec spec = StockList::spec();
            const QString where = spec.where;
            p.clear();
            b.clear();
            for (int i = 0; i < runs; ++i) {
                p.push_back(timeOnce([&] {
                    auto* w = qobject_cast<TfrmWare_Q*>(
                        main.openWindow(QStringLiteral("TfrmWare_Q"), QString(), true));
                    if (!w)
                        throw DatabaseError(QStringLiteral("cannot open TfrmWare_Q"));
                    w->queryButton()->click();
                    paintNow(&main);
                }));
                closeAll();
                b.push_back(timeOnce([&] {
                    bare.run(spec.select + spec.from + where, spec.whereParams);
                    bare.run(QStringLiteral("select ") + spec.totals + QLatin1Char(' ') + spec.from +
                                 where,
                             spec.whereParams);
                }));
            }
            add(QStringLiteral("库存物品一览表 open + 查询, no filter"), median(p), median(b), 1.5,
                300, QStringLiteral("count, totals and the first page; the rest as the grid scrolls"));
            again(
                [&main] {
                    auto* w = qobject_cast<TfrmWare_Q*>(
                        main.openWindow(QStringLiteral("TfrmWare_Q"), QString(), true));
                    w->queryButton()->click();
                    paintNow(&main);
                },
                closeAll);
        }

        // The ledger of the item and warehouse with the most movements.
        {
            const RowSet busiest = DM().db().query(
                QStringLiteral("select AID, SID, count(*) as n from UWList group by AID, SID "
                               "order by n desc") +
                Dialect::firstRowOnly());
            const qint64 aid = busiest.integer(0, "AID"), sid = busiest.integer(0, "SID");
            p.clear();
            b.clear();
            for (int i = 0; i < runs; ++i) {
                p.push_back(timeOnce([&] {
                    TfrmWList w(QStringLiteral("库存流动记录"), aid, sid, &main);
                    w.show();
                    paintNow(&w);
                }));
                b.push_back(timeOnce([&] {
                    bare.run(QStringLiteral("Select theDate, UName, theType, theNum, theIn, theOut, "
                                            "KCCount, ID from UWList Where (AID = ?) AND (SID = ?) "
                                            "Order by ID"),
                             {aid, sid});
                }));
            }
            add(QStringLiteral("库存流动记录 of one item (%1 rows)").arg(busiest.integer(0, "n")),
                median(p), median(b), 0, 100, QStringLiteral("read whole, as the window shows it"));
            again([&main, aid, sid] {
                TfrmWList w(QStringLiteral("库存流动记录"), aid, sid, &main);
                w.show();
                paintNow(&w);
            });
        }

        // The movement summary of every stock record over all years: the
        // ten sums (one statement per kind, summed in memory) and the sheet
        // written (each row compressed as it is finished).
        {
            ListQuery list(DM().db(), StockList::spec());
            list.run();
            RowSet rows = list.takeFirstPage();
            rows.append(list.fetchRest());
            p.clear();
            for (int i = 0; i < 3; ++i)
                p.push_back(timeOnce([&] {
                    MovementSummary summary;
                    summary.load(DM().db(), QString(), QString());
                }));
            add(QStringLiteral("  of which the ten sums"), median(p), 0, 0, 0);
            again([] {
                MovementSummary summary;
                summary.load(DM().db(), QString(), QString());
            });
            QTemporaryDir out;
            p.clear();
            for (int i = 0; i < 3; ++i)
                p.push_back(timeOnce([&] {
                    TfrmWQ_D d(rows, &main);
                    if (d.BitBtn1Click(out.path() + QStringLiteral("/summary%1.xlsx").arg(i)).isEmpty())
                        throw DatabaseError(QStringLiteral("movement summary not written"));
                }));
            add(QStringLiteral("物品流动报表, all stock records, all years (%1 rows)").arg(rows.count()),
                median(p), 0, 0, 5000);
        }

        // Line lists: the borrowing list opened and queried with no filter
        // and opened by the alert with 超出归还天数, and the largest lists,
        // requisitions and purchases, with no filter; bare is the whole list statement and
        // the totals statement run through the engine with the same values.
        {
            struct Case {
                const char* code;
                bool late;
                const char* name;
            };
            const Case cases[] = {{"jy", false, "借用物品一览表 open + 查询, no filter"},
                                  {"jy", true, "借用物品一览表 open, 超出归还天数"},
                                  {"ly", false, "领用物品一览表 open + 查询, no filter"},
                                  {"cg", false, "采购物品一览表 open + 查询, no filter"}};
            for (const Case& lc : cases) {
                const LineListKind& kind = *LineListKind::byCode(QLatin1String(lc.code));
                QVariantList restriction;
                const QString where =
                    kind.where + LoginContext::current().storageCondition(
                                     kind.kind().header + QStringLiteral(".SID"), restriction);
                const SqlCondition c = lc.late ? LineListKind::overdueCondition() : SqlCondition();
                const QString body = kind.from + where + c.text;
                const QVariantList params = restriction + c.params;
                std::vector<double> pq, bq;
                for (int i = 0; i < runs; ++i) {
                    pq.push_back(timeOnce([&] {
                        auto* w = qobject_cast<LineListWindow*>(main.openWindow(
                            kind.windowClass, lc.late ? LineListWindow::overdue : QString(),
                            true));
                        if (!w)
                            throw DatabaseError(QStringLiteral("cannot open ") + kind.windowClass);
                        if (!lc.late)
                            w->queryButton()->click();
                        paintNow(&main);
                    }));
                    closeAll();
                    bq.push_back(timeOnce([&] {
                        bare.run(kind.select + body + kind.orderBy, params);
                        bare.run(QStringLiteral("select ") + kind.totals + QLatin1Char(' ') + body,
                                 params);
                    }));
                }
                // The overdue lines are few: there the window's building is
                // the cost, as in the small editors.
                add(QString::fromUtf8(lc.name), median(pq), median(bq), lc.late ? 0 : 1.5, 300,
                    lc.late ? QStringLiteral("a few hundred lines: building the window is the cost")
                            : QStringLiteral("first page, then count and totals (summed in "
                                             "memory over many documents)"));
                again(
                    [&main, windowClass = kind.windowClass, late = lc.late] {
                        auto* w = qobject_cast<LineListWindow*>(main.openWindow(
                            windowClass, late ? LineListWindow::overdue : QString(), true));
                        if (!late)
                            w->queryButton()->click();
                        paintNow(&main);
                    },
                    closeAll);
            }
        }

        // Item lookup by a pinyin fragment, as the pickers search.
        {
            const QString sql = QStringLiteral(
                                    "select ID, theNum, AName, AStandard, AUnit, APrice from UArticle "
                                    "where thePY like ? ") +
                                Dialect::likeEscape();
            const QVariantList params{Dialect::contains(QStringLiteral("BX"))};
            p.clear();
            b.clear();
            for (int i = 0; i < runs; ++i) {
                p.push_back(timeOnce([&] { DM().db().query(sql, params); }));
                b.push_back(timeOnce([&] { bare.run(sql, params); }));
            }
            add(QStringLiteral("item lookup by pinyin fragment"), median(p), median(b), 1.5, 0);
            again([] {
                DM().db().query(QStringLiteral("select ID, theNum, AName, AStandard, AUnit, APrice "
                                               "from UArticle where thePY like ? ") +
                                    Dialect::likeEscape(),
                                {Dialect::contains(QStringLiteral("BX"))});
            });
        }

        // Numbering.
        {
            p.clear();
            b.clear();
            const QVariantList params{LoginContext::current().WorkDate};
            for (int i = 0; i < runs; ++i) {
                p.push_back(timeOnce([] { DM().NewNum(QStringLiteral("UOut_LY")); }));
                b.push_back(timeOnce([&] {
                    bare.run(QStringLiteral("select count(*) from UOut_LY Where theDate=?"), params);
                }));
            }
            add(QStringLiteral("numbering (NewNum)"), median(p), median(b), 1.5, 0,
                QStringLiteral("microseconds: date text work around one indexed count"));
            again([] { DM().NewNum(QStringLiteral("UOut_LY")); });
        }

        // A 99-line requisition saved from today's services in one
        // transaction, next to the same statements bare.
        {
            const RowSet stocked = DM().db().query(
                QStringLiteral("select AID from UWare where SID=1 and WCount >= 100 order by AID"));
            if (stocked.count() < 99)
                throw DatabaseError(QStringLiteral("fewer than 99 items with stock in warehouse 1"));
            const QString ctxDate = LoginContext::current().WorkDate;
            const QString header = QStringLiteral(
                "INSERT INTO UOut_LY (theNum, myDate, theDate, theUser, Remark, theDel, theLYPro, "
                "theBGPro, DName, SName) VALUES (?, ?, ?, ?, ?, 0, ?, ?, ?, ?)");
            const QString line = QStringLiteral(
                "INSERT INTO UOut_LY_Bill (theNum, AID, theCount, Remark, myID, theDel, SID, thePrice, "
                "GHCount) VALUES (?, ?, ?, ?, ?, 0, ?, ?, 0)");
            // The same statements bare; inTransaction false runs each on its
            // own (one commit, and one disk sync, per statement).
            auto bareSave = [&](const QString& num, bool inTransaction) {
                if (inTransaction)
                    bare.exec("BEGIN IMMEDIATE");
                bare.run(QStringLiteral("select count(*) from UOut_LY Where theDate=?"), {ctxDate});
                bare.run(header, {num, ctxDate, ctxDate, admin, QString(), admin, admin,
                                  QStringLiteral("行政部"), QStringLiteral("物品仓库")});
                for (int k = 0; k < 99; ++k) {
                    const qint64 aid = stocked.integer(k, QStringLiteral("AID"));
                    bare.run(QStringLiteral("update UWare Set WCount=WCount+? Where AID=? AND SID=?"),
                             {-1.0, aid, 1});
                    bare.run(line, {num, aid, 1.0, QString(), k + 1, 1, 2.5});
                    bare.run(QStringLiteral("INSERT INTO UWList(theType, theNum, SID, AID, theIn, "
                                            "theOut, theDate, UName, KCCount) VALUES(?,?,?,?,?,?,?,?,"
                                            "(SELECT WCount FROM UWare WHERE SID=? AND AID=?))"),
                             {QStringLiteral("领用出库"), num, 1, aid, 0.0, 1.0, ctxDate, admin, 1, aid});
                }
                if (inTransaction)
                    bare.exec("COMMIT");
            };
            // Kept for the server's run: everything by copy.
            const auto programSave = [=] {
                Database& db = DM().db();
                Transaction tx(db);
                const QString num = DM().NewNum(QStringLiteral("UOut_LY"));
                db.exec(header, {num, ctxDate, ctxDate, admin, QString(), admin, admin,
                                 QStringLiteral("行政部"), QStringLiteral("物品仓库")});
                for (int k = 0; k < 99; ++k) {
                    const QString aid = stocked.text(k, 0);
                    DM().SaveWare(aid, QStringLiteral("-1"), QStringLiteral("1"));
                    db.exec(line, {num, aid.toLongLong(), 1.0, QString(), k + 1, 1, 2.5});
                    DM().mySaveUWList(QStringLiteral("领用出库"), num, QStringLiteral("1"), aid,
                                      QStringLiteral("0"), QStringLiteral("1"));
                }
                tx.commit();
            };
            p.clear();
            b.clear();
            for (int i = 0; i < runs; ++i) {
                p.push_back(timeOnce(programSave));
                b.push_back(timeOnce([&] { bareSave(QStringLiteral("B%1").arg(i), true); }));
            }
            add(QStringLiteral("99-line document save"), median(p), median(b), 1.2, 0);
            again(programSave);

            // Engine settings for writing, measured on the bare save alone
            // (the program's connection closed, so the journal mode can
            // change): the chosen WAL + synchronous=FULL against the others,
            // without a transaction, and with statements prepared anew.
            DM().db().close();
            struct Mode {
                const char* name;
                const char* journal;
                const char* sync;
                bool transaction;
                bool cache;
            };
            const Mode modes[] = {
                {"save: WAL, synchronous=FULL, one transaction (chosen)", "WAL", "FULL", true, true},
                {"save: WAL, synchronous=NORMAL, one transaction", "WAL", "NORMAL", true, true},
                {"save: rollback journal, synchronous=FULL, one transaction", "DELETE", "FULL", true, true},
                {"save: WAL, synchronous=FULL, statements prepared anew", "WAL", "FULL", true, false},
                {"save: WAL, synchronous=FULL, no transaction", "WAL", "FULL", false, true},
            };
            int n = 0;
            for (const Mode& m : modes) {
                bare.exec(QByteArray("PRAGMA journal_mode = ") + m.journal);
                bare.exec(QByteArray("PRAGMA synchronous = ") + m.sync);
                bare.setCache(m.cache);
                std::vector<double> t;
                for (int i = 0; i < (m.transaction ? runs : 3); ++i)
                    t.push_back(timeOnce([&] { bareSave(QStringLiteral("M%1").arg(++n), m.transaction); }));
                table.push_back({QLatin1String(m.name), median(t), 0, QString(), true, QString()});
                std::fprintf(stderr, "  %s: %.1f ms\n", m.name, median(t));
            }
            bare.setCache(true);
        }
        bare.close();

        // The same workloads on a PostgreSQL copy of the database as it is now.
        if (ServerCopy::wanted()) {
            // The stock list and the busiest ledger must read the same there.
            const auto stockAndLedger = [](Database& db) {
                ListQuery list(db, StockList::spec());
                list.run();
                RowSet rows = list.takeFirstPage();
                rows.append(list.fetchRest());
                QStringList out;
                for (int r = 0; r < rows.count(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < rows.columns().size(); ++c)
                        cells << rows.text(r, c);
                    out << cells.join(QLatin1Char('|'));
                }
                out.sort(); // ties in the list's order may fall either way
                const RowSet busiest = db.query(
                    QStringLiteral("select AID, SID, count(*) as n from UWList group by AID, SID "
                                   "order by n desc, AID, SID") +
                    Dialect::firstRowOnly());
                const RowSet ledger = db.query(
                    QStringLiteral("Select theDate, UName, theType, theNum, theIn, theOut, KCCount, "
                                   "ID from UWList Where (AID = ?) AND (SID = ?) Order by ID"),
                    {busiest.integer(0, "AID"), busiest.integer(0, "SID")});
                for (int r = 0; r < ledger.count(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < ledger.columns().size(); ++c)
                        cells << ledger.text(r, c);
                    out << cells.join(QLatin1Char('|'));
                }
                return out;
            };
            QStringList onFile;
            {
                Database file;
                file.open(path, key);
                onFile = stockAndLedger(file);
            }
            ServerCopy::migrateAndConnect(path, key);
            const QStringList onServer = stockAndLedger(DM().db());
            std::fprintf(stderr, "stock list and busiest ledger on both engines (%lld lines): %s\n",
                         qint64(onFile.size()), onFile == onServer ? "the same" : "DIFFERENT");
            if (LoginService::login(admin, QString()) != LoginService::Result::Ok)
                throw DatabaseError(QStringLiteral("login failed on the server"));
            main.applyGrantedCodes(LoginService::grantedMenuCodes());
            for (const ServerRun& s : serverRuns) {
                // A workload that fails on the server is reported as such,
                // not timed, and the others still run.
                Row& r = table[s.row];
                const int warned = QuietPrompt::warnings;
                std::vector<double> t;
                try {
                    for (int i = 0; i < runs; ++i) {
                        if (s.before)
                            s.before();
                        t.push_back(timeOnce(s.timed));
                        if (s.after)
                            s.after();
                    }
                } catch (const DatabaseError& e) {
                    r.serverFailure = e.message();
                }
                if (r.serverFailure.isEmpty() && QuietPrompt::warnings > warned)
                    r.serverFailure = QuietPrompt::lastWarning;
                if (r.serverFailure.isEmpty())
                    r.server = median(t);
                std::fprintf(stderr, "  %s on PostgreSQL: %s\n", r.workload.toUtf8().constData(),
                             r.serverFailure.isEmpty()
                                 ? qPrintable(QStringLiteral("%1 ms").arg(r.server, 0, 'f', 1))
                                 : qPrintable(QStringLiteral("failed: ") + r.serverFailure));
            }
        }
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "bench_large: %s\n", e.message().toUtf8().constData());
        return 1;
    }

    const bool server = ServerCopy::wanted();
    std::printf("| Workload | lansui (ms, median of %d) | bare SQL (ms) | ratio | target | met |%s\n",
                runs, server ? " lansui on PostgreSQL (ms) |" : "");
    std::printf("|---|---:|---:|---:|---|---|%s\n", server ? "---:|" : "");
    for (const Row& r : table) {
        const QString met = r.target.isEmpty() ? QString()
                            : r.met            ? QStringLiteral("yes")
                                               : QStringLiteral("NO") + (r.note.isEmpty() ? QString()
                                                                          : QStringLiteral(": ") + r.note);
        const QString onServer = !server                     ? QString()
                                 : !r.serverFailure.isEmpty() ? QStringLiteral(" failed |")
                                 : r.server < 0               ? QStringLiteral("  |")
                                              : QStringLiteral(" %1 |").arg(r.server, 0, 'f', 2);
        std::printf("| %s | %.2f | %s | %s | %s | %s |%s\n", r.workload.toUtf8().constData(),
                    r.project, r.bare > 0 ? qPrintable(QString::number(r.bare, 'f', 2)) : "",
                    r.bare > 0 ? qPrintable(QString::number(r.project / r.bare, 'f', 2)) : "",
                    r.target.toUtf8().constData(), met.toUtf8().constData(),
                    onServer.toUtf8().constData());
    }
    return 0;
}
