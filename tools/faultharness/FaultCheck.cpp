/*
 * Checks a database left behind by a killed saving process, using both the tables and the worker's
 * journal. journalLines reads only the complete lines of the journal, and committed and
 * endsInsideAction are both built on it. verify runs the engine's integrity check first and stops
 * there if it fails. Otherwise it adds the shared stock and consistency checks, the per-kind
 * structural queries and a replay of every committed journal record, collecting each finding as
 * one readable line.
 */
#include "FaultCheck.h"

#include "LargeDataset.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/DocumentKind.h"
#include "data/StockLedgerCheck.h"

#include <QFile>

namespace FaultCheck {

namespace {

// The journal's complete lines (a line the kill cut short has no newline).
QStringList journalLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Everything after the last newline is dropped: for "B save cg\nC doc" only "B save cg" is
    // kept. A file without any newline gives an empty list, as does a file that cannot be opened.
    const QByteArray data = f.readAll();
    const int end = data.lastIndexOf('\n');
    if (end < 0)
        return {};
    // Cutting at the last newline also means no empty element trails the split: "B x\nC y\n" gives
    // exactly two lines.
    return QString::fromUtf8(data.left(end)).split(QLatin1Char('\n'));
}

// A table name taken from the journal is put straight into SQL text, so it is accepted only when
// it equals one of the known kinds' line tables.
bool isLineTable(const QString& table) {
    for (const DocumentKind& k : DocumentKind::all())
        if (k.lines() == table)
            return true;
    return false;
}

} // namespace

// Keeps journal order and drops every B line, so the result holds only actions whose commit line
// was written whole.
QStringList committed(const QString& journalPath) {
    QStringList out;
    for (const QString& line : journalLines(journalPath))
        if (line.startsWith(QLatin1String("C ")))
            out << line.mid(2);
    return out;
}

// A kill while the C line was being written leaves that line without a newline, so the last whole
// line is still the B line and the action counts as inside.
bool endsInsideAction(const QString& journalPath) {
    const QStringList lines = journalLines(journalPath);
    return !lines.isEmpty() && lines.last().startsWith(QLatin1String("B "));
}

QStringList verify(Database& db, const QString& journalPath) {
    QStringList problems = DatabaseBackup::integrityProblems(db);
    if (!problems.isEmpty())
        return problems; // nothing else can be trusted
    // Each disagreement becomes one line; when the pair has no ledger row at all, the last ledger
    // figure is shown as a dash.
    for (const StockDisagreement& d : StockLedgerCheck::run(db))
        problems << QStringLiteral("item %1 in warehouse %2: stock %3 (%4 rows), ledger sum %5, "
                                   "last ledger figure %6")
                        .arg(d.aid)
                        .arg(d.sid)
                        .arg(d.stock)
                        .arg(d.stockRows)
                        .arg(d.ledgerSum)
                        .arg(d.hasLedger ? QString::number(d.lastLedgerStock)
                                         : QStringLiteral("-"));
    // Stock may go below zero (deleting a line that booked goods in after
    // they left again); everything else the shared check asks holds.
    for (const QString& p : LargeDataset::checkConsistency(db))
        if (!p.contains(QLatin1String("negative stock")))
            problems << p;

    // Table names below come from the program's own list of kinds.
    for (const DocumentKind& k : DocumentKind::all()) {
        // Per kind, four queries: headers with no line row of their number, line rows with no
        // header, header numbers that occur more than once, and number plus myID pairs repeated in
        // the lines. None of them filters on theDel, so rows marked deleted still count.
        const QString h = k.header, l = k.lines();
        const qint64 bare =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1 h WHERE NOT EXISTS "
                                     "(SELECT 1 FROM %2 b WHERE b.theNum = h.theNum)")
                          .arg(h, l))
                .toLongLong();
        if (bare > 0)
            problems << QStringLiteral("%1: %2 documents without lines").arg(h).arg(bare);
        const qint64 orphans =
            db.scalar(QStringLiteral("SELECT count(*) FROM %2 b WHERE NOT EXISTS "
                                     "(SELECT 1 FROM %1 h WHERE h.theNum = b.theNum)")
                          .arg(h, l))
                .toLongLong();
        if (orphans > 0)
            problems << QStringLiteral("%1: %2 lines without a document").arg(l).arg(orphans);
        const RowSet twice = db.query(
            QStringLiteral("SELECT theNum FROM %1 GROUP BY theNum HAVING count(*) > 1").arg(h));
        for (int i = 0; i < twice.count(); ++i)
            problems << QStringLiteral("%1: number %2 used twice").arg(h, twice.text(i, 0));
        const RowSet lineTwice =
            db.query(QStringLiteral("SELECT theNum, myID FROM %1 GROUP BY theNum, myID "
                                    "HAVING count(*) > 1")
                         .arg(l));
        for (int i = 0; i < lineTwice.count(); ++i)
            problems << QStringLiteral("%1: line %2 of %3 written twice")
                            .arg(l, lineTwice.text(i, 1), lineTwice.text(i, 0));
    }
    // Item codes must be unique across the whole catalogue, including codes made by purchases and
    // imports.
    const RowSet codes =
        db.query(QStringLiteral("SELECT theNum FROM UArticle GROUP BY theNum HAVING count(*) > 1"));
    for (int i = 0; i < codes.count(); ++i)
        problems << QStringLiteral("item code %1 used twice").arg(codes.text(i, 0));

    // Only doc, del and import records are replayed; the stock, header and count records match
    // none of the branches and pass without a check.
    for (const QString& record : committed(journalPath)) {
        const QStringList f = record.split(QLatin1Char(' '));
        // A doc record has four fields. The number must have exactly one header and as many line
        // rows as were saved, with rows later marked deleted still counted.
        if (f.value(0) == QLatin1String("doc") && f.size() == 4) {
            const DocumentKind* k = DocumentKind::byHeader(f[1]);
            if (!k) {
                problems << QStringLiteral("journal: no such kind %1").arg(f[1]);
                continue;
            }
            const qint64 headers =
                db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE theNum = ?").arg(k->header),
                          {f[2]})
                    .toLongLong();
            const qint64 lines =
                db.scalar(
                      QStringLiteral("SELECT count(*) FROM %1 WHERE theNum = ?").arg(k->lines()),
                      {f[2]})
                    .toLongLong();
            if (headers != 1 || lines != f[3].toLongLong())
                problems << QStringLiteral(
                                "%1 %2: saved with %3 lines, found %4 headers and %5 lines")
                                .arg(k->header, f[2], f[3])
                                .arg(headers)
                                .arg(lines);
        } else if (f.value(0) == QLatin1String("del") && f.size() == 3 && isLineTable(f[1])) {
            // A missing row gives an invalid QVariant, whose toInt is 0, so it is reported with
            // "no row" rather than a value.
            const QVariant del =
                db.scalar(QStringLiteral("SELECT theDel FROM %1 WHERE ID = ?").arg(f[1]), {f[2]});
            if (del.toInt() != 1)
                problems << QStringLiteral("%1 line %2: deleted, found %3")
                                .arg(f[1], f[2],
                                     del.isValid() ? del.toString() : QStringLiteral("no row"));
        } else if (f.value(0) == QLatin1String("import") && f.size() == 3) {
            // Counts codes that start with the prefix. The prefix ends in a dash, so "I3-1-" does
            // not match "I3-17-0", and imports of different actions never overlap.
            const qint64 n = db.scalar(QStringLiteral("SELECT count(*) FROM UArticle WHERE "
                                                      "substr(theNum, 1, length(?)) = ?"),
                                       {f[1], f[1]})
                                 .toLongLong();
            if (n != f[2].toLongLong())
                problems << QStringLiteral("import %1: %2 items imported, found %3")
                                .arg(f[1], f[2])
                                .arg(n);
        }
    }
    return problems;
}

} // namespace FaultCheck
