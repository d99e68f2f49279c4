// lansui_faultharness: saves documents, corrections and imports through the
// program's own save code in a worker process, kills the worker with SIGKILL
// at random moments and checks the database after every kill.
//
//   lansui_faultharness [--kills N] [--seed S] [--data-dir D] [--max-delay MS]
//
// Exit status 0 when every check after every kill passed.

#include "FaultCheck.h"

#include "catalogue/SheetImport.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/DocumentCorrection.h"
#include "data/DocumentKind.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"
#include "documents/DocumentSave.h"
#include "documents/OutgoingKind.h"
#include "documents/PickerQueries.h"
#include "documents/PurchaseInPlan.h"
#include "documents/RequestPlan.h"
#include "documents/ReturnInPlan.h"
#include "documents/StockDocumentPlan.h"
#include "documents/TransferPlan.h"
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <cstdio>
#include <memory>
#include <signal.h>
#include <stdexcept>

namespace {

// The harness's own scratch database; nothing of value is ever in it.
const QString harnessKey = QStringLiteral("lansui-faultharness");
// Run r works on firstDay plus r / 2 days, so runs 0 and 1 share the first day and runs 2 and 3
// the next.
const QDate firstDay(2025, 1, 1);

QString databasePath(const QString& dir) {
    // The database lives in a Data subfolder, while the journal sits beside it in the data folder
    // and is kept across runs.
    return dir + QStringLiteral("/Data/db.edb");
}
QString journalPath(const QString& dir) {
    return dir + QStringLiteral("/journal.txt");
}

void out(const QString& text) {
    // Qt::endl flushes, which matters for the worker's "ready": the harness waits on the pipe for
    // it before starting the kill delay.
    QTextStream(stdout) << text << Qt::endl;
}

// Sheet rows as the reader would give them.
QList<SheetRow> sheet(const QStringList& headers, const QList<QStringList>& rows) {
    // All rows share one header index. Row numbers start at 2, as if the first sheet row held the
    // headers, and empty cells are left out rather than stored as empty strings.
    auto index = std::make_shared<SheetRow::HeaderIndex>();
    for (int i = 0; i < headers.size(); ++i)
        index->insert(headers[i], i);
    QList<SheetRow> result;
    for (int i = 0; i < rows.size(); ++i) {
        SheetCells cells;
        for (int c = 0; c < rows[i].size(); ++c)
            if (!rows[i][c].isEmpty())
                cells.append({c, rows[i][c]});
        result << SheetRow(i + 2, std::move(cells), index);
    }
    return result;
}

// On the open database: the working day and the administrator's login.
void logIn(const QString& dir, const QDate& day) {
    // The clock is fixed at 10:00 of the given day, so every date the save code writes comes from
    // this day. The login and run defaults are reset before user 1 is loaded.
    Clock::fix(QDateTime(day, QTime(10, 0)));
    LoginContext::current() = LoginContext();
    LoginContext::current().AppPath = dir + QLatin1Char('/');
    RunDefaults::current() = RunDefaults();
    LoginContext::current().loadUser(1, day.toString(QStringLiteral("yyyy-MM-dd")));
}

// A new data folder: the schema, three warehouses, people, suppliers and
// items with stock, the master data through the imports.
void createDatabase(const QString& dir) {
    // Creates the database with the schema and logs in before any insert or import. It then adds
    // two warehouses by SQL, twelve people and four suppliers, and for each warehouse fifteen
    // items with their stock.
    QDir(dir).mkpath(QStringLiteral("Data"));
    Database& db = DM().db();
    db.create(databasePath(dir), harnessKey);
    Schema::create(db);
    logIn(dir, firstDay);
    for (const char* name : {"二号库", "三号库"})
        db.exec(QStringLiteral("INSERT INTO SStorage(SName, Remark, thePY) VALUES(?, '', '')"),
                {QString::fromUtf8(name)});
    QList<QStringList> persons;
    const QStringList departments = {QStringLiteral("仓储部"), QStringLiteral("行政部"),
                                     QStringLiteral("生产部")};
    // People P1 to P12 rotate through the three departments by i % 3, so P3, P6, P9 and P12 get
    // the first one.
    for (int i = 1; i <= 12; ++i)
        persons << QStringList{QStringLiteral("P%1").arg(i),
                               departments[i % 3],
                               QStringLiteral("员工%1").arg(i),
                               QString(),
                               QString(),
                               QString(),
                               QString(),
                               QString()};
    SheetImport(db, ImportKind::of(ImportKind::Persons))
        .run(sheet(ImportKind::of(ImportKind::Persons).headers, persons));
    QList<QStringList> suppliers;
    for (int i = 1; i <= 4; ++i)
        suppliers << QStringList{QStringLiteral("供应商%1").arg(i),
                                 QStringLiteral("0571-%1").arg(i), QString(), QString(), QString()};
    SheetImport(db, ImportKind::of(ImportKind::Suppliers))
        .run(sheet(ImportKind::of(ImportKind::Suppliers).headers, suppliers));
    const RowSet stores = db.query(QStringLiteral("SELECT ID FROM SStorage ORDER BY ID"));
    // Items of the n-th warehouse get codes M<n>-01 to M<n>-15, zero-padded to two digits, and
    // stock 41 to 55 booked into that warehouse. The import also relies on M1-01 existing.
    for (int s = 0; s < stores.count(); ++s) {
        QList<QStringList> items;
        for (int i = 1; i <= 15; ++i)
            items << QStringList{
                QStringLiteral("M%1-%2").arg(s + 1).arg(i, 2, 10, QLatin1Char('0')),
                QStringLiteral("文具"),
                QStringLiteral("物品%1-%2").arg(s + 1).arg(i),
                QStringLiteral("A4"),
                QStringLiteral("个"),
                QStringLiteral("2.5"),
                QString::number(40 + i),
                QString()};
        SheetImport import(db, ImportKind::of(ImportKind::Items));
        import.setStockWarehouse(stores.integer(s, "ID"));
        import.run(sheet(ImportKind::of(ImportKind::Items).headers, items));
    }
    // The database is closed here so that each worker process can open it on its own.
    db.close();
}

// The worker: one random action after another until it is killed.
class Worker {
public:
    // The generator is seeded per run, so a run's sequence of actions can be repeated with the
    // same seed.
    Worker(const QString& dir, quint64 seed, int run)
        : db_(DM().db()), rnd_(seed), run_(run), journal_(journalPath(dir)) {}

    void load();
    [[noreturn]] void loop();

private:
    struct Person {
        QString name, department;
    };
    struct Store {
        qint64 id;
        QString name;
    };

    // Uniform in 0 to n - 1.
    int below(int n) { return int(rnd_.bounded(n)); }
    const Person& person() { return persons_[below(int(persons_.size()))]; }
    const Store& store() { return stores_[below(int(stores_.size()))]; }
    QString date() const { return Clock::today().toString(QStringLiteral("yyyy-MM-dd")); }

    void begin(const QString& what);
    void committed(const QString& what);

    void action();
    void save(const QString& code);
    void saveDocument(const QString& code, EntryLines& lines, SavePlan& plan);
    // Lines of items with stock in the warehouse; false when there is none.
    bool stockLines(EntryLines& lines, qint64 sid, bool request);
    // Lines of any items of the catalogue (and new codes for a purchase).
    void catalogueLines(EntryLines& lines, bool newCodes);
    void correction();
    void import();

    // db_ is the program's shared database object, which workerMain has already opened.
    Database& db_;
    QRandomGenerator rnd_;
    // run_ and actions_ go into new item codes and import prefixes, making them unique across runs
    // and actions.
    int run_;
    QFile journal_;
    int actions_ = 0;
    QList<Person> persons_;
    QList<Store> stores_;
    QStringList suppliers_; // names
};

void Worker::load() {
    // Unbuffered means each write reaches the operating system at once, so a line written before a
    // SIGKILL is in the file even though the process dies.
    if (!journal_.open(QIODevice::Append | QIODevice::Unbuffered))
        throw std::runtime_error("cannot open the journal");
    const RowSet p = db_.query(QStringLiteral("SELECT PName, DName FROM SPerson ORDER BY ID"));
    for (int i = 0; i < p.count(); ++i)
        persons_ << Person{p.text(i, 0), p.text(i, 1)};
    const RowSet s = db_.query(QStringLiteral("SELECT ID, SName FROM SStorage ORDER BY ID"));
    for (int i = 0; i < s.count(); ++i)
        stores_ << Store{s.integer(i, "ID"), s.text(i, 1)};
    const RowSet m = db_.query(QStringLiteral("SELECT MName FROM UMerchant ORDER BY ID"));
    for (int i = 0; i < m.count(); ++i)
        suppliers_ << m.text(i, 0);
}

void Worker::begin(const QString& what) {
    // Written before the save starts, so a kill during the save leaves a B line as the journal's
    // last whole line.
    journal_.write(QStringLiteral("B %1\n").arg(what).toUtf8());
}

void Worker::committed(const QString& what) {
    journal_.write(QStringLiteral("C %1\n").arg(what).toUtf8());
}

void Worker::loop() {
    for (;;) {
        // actions_ is raised before each action, so the first action is number 1. A DatabaseError
        // ends only that action; any other exception leaves the loop and the worker.
        ++actions_;
        try {
            action();
        } catch (const DatabaseError& e) {
            // The save code rolls back; the harness checks what is left.
            QTextStream(stderr) << "engine: " << e.message() << Qt::endl;
        }
    }
}

void Worker::action() {
    static const QStringList kinds = {"sq", "cg", "ly", "jy", "gh", "th", "bs", "by", "db"};
    // Out of 100: values 0 to 74 save a document of one of nine kinds, 75 to 94 correct something,
    // and 95 to 99 import items.
    const int r = below(100);
    if (r < 75)
        save(kinds[below(int(kinds.size()))]);
    else if (r < 95)
        correction();
    else
        import();
}

void Worker::saveDocument(const QString& code, EntryLines& lines, SavePlan& plan) {
    // A Failed save is rethrown so the loop reports it. A refused save returns with the B line
    // left uncommitted, which verify does not check.
    begin(QStringLiteral("save ") + code);
    const SaveResult r = DocumentSave::run(db_, lines, plan, false);
    if (r.status == SaveResult::Failed)
        throw DatabaseError(r.error);
    if (r.status != SaveResult::Saved)
        return; // refused: nothing written
    // Counts the rows the plan treats as document lines, and the doc record stores that count.
    // verify expects exactly that many line rows for the number.
    int n = 0;
    for (int row = 1; row <= EntryLines::lastLine; ++row)
        if (plan.isDocumentLine(lines, row))
            ++n;
    // The record must split into four space-separated fields for verify to check it.
    committed(
        QStringLiteral("doc %1 %2 %3").arg(EntryKind::of(code).document->header, r.number).arg(n));
}

bool Worker::stockLines(EntryLines& lines, qint64 sid, bool request) {
    const EntryKind& kind = lines.kind();
    const RowSet rs = db_.query(
        QStringLiteral("SELECT UWare.AID, WCount, UArticle.theNum, AName, APrice FROM UWare "
                       "INNER JOIN UArticle ON UArticle.ID = UWare.AID "
                       "WHERE SID = ? AND WCount >= 1 ORDER BY UWare.AID"),
        {sid});
    // The query only returns rows with WCount >= 1, so the bound below stays at least 1.
    if (rs.count() == 0)
        return false;
    // Aims for 1 to 6 lines. A repeated pick is skipped, not retried, so fewer lines may come out,
    // but never zero, because the first pick is always new.
    const int wanted = 1 + below(6);
    QSet<int> used;
    int row = 1;
    for (int i = 0; i < wanted; ++i) {
        const int pick = below(rs.count());
        if (used.contains(pick))
            continue;
        used.insert(pick);
        const double stock = rs.number(pick, "WCount");
        const QString aid = rs.text(pick, "AID");
        QHash<int, QString> cells = {
            {EntryLines::Code, rs.text(pick, "theNum")},
            {EntryLines::Name, rs.text(pick, "AName")},
            {EntryLines::Price, rs.text(pick, "APrice")},
            {EntryLines::Count, QString::number(1 + below(int(std::min(stock, 6.0))))},
            {kind.itemColumn, aid}};
        if (kind.stockColumn >= 0)
            cells.insert(kind.stockColumn, QString::number(stock));
        if (kind.daysColumn >= 0)
            cells.insert(kind.daysColumn, QString::number(1 + below(30)));
        // For kinds with a request column, half the lines link to the newest undeleted request
        // line for the same item, if there is one.
        if (request && kind.requestColumn >= 0 && below(2) == 0) {
            const QVariant line = db_.scalar(
                QStringLiteral("SELECT max(ID) FROM USQ_Bill WHERE AID = ? AND theDel = 0"), {aid});
            if (!line.isNull())
                cells.insert(kind.requestColumn, line.toString());
        }
        // row advances only when a line is filled, so the lines stay in consecutive rows.
        lines.fill(row++, cells);
    }
    return true;
}

void Worker::catalogueLines(EntryLines& lines, bool newCodes) {
    const EntryKind& kind = lines.kind();
    const qint64 top = db_.scalar(QStringLiteral("SELECT max(ID) FROM UArticle")).toLongLong();
    const int wanted = 1 + below(6);
    QSet<qint64> used;
    // Unlike stockLines, the row follows the loop index, so a skipped pick leaves that row empty.
    for (int row = 1; row <= wanted; ++row) {
        const QString count = QString::number(1 + below(20));
        // One line in five gets a code N<run>-<action>-<row> that no earlier run or action can
        // have produced.
        if (newCodes && below(5) == 0) {
            const QString code = QStringLiteral("N%1-%2-%3").arg(run_).arg(actions_).arg(row);
            lines.fill(row, {{EntryLines::Code, code},
                             {EntryLines::Name, QStringLiteral("新物品") + code},
                             {EntryLines::Spec, QStringLiteral("B5")},
                             {EntryLines::Unit, QStringLiteral("本")},
                             {EntryLines::Price, QStringLiteral("3.5")},
                             {EntryLines::Count, count}});
            continue;
        }
        const RowSet a = db_.query(QStringLiteral("SELECT ID, theNum, AName, APrice FROM UArticle "
                                                  "WHERE ID >= ? ORDER BY ID LIMIT 1"),
                                   {1 + qint64(rnd_.bounded(quint64(top)))});
        if (a.count() == 0 || used.contains(a.integer(0, "ID")))
            continue;
        used.insert(a.integer(0, "ID"));
        QHash<int, QString> cells = {{EntryLines::Code, a.text(0, "theNum")},
                                     {EntryLines::Name, a.text(0, "AName")},
                                     {EntryLines::Price, a.text(0, "APrice")},
                                     {EntryLines::Count, count},
                                     {kind.itemColumn, a.text(0, "ID")}};
        if (kind.stockColumn >= 0)
            cells.insert(kind.stockColumn, QStringLiteral("0"));
        lines.fill(row, cells);
    }
}

void Worker::save(const QString& code) {
    const EntryKind& kind = EntryKind::of(code);
    EntryLines lines(kind);
    // The person and the handler are drawn separately and may be the same person.
    const Person& p = person();
    const QString handler = person().name;
    if (code == QLatin1String("cg")) {
        PurchaseInPlan plan;
        // One purchase in four names a supplier that is not in the list yet.
        plan.supplier.name = below(4) == 0
                                 ? QStringLiteral("新供应商%1").arg(run_ * 1000 + below(1000))
                                 : suppliers_[below(int(suppliers_.size()))];
        plan.purchaser = p.name;
        plan.handler = handler;
        const Store& s = store();
        plan.warehouseId = QString::number(s.id);
        plan.warehouseName = s.name;
        plan.documentDate = date();
        catalogueLines(lines, true);
        saveDocument(code, lines, plan);
    } else if (code == QLatin1String("sq")) {
        RequestPlan plan;
        plan.required = {
            {p.name, QStringLiteral("申请人 不能为空！"), QStringLiteral("requester")}};
        plan.documentDate = date();
        plan.headerValues = {{"theSQPro", p.name}, {"theBGPro", handler}, {"DName", p.department}};
        catalogueLines(lines, false);
        saveDocument(code, lines, plan);
    } else if (code == QLatin1String("by")) {
        StockDocumentPlan plan(kind);
        const Store& s = store();
        plan.required = {{p.name, QStringLiteral("审批人 不能为空！"), QStringLiteral("approver")}};
        plan.warehouseId = QString::number(s.id);
        plan.documentDate = date();
        plan.headerValues = {{"thePZPro", p.name}, {"theBGPro", handler}, {"SName", s.name}};
        catalogueLines(lines, false);
        saveDocument(code, lines, plan);
    } else if (code == QLatin1String("db")) {
        TransferPlan plan;
        const Store& from = store();
        const Store* to = &store();
        // Draws again until the destination differs from the source. This needs at least two
        // warehouses, and createDatabase inserts two.
        while (to->id == from.id)
            to = &store();
        plan.warehouseId = QString::number(from.id);
        plan.destinationId = QString::number(to->id);
        plan.handler = handler;
        plan.documentDate = date();
        plan.headerValues = {{"theBGPro", handler}, {"DBName", from.name}, {"RKName", to->name}};
        if (stockLines(lines, from.id, false))
            saveDocument(code, lines, plan);
    } else if (code == QLatin1String("gh")) {
        // Borrowed or requisitioned lines, chosen at random, that the person still has open.
        const QString table =
            below(2) ? PickerQueries::borrowLines : PickerQueries::requisitionLines;
        const RowSet open = PickerQueries::openLines(db_, table, p.name, QString(), {});
        if (open.count() == 0)
            return;
        int row = 1;
        // Each open line is taken with chance one half, up to four lines. The count is 1 to the
        // remaining SYCount, and at least 1 when nothing is left.
        for (int i = 0; i < open.count() && row <= 4; ++i) {
            if (below(2))
                continue;
            lines.fill(row, PickerQueries::openLineCells(open, i, table));
            const int still = int(open.number(i, "SYCount"));
            lines.setCell(row, EntryLines::Count, QString::number(1 + below(std::max(1, still))));
            ++row;
        }
        // No line was chosen, so nothing is saved or written to the journal.
        if (row == 1)
            return;
        ReturnInPlan plan;
        plan.required = {{p.name, QStringLiteral("归还人 不能为空！"), QStringLiteral("returner")}};
        plan.documentDate = date();
        plan.headerValues = {{"theGHPro", p.name}, {"theBGPro", handler}};
        saveDocument(code, lines, plan);
    } else {
        // The outgoing kinds, their header as their window writes it.
        const OutgoingKind& o = OutgoingKind::of(code);
        const Store& s = store();
        const QString supplier =
            db_.scalar(QStringLiteral("SELECT min(ID) FROM UMerchant")).toString();
        // Maps each source name the kind asks for to a value of this action. Any name not listed
        // gets the handler.
        auto value = [&](const QString& source) -> QVariant {
            if (source == QLatin1String("warehouse"))
                return s.id;
            if (source == QLatin1String("warehouseName"))
                return s.name;
            if (source == QLatin1String("department"))
                return p.department;
            if (source == QLatin1String("supplier"))
                return supplier.toLongLong();
            if (source == QLatin1String("requisitioner") || source == QLatin1String("borrower"))
                return p.name;
            return handler;
        };
        StockDocumentPlan plan(kind);
        // The required fields and header columns are filled from the kind's own table, through
        // value.
        for (const OutgoingKind::Check& c : o.checks)
            plan.required << StockDocumentPlan::Required{value(c.source).toString(), c.message,
                                                         c.field};
        for (const auto& column : o.headerColumns)
            plan.headerValues << qMakePair(column.first, value(column.second));
        plan.warehouseId = QString::number(s.id);
        plan.documentDate = date();
        plan.requestLink = o.requestLink;
        if (stockLines(lines, s.id, true))
            saveDocument(code, lines, plan);
    }
}

void Worker::correction() {
    const QList<DocumentKind>& kinds = DocumentKind::all();
    const DocumentKind& kind = kinds[below(int(kinds.size()))];
    // Out of 10: 0 sets a stock figure, 1 deletes a header whose lines are all deleted, 2 to 5
    // delete a line, and 6 to 9 change a line's count.
    const int what = below(10);
    if (what == 0) {
        // The stock list's own correction.
        const RowSet w =
            db_.query(QStringLiteral("SELECT ID, AID, SID FROM UWare WHERE ID >= ? "
                                     "ORDER BY ID LIMIT 1"),
                      {1 + below(db_.scalar(QStringLiteral("SELECT max(ID) FROM UWare")).toInt())});
        if (w.count() == 0)
            return;
        begin(QStringLiteral("stock"));
        DocumentCorrection::setStock(w.integer(0, "ID"), w.integer(0, "AID"), w.integer(0, "SID"),
                                     below(60));
        // Only "del" records are checked by verify. The stock, header and count records mark the
        // action as finished.
        committed(QStringLiteral("stock"));
        return;
    }
    if (what == 1) {
        // A document whose lines are all deleted goes too.
        const RowSet h = db_.query(
            QStringLiteral("SELECT theNum FROM %1 h WHERE theDel = 0 AND NOT EXISTS (SELECT 1 "
                           "FROM %2 b WHERE b.theNum = h.theNum AND b.theDel = 0) LIMIT 1")
                .arg(kind.header, kind.lines()));
        if (h.count() == 0)
            return;
        begin(QStringLiteral("delete header"));
        DocumentCorrection::deleteHeader(kind, h.text(0, 0));
        committed(QStringLiteral("header"));
        return;
    }
    // max(ID) of an empty table is NULL, which becomes 0 here, and then nothing is done.
    const int top = db_.scalar(QStringLiteral("SELECT max(ID) FROM %1").arg(kind.lines())).toInt();
    if (top == 0)
        return;
    const RowSet l = db_.query(
        QStringLiteral("SELECT * FROM %1 WHERE ID >= ? AND theDel = 0 ORDER BY ID LIMIT 1")
            .arg(kind.lines()),
        {1 + below(top)});
    if (l.count() == 0)
        return;
    // The line tables differ in their columns, so SID, DBID and RKID, and JYID and JYT are read
    // only where the table has them. Otherwise the fields keep their defaults.
    auto has = [&](const char* column) { return l.columns().contains(QLatin1String(column)); };
    DocumentCorrection::Line line;
    line.id = l.integer(0, "ID");
    line.aid = l.integer(0, "AID");
    line.sid = has("SID") ? l.integer(0, "SID") : 0;
    line.count = l.number(0, "theCount");
    line.number = l.text(0, "theNum");
    if (has("DBID")) {
        line.dbid = l.integer(0, "DBID");
        line.rkid = l.integer(0, "RKID");
    }
    if (has("JYID")) {
        line.jyid = l.integer(0, "JYID");
        line.jyt = l.text(0, "JYT");
    }
    try {
        if (what < 6) {
            begin(QStringLiteral("delete line"));
            DocumentCorrection::deleteLine(kind, line);
            committed(QStringLiteral("del %1 %2").arg(kind.lines()).arg(line.id));
        } else if (kind.stock != StockEffect::Transfer && kind.code != QLatin1String("gh")) {
            begin(QStringLiteral("count"));
            DocumentCorrection::changeCount(kind, line, 1 + below(10));
            committed(QStringLiteral("count"));
        }
    } catch (const std::invalid_argument&) {
        // Refused, as the window would refuse it: nothing written.
    }
}

void Worker::import() {
    // Prefix I<run>-<action>-: with run 3 and action 17, the codes are I3-17-0 and on, and verify
    // counts exactly the codes that start with it.
    const QString prefix = QStringLiteral("I%1-%2-").arg(run_).arg(actions_);
    QList<QStringList> rows;
    // One to eight new items, each with stock 0 to 29, booked into a random warehouse.
    const int n = 1 + below(8);
    for (int i = 0; i < n; ++i)
        rows << QStringList{prefix + QString::number(i),
                            QStringLiteral("导入"),
                            QStringLiteral("导入物品%1").arg(i),
                            QString(),
                            QStringLiteral("个"),
                            QStringLiteral("1.5"),
                            QString::number(below(30)),
                            QString()};
    // A row that exists already is counted and left alone.
    rows << QStringList{QStringLiteral("M1-01"),
                        QStringLiteral("文具"),
                        QStringLiteral("物品1-1"),
                        QString(),
                        QString(),
                        QStringLiteral("2.5"),
                        QStringLiteral("5"),
                        QString()};
    SheetImport import(db_, ImportKind::of(ImportKind::Items));
    import.setStockWarehouse(store().id);
    begin(QStringLiteral("import"));
    const ImportResult r = import.run(sheet(ImportKind::of(ImportKind::Items).headers, rows));
    // r.imported is compared in verify with the items whose code starts with the prefix. M1-01
    // does not start with it, so it never enters that count.
    committed(QStringLiteral("import %1 %2").arg(prefix).arg(r.imported));
}

int workerMain(const QString& dir, quint64 seed, int run) {
    try {
        // Two runs after each other share a working day, so numbering goes
        // on after a kill as it does after a power cut.
        DM().db().open(databasePath(dir), harnessKey);
        // The day depends on the run number alone, so the worker after a kill goes on from the
        // same or the next day.
        logIn(dir, firstDay.addDays(run / 2));
        Worker w(dir, seed, run);
        w.load();
        // The harness starts its delay only after this line, so a kill never falls while the
        // worker is opening the database or loading its lists.
        out(QStringLiteral("ready"));
        w.loop();
    } catch (const DatabaseError& e) {
        QTextStream(stderr) << "worker: " << e.message() << Qt::endl;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "worker: " << e.what() << Qt::endl;
    }
    // Reached only after an exception, because loop never returns.
    return 2;
}

struct Options {
    int kills = 20;
    quint64 seed = 1;
    QString dataDir;
    // --worker-run is passed only by the harness, to start this program as a worker.
    int maxDelay = 400; // ms after the worker is ready
    bool worker = false;
    int run = 0;
};

// Every option takes a value. An unknown option, or a missing or unreadable value, makes parsing
// fail. A kill count of 0 is allowed, but the delay must be positive because it bounds a random
// draw.
bool parse(const QStringList& args, Options& o) {
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString v = args.value(i + 1);
        bool ok = true;
        if (a == QLatin1String("--kills"))
            o.kills = v.toInt(&ok);
        else if (a == QLatin1String("--seed"))
            o.seed = v.toULongLong(&ok);
        else if (a == QLatin1String("--data-dir"))
            o.dataDir = v;
        else if (a == QLatin1String("--max-delay"))
            o.maxDelay = v.toInt(&ok);
        else if (a == QLatin1String("--worker-run")) {
            o.worker = true;
            o.run = v.toInt(&ok);
        } else
            return false;
        // args.value gives an empty string past the end, so the position check after it rejects an
        // option given last without a value.
        if (!ok || i + 1 >= args.size())
            return false;
        ++i;
    }
    return o.kills >= 0 && o.maxDelay > 0;
}

int harnessMain(const Options& o) {
    std::unique_ptr<QTemporaryDir> temporary;
    QString dir = o.dataDir;
    if (dir.isEmpty()) {
        // Without --data-dir the run uses a temporary folder, which is removed at the end unless
        // problems are found.
        temporary = std::make_unique<QTemporaryDir>();
        dir = temporary->path();
    }
    // The worker is given this path, so it is made absolute first.
    dir = QFileInfo(dir).absoluteFilePath();
    // An existing database is reused, so a kept folder can be run again.
    if (!QFileInfo::exists(databasePath(dir))) {
        createDatabase(dir);
        out(QStringLiteral("new database in %1").arg(dir));
    }
    QRandomGenerator rnd(o.seed);
    // When the journal already has commits, numbering goes on after the run-* marker files left by
    // earlier runs. The new runs then get fresh days, seeds and item codes.
    const int firstRun = int(FaultCheck::committed(journalPath(dir)).size() > 0
                                 ? QDir(dir).entryList({QStringLiteral("run-*")}).size()
                                 : 0);
    int inside = 0;
    QElapsedTimer clock;
    clock.start();
    for (int k = 0; k < o.kills; ++k) {
        const int run = firstRun + k;
        // Opening the file for writing creates the run's marker file.
        QFile(dir + QStringLiteral("/run-%1").arg(run)).open(QIODevice::WriteOnly);
        QProcess worker;
        worker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--data-dir"), dir, QStringLiteral("--seed"),
                      QString::number(o.seed * 100003 + quint64(run)),
                      QStringLiteral("--worker-run"), QString::number(run)});
        // Waits up to 60 seconds for the worker's first output, the "ready" line.
        if (!worker.waitForReadyRead(60000)) {
            out(QStringLiteral("kill %1: the worker did not start").arg(k + 1));
            return 1;
        }
        // Waits 1 to maxDelay milliseconds after the worker is ready. A worker that has already
        // ended has left its loop through an exception, and that counts as a failure.
        QThread::msleep(1 + rnd.bounded(o.maxDelay));
        if (worker.state() != QProcess::Running) {
            out(QStringLiteral("kill %1: the worker stopped by itself").arg(k + 1));
            return 1;
        }
        ::kill(pid_t(worker.processId()), SIGKILL);
        worker.waitForFinished(-1);
        // Counts kills that left a begun action without its commit line.
        if (FaultCheck::endsInsideAction(journalPath(dir)))
            ++inside;

        QStringList problems;
        try {
            // A new Database object in the harness process opens the file the killed worker left
            // behind. A database that will not open counts as a problem.
            Database db;
            db.open(databasePath(dir), harnessKey);
            problems = FaultCheck::verify(db, journalPath(dir));
        } catch (const DatabaseError& e) {
            problems << QStringLiteral("the database does not open: ") + e.message();
        }
        if (!problems.isEmpty()) {
            out(QStringLiteral("kill %1 (run %2): %3 problems")
                    .arg(k + 1)
                    .arg(run)
                    .arg(problems.size()));
            for (const QString& p : std::as_const(problems))
                out(QStringLiteral("  ") + p);
            out(QStringLiteral("the data folder is kept: %1").arg(dir));
            // The temporary folder is kept as well, so the failing state can be examined.
            if (temporary)
                temporary->setAutoRemove(false);
            return 1;
        }
    }
    Database db;
    db.open(databasePath(dir), harnessKey);
    // Headers and line rows are counted over all kinds, deleted rows included, for the summary
    // line.
    qint64 documents = 0, lines = 0;
    for (const DocumentKind& k : DocumentKind::all()) {
        documents +=
            db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(k.header)).toLongLong();
        lines += db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(k.lines())).toLongLong();
    }
    out(QStringLiteral(
            "%1 kills, %2 inside an action; %3 committed actions, %4 documents, %5 lines, "
            "%6 ledger rows; 0 problems (%7 s)")
            .arg(o.kills)
            .arg(inside)
            .arg(FaultCheck::committed(journalPath(dir)).size())
            .arg(documents)
            .arg(lines)
            .arg(db.scalar(QStringLiteral("SELECT count(*) FROM UWList")).toLongLong())
            .arg(clock.elapsed() / 1000.0, 0, 'f', 1));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(app.arguments(), o)) {
        QTextStream(stderr) << "usage: lansui_faultharness [--kills N] [--seed S] [--data-dir D] "
                               "[--max-delay MS]"
                            << Qt::endl;
        return 2;
    }
    // The worker mode uses the data folder and seed given by the harness.
    if (o.worker)
        return workerMain(o.dataDir, o.seed, o.run);
    try {
        // A DatabaseError that escapes the harness, for example while creating the database, ends
        // with status 1. Usage errors end with 2.
        return harnessMain(o);
    } catch (const DatabaseError& e) {
        out(QStringLiteral("failed: ") + e.message());
        return 1;
    }
}
