#include "FaultCheck.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString key = QStringLiteral("lansui-faultharness");

// Runs the harness on the folder; returns its exit status, its output in out.
int harness(const QString& dir, int kills, QString& out) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(LANSUI_FAULTHARNESS), {"--kills", QString::number(kills), "--seed", "7",
                                                  "--data-dir", dir, "--max-delay", "300"});
    p.waitForFinished(120000);
    out = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void append(const QString& path, const QByteArray& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::Append));
    f.write(text);
}

} // namespace

class TestFaultHarness : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;
    QString journal() const { return dir_.path() + "/journal.txt"; }
    bool run_ = false;
    QString out_;

    // The folder after the short run (made once).
    QString sample() {
        if (!run_) {
            run_ = true;
            if (harness(dir_.path(), 20, out_) != 0)
                qWarning("%s", qPrintable(out_));
        }
        return dir_.path();
    }
    // A copy of the sample's database and journal in dir.
    void copySample(const QString& dir) {
        QDir().mkpath(dir + "/Data");
        QVERIFY(QFile::copy(sample() + "/Data/db.edb", dir + "/Data/db.edb"));
        QVERIFY(QFile::copy(journal(), dir + "/journal.txt"));
    }

private slots:
    // Twenty kills at random moments; after each the database is whole.
    // Every kind of document, corrections and imports were committed on the way.
    void shortRun() {
        sample();
        QVERIFY2(out_.contains("20 kills") && out_.contains(" 0 problems"), qPrintable(out_));
        QSet<QString> done;
        for (const QString& r : FaultCheck::committed(journal()))
            done << (r.startsWith("doc ") ? r.section(' ', 1, 1) : r.section(' ', 0, 0));
        for (const char* what : {"USQ", "UIn_CG", "UOut_LY", "UOut_JC", "UIn_GH", "UOut_TH",
                                 "UOut_BS", "UIn_BY", "UDB", "del", "count", "import"})
            QVERIFY2(done.contains(what), what);
    }

    // The checks find each kind of damage a torn save would leave.
    void findsDamage_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QByteArray>("journalLine");
        QTest::addColumn<QString>("expected");
        QTest::newRow("document without lines")
            << "DELETE FROM UOut_LY_Bill WHERE theNum = (SELECT min(theNum) FROM UOut_LY)"
            << QByteArray() << "UOut_LY: 1 documents without lines";
        QTest::newRow("lines without document")
            << "DELETE FROM UIn_CG WHERE theNum = (SELECT min(theNum) FROM UIn_CG)" << QByteArray()
            << "UIn_CG_Bill: ";
        // (Header numbers are unique in the schema itself.)
        QTest::newRow("line number used twice")
            << "INSERT INTO UOut_BS_Bill(theNum, AID, SID, theCount, myID, theDel) SELECT theNum, "
               "AID, SID, 0, myID, 1 FROM UOut_BS_Bill WHERE ID = (SELECT min(ID) FROM "
               "UOut_BS_Bill)"
            << QByteArray() << "UOut_BS_Bill: line 1 of 25";
        QTest::newRow("stock off the ledger")
            << "UPDATE UWare SET WCount = WCount + 1 WHERE ID = (SELECT min(ID) FROM UWare)"
            << QByteArray() << "ledger sum";
        QTest::newRow("committed document missing")
            << QString() << QByteArray("C doc UOut_BS 9912310001 2\n")
            << "UOut_BS 9912310001: saved with 2 lines, found 0 headers and 0 lines";
        QTest::newRow("committed deletion missing")
            << QString() << QByteArray("C del UDB_Bill VALID\n") << "deleted, found 0";
        QTest::newRow("committed import missing") << QString() << QByteArray("C import X9- 3\n")
                                                  << "import X9-: 3 items imported, found 0";
    }
    void findsDamage() {
        QFETCH(QString, sql);
        QFETCH(QByteArray, journalLine);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        copySample(dir.path());
        const QString journal = dir.path() + "/journal.txt";
        Database db;
        db.open(dir.path() + "/Data/db.edb", key);
        QCOMPARE(FaultCheck::verify(db, journal), QStringList());
        if (!sql.isEmpty())
            QVERIFY(db.exec(sql) > 0);
        // VALID: a transfer line that is not deleted.
        append(journal,
               QByteArray(journalLine)
                   .replace("VALID", db.scalar("SELECT min(ID) FROM UDB_Bill WHERE theDel = 0")
                                         .toString()
                                         .toUtf8()));
        const QStringList problems = FaultCheck::verify(db, journal);
        QVERIFY2(problems.join('\n').contains(expected), qPrintable(problems.join('\n')));
    }

    // A journal line the kill cut short is no record.
    void cutShortJournalLine() {
        QTemporaryDir dir;
        copySample(dir.path());
        const QString journal = dir.path() + "/journal.txt";
        append(journal, "C doc UOut_BS 9912310001 2");
        Database db;
        db.open(dir.path() + "/Data/db.edb", key);
        QCOMPARE(FaultCheck::verify(db, journal), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFaultHarness)
#include "tst_faultharness.moc"
