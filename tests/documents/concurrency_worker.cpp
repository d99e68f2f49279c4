// One clerk of the concurrency test: connects to the server database it is
// given and, until its time is up, saves requisitions (领用出库) of random
// counts of the given items from one warehouse through the entry windows'
// own save.  When the stock is short it books the refused item in with an
// overflow document (报溢入库), as a clerk who found the shelf fuller than
// the books would, so the stock stays small and every unit is fought over.
// The overflow has a second line of another (or the same) item, the two in
// either order: incoming and outgoing saves of the same items meet.
//
// A save that fails (the server gave up a lock wait, a deadlock) is pressed
// again, as a clerk would after the error message; numbers another clerk
// took are retried by the save itself.
//
// Usage: concurrency_worker <conninfo> <warehouse ID> <item IDs, comma-separated>
//                           <working date> <seconds> <seed>
// Prints one JSON object on stdout: what was saved, what was refused, the
// failures by message.  Exit status 0 unless the worker itself broke.

#include "admin/DefaultSettings.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "data/TfrmDM.h"
#include "documents/DocumentSave.h"
#include "documents/OutgoingKind.h"
#include "documents/StockDocumentPlan.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>

#include <cstdio>

namespace {

// A clerk gives up on a document after this many failed presses in a row.
constexpr int maxPresses = 50;

struct Tally {
    QJsonArray documents; // {"kind", "number", "lines": [[aid, count], ...]}
    int shortStock = 0;
    QHash<QString, int> failures; // engine message -> times
    QStringList problems;         // anything a correct program never does here
};

struct Worker {
    QString warehouseId;
    QString warehouseName;
    QList<qint64> items;
    QRandomGenerator random;
    Tally tally;

    // The requisition as its window fills the plan: every check's value and
    // header column taken from the boxes a clerk has filled.
    StockDocumentPlan requisition() const {
        const OutgoingKind& k = OutgoingKind::of(QStringLiteral("ly"));
        const QHash<QString, QString> boxes = {{QStringLiteral("requisitioner"), "张三"},
                                               {QStringLiteral("handler"), "赵六"},
                                               {QStringLiteral("department"), "仓储部"},
                                               {QStringLiteral("warehouse"), warehouseId},
                                               {QStringLiteral("warehouseName"), warehouseName}};
        StockDocumentPlan plan(*k.entry);
        for (const OutgoingKind::Check& c : k.checks)
            plan.required << StockDocumentPlan::Required{boxes.value(c.source), c.message, c.field};
        plan.warehouseId = warehouseId;
        plan.documentDate = LoginContext::current().WorkDate;
        plan.requestLink = k.requestLink;
        for (const auto& column : k.headerColumns) {
            const QString v = boxes.value(column.second);
            const bool id = column.second == QLatin1String("warehouse");
            plan.headerValues << qMakePair(column.first,
                                           id ? QVariant(v.toLongLong()) : QVariant(v));
        }
        return plan;
    }

    // The overflow document as its window fills the plan.
    StockDocumentPlan overflow() const {
        StockDocumentPlan plan(EntryKind::of(QStringLiteral("by")));
        plan.required = {{warehouseId, "入库仓库 不能为空！请选择 入库仓库！", "warehouse"},
                         {"王五", "审批人 不能为空！请选择 审批人！", "approver"},
                         {"赵六", "经办人 不能为空！请选择 经办人！", "handler"}};
        plan.warehouseId = warehouseId;
        plan.documentDate = LoginContext::current().WorkDate;
        plan.headerValues = {{"thePZPro", "王五"}, {"theBGPro", "赵六"}, {"SName", warehouseName}};
        return plan;
    }

    // Saves until saved or refused, pressing again after a failure.
    // Returns the result of the last press.
    SaveResult save(const EntryLines& lines, SavePlan& plan,
                    const QList<QPair<qint64, int>>& booked) {
        for (int press = 1;; ++press) {
            const SaveResult r =
                DocumentSave::run(DM().db(), lines, plan, RunDefaults::current().theFKC);
            if (r.status == SaveResult::Saved) {
                QJsonArray ls;
                for (const auto& l : booked)
                    ls.append(QJsonArray{l.first, l.second});
                tally.documents.append(QJsonObject{
                    {"kind", lines.kind().document->code}, {"number", r.number}, {"lines", ls}});
                return r;
            }
            if (r.status == SaveResult::Refused)
                return r;
            // The first line names the condition; the rest names processes.
            ++tally.failures[r.error.section(QLatin1Char('\n'), 0, 0)];
            if (press == maxPresses) {
                tally.problems << QStringLiteral("gave up after %1 failed saves: %2")
                                      .arg(maxPresses)
                                      .arg(r.error);
                return r;
            }
        }
    }

    void fillLine(EntryLines& lines, int row, qint64 aid, int count) {
        const EntryKind& k = lines.kind();
        QHash<int, QString> cells = {{EntryLines::Code, QStringLiteral("C%1").arg(aid)},
                                     {EntryLines::Name, QStringLiteral("物品")},
                                     {EntryLines::Price, QStringLiteral("1.5")},
                                     {EntryLines::Count, QString::number(count)},
                                     {k.itemColumn, QString::number(aid)}};
        if (k.stockColumn >= 0)
            cells.insert(k.stockColumn, QStringLiteral("0"));
        lines.fill(row, cells);
    }

    // One requisition of one to three lines; an item may come twice.
    void issueOnce() {
        const EntryKind& k = EntryKind::of(QStringLiteral("ly"));
        EntryLines lines(k);
        QList<QPair<qint64, int>> booked;
        const int count = 1 + int(random.bounded(3));
        for (int row = 1; row <= count; ++row) {
            booked << qMakePair(items.at(int(random.bounded(items.size()))),
                                1 + int(random.bounded(3)));
            fillLine(lines, row, booked.last().first, booked.last().second);
        }
        StockDocumentPlan plan = requisition();
        const SaveResult r = save(lines, plan, booked);
        if (r.status != SaveResult::Refused)
            return;
        if (!r.refusal.message.contains(k.shortStockText) || r.row < 1 || r.row > count) {
            tally.problems << QStringLiteral("refused: ") + r.refusal.message;
            return;
        }
        ++tally.shortStock;
        // The shelf holds more than the books say: book the refused item in.
        EntryLines in(EntryKind::of(QStringLiteral("by")));
        QList<QPair<qint64, int>> found = {
            qMakePair(booked.at(r.row - 1).first, 2 + int(random.bounded(5))),
            qMakePair(items.at(int(random.bounded(items.size()))), 1)};
        if (random.bounded(2))
            std::swap(found[0], found[1]);
        fillLine(in, 1, found.at(0).first, found.at(0).second);
        fillLine(in, 2, found.at(1).first, found.at(1).second);
        StockDocumentPlan inPlan = overflow();
        const SaveResult f = save(in, inPlan, found);
        if (f.status == SaveResult::Refused)
            tally.problems << QStringLiteral("overflow refused: ") + f.refusal.message;
    }

    QJsonObject report() const {
        QJsonObject failures;
        for (auto it = tally.failures.begin(); it != tally.failures.end(); ++it)
            failures.insert(it.key(), it.value());
        return QJsonObject{{"documents", tally.documents},
                           {"shortStock", tally.shortStock},
                           {"failures", failures},
                           {"problems", QJsonArray::fromStringList(tally.problems)}};
    }
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 7) {
        std::fputs("usage: concurrency_worker <conninfo> <warehouse> <items> <date> <seconds> "
                   "<seed>\n",
                   stderr);
        return 2;
    }
    Worker w;
    w.warehouseId = args.at(2);
    for (const QString& id : args.at(3).split(QLatin1Char(',')))
        w.items << id.toLongLong();
    w.random.seed(args.at(6).toUInt());
    const QDeadlineTimer deadline(qint64(args.at(5).toDouble() * 1000));
    try {
        Database& db = DM().db();
        db.connect(args.at(1));
        LoginContext::current().loadUser(1, args.at(4));
        RunDefaults::current().theFKC = DefaultSettings::read(db).theFKC;
        w.warehouseName = db.scalar(QStringLiteral("select SName from SStorage where ID = ?"),
                                    {w.warehouseId.toLongLong()})
                              .toString();
        while (!deadline.hasExpired() && w.tally.problems.isEmpty())
            w.issueOnce();
        db.close();
    } catch (const DatabaseError& e) {
        w.tally.problems << QStringLiteral("database error outside a save: ") + e.message();
    }
    QTextStream(stdout) << QJsonDocument(w.report()).toJson(QJsonDocument::Compact) << '\n';
    return 0;
}
