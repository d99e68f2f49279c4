// Document entry on a large database: saving a 99-line document through the
// shared save against the same statements run bare in one transaction, and
// the item lookup by a pinyin fragment on 20,000 items.  Prints the figures
// and ratios; not a test.
#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "documents/DocumentSave.h"
#include "documents/ItemLookup.h"
#include "documents/PickerQueries.h"
#include "documents/StockDocumentPlan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

constexpr int items = 20000;
constexpr int warehouses = 3;
constexpr int rounds = 15;

QString pinyin(int i) {
    // Two to four capital letters, spread like the initials of item names.
    QString py;
    quint32 v = quint32(i) * 2654435761u;
    for (int k = 0; k < 2 + int(i % 3); ++k) {
        py += QChar(QLatin1Char(char('A' + v % 26)));
        v /= 26;
    }
    return py;
}

void fill(Database& db) {
    Transaction tx(db);
    for (int s = 2; s <= warehouses; ++s)
        db.exec("insert into SStorage(SName, Remark, thePY) values(?, '', '')",
                {QStringLiteral("仓库%1").arg(s)});
    for (int i = 1; i <= items; ++i) {
        db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
                "Remark, YJMin, YJMax, theYJ, thePY, theDate) "
                "values(?, ?, ?, 'A4', '个', 2.5, 0, '', 0, 0, '否', ?, '2020-01-01')",
                {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
                 QStringLiteral("分类%1").arg(i % 40), QStringLiteral("物品%1").arg(i), pinyin(i)});
        for (int s = 1; s <= warehouses; ++s)
            db.exec("insert into UWare(AID, SID, WCount) values(?, ?, 1000000)", {i, s});
    }
    // Borrowings: 20,000 documents of 500 persons, 10 lines each.
    for (int d = 0; d < 20000; ++d) {
        const QString number = QStringLiteral("J%1").arg(d);
        db.exec("insert into UOut_JC(theNum, theLYPro, myDate, theDate, theDel, SName) "
                "values(?, ?, '2023-05-01', '2023-05-01', 0, '物品仓库')",
                {number, QStringLiteral("人员%1").arg(d % 500)});
        for (int l = 0; l < 10; ++l)
            db.exec("insert into UOut_JC_Bill(theNum, AID, SID, theCount, GHCount, myID, theDel, "
                    "thePrice, theGH) values(?, ?, 1, 2, ?, ?, 0, 2.5, 7)",
                    {number, (d * 10 + l) % items + 1, l % 3 == 0 ? 2 : 0, l + 1});
    }
    // Years of earlier movements.
    for (int n = 0; n < 300000; ++n)
        db.exec("insert into UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, "
                "KCCount) values('领用出库', ?, 1, ?, 0, 1, '2023-01-01', 'u', 5)",
                {QStringLiteral("23010100%1").arg(n % 100), n % items + 1});
    tx.commit();
}

EntryLines document(int round) {
    EntryLines lines(EntryKind::of("bs"));
    for (int row = 1; row <= EntryLines::lastLine; ++row) {
        const int aid = (round * 131 + row * 197) % items + 1;
        lines.fill(row, {{1, QString::number(aid)},
                         {2, "物品"},
                         {5, "2.5"},
                         {6, "1"},
                         {9, QString::number(aid)}});
    }
    return lines;
}

double projectSave(Database& db, int round) {
    const EntryLines lines = document(round);
    StockDocumentPlan plan(EntryKind::of("bs"));
    plan.warehouseId = "1";
    plan.documentDate = "2024-04-19";
    plan.headerValues = {{"thePZPro", "王五"}, {"theBGPro", "赵六"}, {"SName", "物品仓库"}};
    QElapsedTimer t;
    t.start();
    const SaveResult r = DocumentSave::run(db, lines, plan, false);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (r.status != SaveResult::Saved)
        std::fprintf(stderr, "save failed: %s\n", qPrintable(r.error + r.refusal.message));
    return ms;
}

// The same rows written with the fewest statements, in one transaction.
double bareSave(Database& db, int round) {
    const EntryLines lines = document(round);
    QElapsedTimer t;
    t.start();
    Transaction tx(db);
    const QString number = QStringLiteral("B%1").arg(round);
    db.exec("insert into UOut_BS(theNum, theUser, myDate, Remark, theDate, theDel, thePZPro, "
            "theBGPro, SName) values(?, 'u', '2024-04-19', '', '2024-04-19', 0, '王五', '赵六', "
            "'物品仓库')",
            {number});
    for (int row = 1; row <= EntryLines::lastLine; ++row) {
        const qint64 aid = lines.itemId(row).toLongLong();
        db.exec("update UWare set WCount = WCount - 1 where AID = ? AND SID = 1", {aid});
        db.exec("insert into UOut_BS_Bill(theNum, AID, SID, theCount, Remark, myID, thePrice, "
                "theDel) values(?, ?, 1, 1, '', ?, 2.5, 0)",
                {number, aid, row});
        db.exec("insert into UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, "
                "KCCount) select '报损出库', ?, 1, ?, 0, 1, '2024-04-19', 'u', WCount "
                "from UWare where AID = ? AND SID = 1",
                {number, aid, aid});
    }
    tx.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

double median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    LoginContext& ctx = LoginContext::current();
    ctx.WorkDate = QStringLiteral("2024-04-19");
    ctx.UserName = QStringLiteral("系统管理员");
    Database& db = DM().db();
    db.create(dir.path() + QStringLiteral("/bench.edb"), QStringLiteral("bench"));
    Schema::create(db);
    QElapsedTimer t;
    t.start();
    fill(db);
    std::printf("database: %d items, %d stock rows, 300000 ledger rows, 200000 borrow lines "
                "(%.1f s)\n",
                items, items * warehouses, double(t.elapsed()) / 1000.0);

    QList<double> project, bare;
    for (int round = 0; round < rounds; ++round) {
        project << projectSave(db, round);
        bare << bareSave(db, round);
    }
    const double p = median(project), b = median(bare);
    std::printf("99-line save: project %.1f ms, bare %.1f ms, ratio %.2f (goal <= 1.20)\n", p, b,
                p / b);

    // A lookup runs while the user waits, on a cache that other windows
    // have filled with other pages: the median and the worst per fragment.
    const QStringList fragments = {"ZB", "QKM", "X", "物品123", "000777", "A4"};
    double worst = 0;
    for (const QString& f : fragments) {
        QList<double> catalogue, stock;
        int found = 0;
        for (int round = 0; round < rounds; ++round) {
            t.restart();
            found = ItemLookup::catalogueRows(db, f, {}).count();
            catalogue << double(t.nsecsElapsed()) / 1e6;
            t.restart();
            ItemLookup::stockRows(db, f, "1", {}, false);
            stock << double(t.nsecsElapsed()) / 1e6;
        }
        worst = std::max({worst, median(catalogue), median(stock)});
        std::printf("lookup \"%s\" (%d items): catalogue %.1f ms, stock %.1f ms\n", qPrintable(f),
                    found, median(catalogue), median(stock));
    }
    std::printf("item lookup by fragment: worst median %.1f ms (goal < 30)\n", worst);

    // Return-in: a person's open borrow lines among 200,000.
    QList<double> open;
    int lines = 0;
    for (int round = 0; round < rounds; ++round) {
        t.restart();
        lines = PickerQueries::openLines(db, PickerQueries::borrowLines,
                                         QStringLiteral("人员%1").arg(round * 7), QString(), {})
                    .count();
        open << double(t.nsecsElapsed()) / 1e6;
    }
    std::printf("open borrow lines of one person (%d of 200000): %.1f ms\n", lines, median(open));
    return 0;
}
