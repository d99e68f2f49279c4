/*
 * Qt Test cases for StockLedgerCheck::run, which compares each item and warehouse stock row in
 * UWare with its UWList ledger rows and returns a StockDisagreement for every pair that does not
 * agree. Movements are booked through book(), so a clean run gives an empty list; each failing
 * case then damages one table by SQL and checks the stock and ledger sum that are reported.
 */
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"

#include <QtTest>

class TestStockLedgerCheck : public QObject {
    Q_OBJECT

    // Books a movement the way a document does: stock, then the ledger row.
    static void book(qint64 aid, qint64 sid, double in, double out) {
        // SaveWare receives the net change, while the ledger row keeps in and out apart, so the
        // ledger's in minus out follows the stock.
        DM().SaveWare(aid, in - out, sid);
        DM().mySaveUWList(QStringLiteral("采购入库"), QStringLiteral("2404190001"), sid, aid, in,
                          out);
    }

private slots:
    void consistentMovementsPass() {
        TestDatabase t;
        book(1, 1, 5, 0);
        book(1, 1, 0, 2);
        book(2, 1, 0.1, 0);
        book(2, 1, 0.2, 0);
        book(1, 2, 3, 0);
        // A stock row at zero without ledger rows is a pair never used.
        t.db().exec("INSERT INTO UWare(AID, SID, WCount) VALUES(3, 1, 0)");
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
    }

    void brokenPairsAreListed_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<double>("stock");
        QTest::addColumn<double>("ledgerSum");
        // The rows booked are 5 in and 2 out, so the ledger sum is 3. Removing the last row drops
        // the 2 out, giving 5. Setting the last KCCount to 4 leaves stock and sum both at 3, so
        // the check also compares that figure with the stock. A missing stock row is reported as
        // 0.
        QTest::newRow("stock altered") << "UPDATE UWare SET WCount = 9 WHERE AID = 1" << 9.0 << 3.0;
        QTest::newRow("ledger row removed")
            << "DELETE FROM UWList WHERE ID = (SELECT MAX(ID) FROM UWList)" << 3.0 << 5.0;
        QTest::newRow("last stock figure wrong")
            << "UPDATE UWList SET KCCount = 4 WHERE ID = (SELECT MAX(ID) FROM UWList)" << 3.0
            << 3.0;
        QTest::newRow("stock row missing") << "DELETE FROM UWare" << 0.0 << 3.0;
    }
    void brokenPairsAreListed() {
        QFETCH(QString, damage);
        QFETCH(double, stock);
        QFETCH(double, ledgerSum);
        TestDatabase t;
        book(1, 1, 5, 0);
        book(1, 1, 0, 2);
        t.db().exec(damage);
        const QList<StockDisagreement> found = StockLedgerCheck::run(t.db());
        QCOMPARE(found.size(), 1);
        QCOMPARE(found[0].aid, 1);
        QCOMPARE(found[0].sid, 1);
        QCOMPARE(found[0].stock, stock);
        QCOMPARE(found[0].ledgerSum, ledgerSum);
    }

    void stockWithoutLedgerIsListed() {
        TestDatabase t;
        t.db().exec("INSERT INTO UWare(AID, SID, WCount) VALUES(7, 1, 4)");
        const QList<StockDisagreement> found = StockLedgerCheck::run(t.db());
        QCOMPARE(found.size(), 1);
        QVERIFY(!found[0].hasLedger);
    }
};

QTEST_GUILESS_MAIN(TestStockLedgerCheck)
#include "tst_stockledgercheck.moc"
