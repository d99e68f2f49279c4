// Document entry on the large organisation's database: saving a 99-line
// document through the shared save against the same rows written by bare
// statements in one transaction, the item lookups by fragment on 20,000
// items, and a person's open borrow lines.  Prints figures and ratios; not a
// test.
//
//   bench_documents [DIR]   DIR: a data folder made by lansui_generate (it is
//                           copied, not changed); without it the dataset is
//                           generated first (LANSUI_BENCH_SCALE, default 1).
#include "LargeDataset.h"
#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/Dialect.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "documents/DocumentSave.h"
#include "documents/ItemLookup.h"
#include "documents/PickerQueries.h"
#include "documents/StockDocumentPlan.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int rounds = 31;

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double msSince(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// The warehouse with the most stock rows and items with enough stock there
// for every round.
struct Stock {
    qint64 warehouse = 0;
    QList<qint64> items;
};

Stock stockToTake(Database& db) {
    Stock s;
    s.warehouse = db.scalar("select SID from UWare group by SID order by count(*) desc" +
                            Dialect::firstRowOnly())
                      .toLongLong();
    const RowSet rs = db.query("select AID from UWare where SID = ? AND WCount >= ? order by AID",
                               {s.warehouse, 2 * rounds});
    for (int i = 0; i < rs.count(); ++i)
        s.items << rs.integer(i, "AID");
    return s;
}

EntryLines document(const Stock& stock, int round) {
    EntryLines lines(EntryKind::of("bs"));
    for (int row = 1; row <= EntryLines::lastLine; ++row) {
        const qint64 aid = stock.items[(round * 131 + row * 197) % stock.items.size()];
        lines.fill(row, {{1, QString::number(aid)},
                         {2, "物品"},
                         {5, "2.5"},
                         {6, "1"},
                         {9, QString::number(aid)}});
    }
    return lines;
}

double projectSave(Database& db, const Stock& stock, int round) {
    const EntryLines lines = document(stock, round);
    StockDocumentPlan plan(EntryKind::of("bs"));
    plan.warehouseId = QString::number(stock.warehouse);
    plan.documentDate = LoginContext::current().WorkDate;
    plan.headerValues = {{"thePZPro", "王五"}, {"theBGPro", "赵六"}, {"SName", "仓库"}};
    QElapsedTimer t;
    t.start();
    const SaveResult r = DocumentSave::run(db, lines, plan, false);
    const double ms = msSince(t);
    if (r.status != SaveResult::Saved)
        std::fprintf(stderr, "save failed: %s\n", qPrintable(r.error + r.refusal.message));
    return ms;
}

// The same statements with the least work around them, in one transaction:
// the day's count and the free-number check of the numbering, one read of
// the lines' stock, the header, and per line the stock change, the line and
// the ledger row.
double bareSave(Database& db, const Stock& stock, int round) {
    const EntryLines lines = document(stock, round);
    const QString date = LoginContext::current().WorkDate;
    QVariantList stockParams = {stock.warehouse};
    for (int row = 1; row <= EntryLines::lastLine; ++row)
        stockParams << lines.itemId(row).toLongLong();
    const QString stockRead =
        "select AID, WCount from UWare where SID = ? AND AID IN (" +
        QStringList(EntryLines::lastLine, QStringLiteral("?")).join(',') + ")";
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    db.scalar("select count(*) from UOut_BS Where theDate=?", {date});
    const QString number = QStringLiteral("B%1").arg(round);
    db.scalar("select count(*) from UOut_BS Where theNum=?", {number});
    double onHand = 0;
    const RowSet held = db.query(stockRead, stockParams);
    for (int i = 0; i < held.count(); ++i)
        onHand += held.number(i, "WCount");
    if (onHand < 0)
        std::fprintf(stderr, "negative stock\n");
    db.exec("insert into UOut_BS(theNum, theUser, myDate, Remark, theDate, theDel, thePZPro, "
            "theBGPro, SName) values(?, 'u', ?, '', ?, 0, '王五', '赵六', '仓库')",
            {number, date, date});
    for (int row = 1; row <= EntryLines::lastLine; ++row) {
        const qint64 aid = lines.itemId(row).toLongLong();
        db.exec("update UWare set WCount = WCount - 1 where AID = ? AND SID = ?",
                {aid, stock.warehouse});
        db.exec("insert into UOut_BS_Bill(theNum, AID, SID, theCount, Remark, myID, thePrice, "
                "theDel) values(?, ?, ?, 1, '', ?, 2.5, 0)",
                {number, aid, stock.warehouse, row});
        db.exec("insert into UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, "
                "KCCount) select '报损出库', ?, SID, AID, 0, 1, ?, 'u', WCount "
                "from UWare where AID = ? AND SID = ?",
                {number, date, aid, stock.warehouse});
    }
    tx.commit();
    return msSince(t);
}

void lookups(Database& db, qint64 warehouse) {
    // Two-letter pinyin fragments of real items, one letter, a name and a code.
    QStringList fragments;
    const RowSet sample = db.query("select thePY, AName, theNum from UArticle where ID % 4999 = 1");
    for (int i = 0; i < sample.count() && fragments.size() < 3; ++i)
        if (sample.text(i, "thePY").size() >= 2)
            fragments << sample.text(i, "thePY").left(2);
    fragments << fragments.value(0).left(1) << sample.text(0, "AName").left(2)
              << sample.text(0, "theNum");
    double worstTyped = 0;
    for (const QString& f : fragments) {
        QList<double> catalogue, stock;
        int found = 0;
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer t;
            t.start();
            found = ItemLookup::catalogueRows(db, f, {}).count();
            catalogue << msSince(t);
            t.restart();
            ItemLookup::stockRows(db, f, QString::number(warehouse), {}, false);
            stock << msSince(t);
        }
        if (f.size() >= 2)
            worstTyped = std::max({worstTyped, median(catalogue), median(stock)});
        std::printf("lookup \"%s\" (%d items): catalogue %.1f ms, stock %.1f ms\n", qPrintable(f),
                    found, median(catalogue), median(stock));
    }
    std::printf("item lookup, fragments of two or more characters: worst median %.1f ms "
                "(goal < 30)\n",
                worstTyped);

    const QString person =
        db.scalar("select theLYPro from UOut_JC group by theLYPro order by count(*) desc" +
                  Dialect::firstRowOnly())
            .toString();
    QList<double> open;
    int lines = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer t;
        t.start();
        lines =
            PickerQueries::openLines(db, PickerQueries::borrowLines, person, QString(), {}).count();
        open << msSince(t);
    }
    std::printf("open borrow lines of one person (%d lines): %.1f ms\n", lines, median(open));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Data");
    const QString file = dir.path() + "/Data/db.edb";
    QString key;
    QElapsedTimer t;
    t.start();
    if (argc > 1) {
        key = DataFolder::databaseKey(QString::fromLocal8Bit(argv[1]));
        if (!QFile::copy(QString::fromLocal8Bit(argv[1]) + "/Data/db.edb", file)) {
            std::fprintf(stderr, "no database in %s\n", argv[1]);
            return 2;
        }
    } else {
        LargeDataset::Options o;
        o.dataDir = dir.path() + "/gen";
        o.key = key = QStringLiteral("bench");
        o.scale = qEnvironmentVariableIsSet("LANSUI_BENCH_SCALE")
                      ? qEnvironmentVariable("LANSUI_BENCH_SCALE").toDouble()
                      : 1.0;
        LargeDataset::generate(o);
        QFile::rename(o.dataDir + "/Data/db.edb", file);
    }
    LoginContext& ctx = LoginContext::current();
    ctx.WorkDate = QStringLiteral("2026-07-01");
    ctx.UserName = QStringLiteral("系统管理员");
    Database& db = DM().db();
    db.open(file, key);
    std::printf("database: %lld items, %lld document lines of loss and borrowing, %lld ledger "
                "rows (ready in %.1f s)\n",
                db.scalar("select count(*) from UArticle").toLongLong(),
                db.scalar("select (select count(*) from UOut_BS_Bill) + "
                          "(select count(*) from UOut_JC_Bill)")
                    .toLongLong(),
                db.scalar("select count(*) from UWList").toLongLong(), double(t.elapsed()) / 1000);

    const Stock stock = stockToTake(db);
    if (stock.items.size() < EntryLines::lastLine) {
        std::fprintf(stderr, "too few items in stock for a 99-line document\n");
        return 1;
    }
    QList<double> project, bare;
    // Each save takes items of its own, so that neither finds the pages of
    // its lines already decrypted in the cache by the other; the order
    // alternates for the same reason.
    for (int round = 0; round < rounds; ++round) {
        if (round % 2) {
            project << projectSave(db, stock, 2 * round);
            bare << bareSave(db, stock, 2 * round + 1);
        } else {
            bare << bareSave(db, stock, 2 * round + 1);
            project << projectSave(db, stock, 2 * round);
        }
    }
    // On a busy machine the fastest round shows the work itself best.
    const double p = median(project), b = median(bare);
    const double pMin = *std::min_element(project.begin(), project.end());
    const double bMin = *std::min_element(bare.begin(), bare.end());
    std::printf("99-line save: project %.1f ms, bare %.1f ms median (ratio %.2f); fastest %.1f / "
                "%.1f ms (ratio %.2f; goal <= 1.20)\n",
                p, b, p / b, pMin, bMin, pMin / bMin);
    lookups(db, stock.warehouse);
    return 0;
}
