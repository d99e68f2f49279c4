// Makes the database of a large organisation for the benchmarks:
//   lansui_generate --data-dir /tmp/lansui-large [--scale 1] [--seed 1]
#include "LargeDataset.h"

#include "data/DataFolder.h"
#include "data/Database.h"
#include "data/DatabaseError.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

// Reads the options into LargeDataset::Options, runs generate and prints its summary. With --check
// it then reopens the written file and lists every problem. Exit codes are 2 for a bad argument, 1
// for a DatabaseError or an inconsistent file, and 0 otherwise.
int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("lansui_generate"));
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Creates DIR/Data/db.edb: ten years of a large organisation's stores, "
                       "encrypted with the program's database key."));
    parser.addHelpOption();
    const QCommandLineOption dir(QStringLiteral("data-dir"), QStringLiteral("The data folder."),
                                 QStringLiteral("DIR"));
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Size relative to the full dataset (default 1)."),
                                   QStringLiteral("X"), QStringLiteral("1"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed (default 1)."),
                                  QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption end(QStringLiteral("end"),
                                 QStringLiteral("Last day of the ten years (default 2026-06-30)."),
                                 QStringLiteral("yyyy-mm-dd"), QStringLiteral("2026-06-30"));
    const QCommandLineOption check(QStringLiteral("check"),
                                   QStringLiteral("Check stock, ledger and returns afterwards."));
    parser.addOptions({dir, scale, seed, end, check});
    parser.process(app);
    // Every other option has a default value, so only the data folder can be missing.
    if (!parser.isSet(dir)) {
        std::fputs("lansui_generate: --data-dir is required\n", stderr);
        return 2;
    }

    LargeDataset::Options o;
    o.dataDir = parser.value(dir);
    // The key is derived from the data folder, and the same key later reopens the file for
    // --check.
    o.key = DataFolder::databaseKey(o.dataDir);
    bool ok = false;
    // Text that is not a number, such as "big", fails the conversion and ends the program with
    // code 2.
    o.scale = parser.value(scale).toDouble(&ok);
    if (!ok) {
        std::fputs("lansui_generate: --scale needs a number\n", stderr);
        return 2;
    }
    o.seed = parser.value(seed).toULongLong(&ok);
    if (!ok) {
        std::fputs("lansui_generate: --seed needs a whole number\n", stderr);
        return 2;
    }
    o.end = QDate::fromString(parser.value(end), Qt::ISODate);
    QElapsedTimer timer;
    timer.start();
    // The timer is captured by reference and lives until main returns. The \r makes each report
    // overwrite the last one; for example, 30,000 of 60,000 documents shows " 50%".
    o.progress = [&timer](qint64 done, qint64 total) {
        std::fprintf(stderr, "\rwriting documents: %3lld%%  %5.1f s", done * 100 / total,
                     double(timer.elapsed()) / 1000.0);
        std::fflush(stderr);
    };
    try {
        const LargeDataset::Summary s = LargeDataset::generate(o);
        // Ends the overwritten progress line. Progress goes to stderr and the summary to stdout,
        // so a script can capture the summary alone.
        std::fprintf(stderr, "\n");
        std::printf("%lld items, %lld documents, %lld lines, %lld ledger rows, %lld stock rows "
                    "in %.1f s\n",
                    s.items, s.documents, s.lines, s.ledgerRows, s.stockRows,
                    double(timer.elapsed()) / 1000.0);
        if (parser.isSet(check)) {
            // A separate Database is opened after generate has returned, so the check reads the
            // complete file as it was written.
            Database db;
            db.open(o.dataDir + QStringLiteral("/Data/db.edb"), o.key);
            const QStringList problems = LargeDataset::checkConsistency(db);
            for (const QString& p : problems)
                std::printf("%s\n", p.toUtf8().constData());
            std::printf(problems.isEmpty() ? "consistent\n" : "NOT consistent\n");
            return problems.isEmpty() ? 0 : 1;
        }
    } catch (const DatabaseError& e) {
        std::fprintf(stderr, "\nlansui_generate: %s\n", e.message().toUtf8().constData());
        return 1;
    }
    return 0;
}
