#include "LargeDataset.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Schema.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString key = QStringLiteral("generator-key");

LargeDataset::Summary make(const QString& dir, double scale, quint64 seed) {
    LargeDataset::Options o;
    o.dataDir = dir;
    o.key = key;
    o.scale = scale;
    o.seed = seed;
    o.end = QDate(2026, 6, 30);
    return LargeDataset::generate(o);
}

QString dbPath(const QTemporaryDir& dir) { return dir.path() + QStringLiteral("/Data/db.edb"); }

// A digest of the rows that the seed decides.
QByteArray digest(Database& db) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const char* sql : {"select * from UArticle order by ID", "select * from UWList order by ID",
                            "select * from UWare order by ID", "select * from UOut_JC_Bill order by ID",
                            "select * from SPerson order by ID"}) {
        const RowSet rs = db.query(QLatin1String(sql));
        for (int r = 0; r < rs.count(); ++r)
            for (int c = 0; c < rs.columns().size(); ++c)
                h.addData(rs.text(r, c).toUtf8().append('\x1f'));
    }
    return h.result();
}

qint64 count(Database& db, const QString& sql) { return db.scalar(sql).toLongLong(); }

} // namespace

class TestGenerate : public QObject {
    Q_OBJECT
private slots:
    void smallScaleIsConsistentAndComplete();
    void sameSeedSameData();
    void checkFindsFaults_data();
    void checkFindsFaults();
    void existingFileIsLeftAlone();
};

void TestGenerate::smallScaleIsConsistentAndComplete() {
    QTemporaryDir dir;
    const LargeDataset::Summary s = make(dir.path(), 0.01, 7);
    QVERIFY(!QFile::exists(dbPath(dir) + QStringLiteral(".new")));
    Database db;
    db.open(dbPath(dir), key);
    QCOMPARE(db.schemaVersion(), Schema::currentVersion);

    const QStringList problems = LargeDataset::checkConsistency(db);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));

    QCOMPARE(count(db, "select count(*) from UArticle"), qint64(200));
    QCOMPARE(s.items, qint64(200));
    QCOMPARE(count(db, "select count(*) from SStorage"), qint64(10));
    QCOMPARE(count(db, "select count(*) from SLW where UID=1"), qint64(10));
    QCOMPARE(count(db, "select count(*) from UWList"), s.ledgerRows);
    QCOMPARE(count(db, "select count(*) from UWare"), s.stockRows);
    qint64 documents = 0, lines = 0;
    for (const QString& t : Schema::documentTables()) {
        const qint64 n = count(db, QStringLiteral("select count(*) from %1").arg(t));
        QVERIFY2(n > 0, qPrintable(t));
        documents += n;
        lines += count(db, QStringLiteral("select count(*) from %1_Bill").arg(t));
        // Numbers as NewNum gives them: yymmdd of the entry date, then four digits.
        QCOMPARE(count(db, QStringLiteral("select count(*) from %1 where theNum <> "
                                          "substr(theDate,3,2)||substr(theDate,6,2)||"
                                          "substr(theDate,9,2)||substr(theNum,7)")
                               .arg(t)),
                 qint64(0));
        QCOMPARE(count(db, QStringLiteral("select count(*) from (select theNum from %1 group by "
                                          "theNum having count(*) > 1) d")
                               .arg(t)),
                 qint64(0));
    }
    QCOMPARE(documents, s.documents);
    QCOMPARE(lines, s.lines);
    QVERIFY(documents > 500);

    // What the alerts and the return-in windows need to find.
    QVERIFY(count(db, "select count(*) from UOut_JC_Bill where GHCount > 0 and GHCount < theCount") > 0);
    QVERIFY(count(db, "select count(*) from UOut_JC_Bill b join UOut_JC h on h.theNum=b.theNum "
                      "where b.GHCount < b.theCount and julianday('2026-06-30') - "
                      "julianday(h.myDate) > b.theGH") > 0);
    QVERIFY(count(db, "select count(*) from UWare w join UArticle a on a.ID=w.AID "
                      "where a.theYJ='是' and w.WCount < a.YJMin") > 0);
    QCOMPARE(count(db, "select count(*) from UWare where WCount < 0"), qint64(0));
    QCOMPARE(db.scalar("select max(theDate) from UWList").toString(), QStringLiteral("2026-06-30"));
    QCOMPARE(db.scalar("select min(theDate) from UWList").toString().left(4), QStringLiteral("2016"));
}

void TestGenerate::sameSeedSameData() {
    QTemporaryDir a, b, c;
    make(a.path(), 0.004, 3);
    make(b.path(), 0.004, 3);
    make(c.path(), 0.004, 4);
    QByteArray da, db_, dc;
    for (auto [dir, out] : {std::pair{&a, &da}, std::pair{&b, &db_}, std::pair{&c, &dc}}) {
        Database db;
        db.open(dbPath(*dir), key);
        *out = digest(db);
    }
    QCOMPARE(da, db_);
    QVERIFY(da != dc);
}

void TestGenerate::checkFindsFaults_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("reported");
    QTest::newRow("stock off") << "update UWare set WCount = WCount + 1 where ID = 3"
                               << "ledger sum";
    QTest::newRow("ledger figure off")
        << "update UWList set KCCount = KCCount + 1 where ID = 5" << "balance";
    QTest::newRow("return count off")
        << "update UOut_JC_Bill set GHCount = GHCount + 1 where ID = 2" << "UOut_JC_Bill line 2";
    QTest::newRow("line without document")
        << "update UOut_LY set theDel = 1 where ID = 1" << "UOut_LY_Bill:";
}

void TestGenerate::checkFindsFaults() {
    QFETCH(QString, fault);
    QFETCH(QString, reported);
    static QTemporaryDir dir;
    static const bool made = (make(dir.path(), 0.004, 5), true);
    Q_UNUSED(made);
    const QString copy = dir.path() + QStringLiteral("/copy.edb");
    QFile::remove(copy);
    QVERIFY(QFile::copy(dbPath(dir), copy));
    Database db;
    db.open(copy, key);
    QVERIFY(LargeDataset::checkConsistency(db).isEmpty());
    QCOMPARE(db.exec(fault), 1);
    const QString problems = LargeDataset::checkConsistency(db).join(QLatin1Char('\n'));
    QVERIFY2(problems.contains(reported), qPrintable(problems));
}

void TestGenerate::existingFileIsLeftAlone() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("Data")));
    QFile f(dbPath(dir));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("mine");
    f.close();
    QVERIFY_THROWS_EXCEPTION(DatabaseError, make(dir.path(), 0.004, 1));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("mine"));
}

QTEST_GUILESS_MAIN(TestGenerate)
#include "tst_generate.moc"
