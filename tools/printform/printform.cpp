// Writes the printed form of one saved document to a PDF file, without
// opening a window: for looking at forms and for scripts.
//
//   lansui_printform --data-dir DIR --kind UIn_CG --num 2404190001 --out form.pdf

#include "data/DataFolder.h"
#include "data/DatabaseError.h"
#include "data/TfrmDM.h"
#include "queries/DocumentForms.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>

namespace {
int fail(const QString& message) {
    std::fprintf(stderr, "lansui_printform: %s\n", qPrintable(message));
    return 1;
}
} // namespace

int main(int argc, char* argv[]) {
    // Nothing is shown, so no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral("Writes a document's printed form as PDF."));
    p.addHelpOption();
    QCommandLineOption dir("data-dir", "data folder (holding Data/db.edb)", "DIR");
    QCommandLineOption kind("kind", "header table: " + DocumentForms::kinds().join(", "), "TABLE");
    QCommandLineOption num("num", "document number", "NUMBER");
    QCommandLineOption out("out", "PDF file to write", "FILE");
    p.addOptions({dir, kind, num, out});
    p.process(app);

    for (const QCommandLineOption& o : {dir, kind, num, out})
        if (!p.isSet(o))
            return fail(QStringLiteral("--%1 is required (see --help)").arg(o.names().first()));
    if (!DocumentForms::isKind(p.value(kind)))
        return fail(QStringLiteral("unknown kind \"%1\"; one of %2")
                        .arg(p.value(kind), DocumentForms::kinds().join(", ")));

    const QString database = QDir(p.value(dir)).filePath(QStringLiteral("Data/db.edb"));
    if (!QFileInfo::exists(database))
        return fail(QStringLiteral("no database at %1").arg(database));
    try {
        DM().db().open(database, DataFolder::databaseKey(p.value(dir)));
        QString error;
        if (!DocumentForms::exportPdf(p.value(kind), p.value(num), p.value(out), &error))
            return fail(error);
    } catch (const DatabaseError& e) {
        return fail(e.message());
    }
    return 0;
}
