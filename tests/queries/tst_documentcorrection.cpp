#include "CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "widgets/TfrmMCount.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"

#include <QtTest>

using namespace corrfixture;
namespace DC = DocumentCorrection;

namespace {
const DocumentKind& kind(const char* code) {
    return *DocumentKind::byCode(QLatin1String(code));
}

// The ledger rows of a document: type, in, out, stock after.
QStringList ledger(Database& db, const QString& number) {
    QStringList out;
    const RowSet rs = db.query(
        "select theType, SID, theIn, theOut, KCCount from UWList where theNum=? order by ID",
        {number});
    for (int i = 0; i < rs.count(); ++i)
        out << QStringList{rs.text(i, "theType"), rs.text(i, "theIn"), rs.text(i, "theOut"),
                           rs.text(i, "KCCount")}
                   .join(' ');
    return out;
}
} // namespace

class TestDocumentCorrection : public QObject {
    Q_OBJECT
private slots:
    void init() { RunDefaults::current().theFKC = false; }
    void cleanup() { RunDefaults::current().theFKC = false; }

    // Each kind: its line corrected from 10 to a smaller and a larger
    // quantity, then deleted; a second document deleted whole.  Stock
    // follows (in both warehouses of a transfer) and always agrees with
    // the ledger.
    void correctAndDeleteEveryKind_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("sign"); // what a line does to the main warehouse
        QTest::newRow("request") << "sq" << 0;
        QTest::newRow("purchase-in") << "cg" << 1;
        QTest::newRow("return-out") << "th" << -1;
        QTest::newRow("requisition") << "ly" << -1;
        QTest::newRow("borrow") << "jy" << -1;
        QTest::newRow("return-in") << "gh" << 1;
        QTest::newRow("transfer") << "db" << -1;
        QTest::newRow("loss-out") << "bs" << -1;
        QTest::newRow("overflow-in") << "by" << 1;
    }
    void correctAndDeleteEveryKind() {
        QFETCH(QString, code);
        QFETCH(int, sign);
        TestDatabase t;
        Database& db = t.db();
        const DocumentKind& k = *DocumentKind::byCode(code);
        const bool transfer = k.stock == StockEffect::Transfer;
        const Stores s = stores(db);
        const auto stockIs = [&](double main) {
            QCOMPARE(stock(db, s.item, s.main), 100 + sign * main);
            QCOMPARE(stock(db, s.item, s.other), transfer ? 100 - sign * main : 100.0);
            QVERIFY(StockLedgerCheck::run(db).isEmpty());
        };
        const DC::Line line = document(db, k, s, "2404180001", 10);
        stockIs(10);
        for (const double n : {7.0, 12.0}) {
            DC::changeCount(k, line, n);
            stockIs(n);
            QCOMPARE(db.scalar("select theCount from " + k.lines()).toDouble(), n);
        }

        DC::deleteLine(k, line);
        stockIs(0);
        QCOMPARE(db.scalar("select theDel from " + k.lines()).toInt(), 1);
        // Deleting it again gives nothing back twice.
        DC::deleteLine(k, line);
        stockIs(0);
        DC::deleteHeader(k, "2404180001");
        QCOMPARE(db.scalar("select theDel from " + k.header).toInt(), 1);

        // A document of two lines goes whole, each line reversed.
        document(db, k, s, "2404180002", 3);
        corrfixture::line(db, k, s, "2404180002", 4);
        stockIs(7);
        QCOMPARE(DC::deleteDocument(k, "2404180002"), 2);
        stockIs(0);
        QCOMPARE(db.scalar("select count(*) from " + k.lines() + " where theDel=0").toInt(), 0);
        QCOMPARE(db.scalar("select theDel from " + k.header + " where theNum='2404180002'").toInt(),
                 1);
        QCOMPARE(db.scalar("select count(*) from UWList where theType=?", {DC::deletionText(k)})
                     .toInt(),
                 k.stock == StockEffect::None ? 0 : (transfer ? 6 : 3));
    }

    // With negative stock not allowed, a correction that would leave stock
    // below zero is refused, names item, warehouse and what would be left,
    // and writes nothing; allowed, it goes through.
    void negativeStockIsRefusedUnlessAllowed_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("action"); // "delete", "document" or a new quantity
        QTest::addColumn<QString>("message");
        const QString text = "0001 签字笔 在仓库“%1”的库存将为 %2，不允许负库存，没有修改！";
        QTest::newRow("purchase-in less") << "cg" << "1" << text.arg("总库", "-3");
        QTest::newRow("purchase-in deleted") << "cg" << "delete" << text.arg("总库", "-4");
        QTest::newRow("purchase-in whole") << "cg" << "document" << text.arg("总库", "-4");
        QTest::newRow("return-in deleted") << "gh" << "delete" << text.arg("总库", "-4");
        QTest::newRow("overflow-in less") << "by" << "2" << text.arg("总库", "-2");
        QTest::newRow("return-out more") << "th" << "6" << text.arg("总库", "-2");
        QTest::newRow("requisition more") << "ly" << "6" << text.arg("总库", "-2");
        QTest::newRow("borrow more") << "jy" << "6" << text.arg("总库", "-2");
        QTest::newRow("loss-out more") << "bs" << "6" << text.arg("总库", "-2");
        QTest::newRow("transfer deleted") << "db" << "delete" << text.arg("分库", "-4");
        QTest::newRow("transfer more") << "db" << "6" << text.arg("总库", "-2");
    }
    void negativeStockIsRefusedUnlessAllowed() {
        QFETCH(QString, code);
        QFETCH(QString, action);
        QFETCH(QString, message);
        TestDatabase t;
        Database& db = t.db();
        const DocumentKind& k = *DocumentKind::byCode(code);
        const Stores s = stores(db);
        const DC::Line line = document(db, k, s, "2404180001", 4);
        // Whatever the document left has gone elsewhere since.
        for (const qint64 sid : {s.main, s.other})
            DC::setStock(
                db.scalar("select ID from UWare where AID=? and SID=?", {s.item, sid}).toLongLong(),
                s.item, sid, 0);
        const qint64 ledgerBefore = ledgerRows(db);
        const auto apply = [&] {
            if (action == "delete")
                DC::deleteLine(k, line);
            else if (action == "document")
                DC::deleteDocument(k, line.number);
            else
                DC::changeCount(k, line, action.toDouble());
        };
        try {
            apply();
            QFAIL("not refused");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromStdString(e.what()), message);
        }
        QCOMPARE(stock(db, s.item, s.main), 0.0);
        QCOMPARE(stock(db, s.item, s.other), 0.0);
        QCOMPARE(ledgerRows(db), ledgerBefore);
        QCOMPARE(db.scalar("select theCount from " + k.lines() + " where theDel=0").toDouble(), 4.0);
        QCOMPARE(db.scalar("select theDel from " + k.header).toInt(), 0);

        RunDefaults::current().theFKC = true;
        apply();
        QVERIFY(stock(db, s.item, s.main) < 0 || stock(db, s.item, s.other) < 0);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    // As in the entry windows, a line is not kept at 0 or less: it is deleted.
    void quantityAboveZero_data() {
        QTest::addColumn<double>("typed");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("below") << -1.0;
    }
    void quantityAboveZero() {
        QFETCH(double, typed);
        TestDatabase t;
        const Stores s = stores(t.db());
        const DC::Line line = document(t.db(), kind("ly"), s, "2404180001", 4);
        const qint64 before = ledgerRows(t.db());
        try {
            DC::changeCount(kind("ly"), line, typed);
            QFAIL("not refused");
        } catch (const std::invalid_argument& e) {
            QCOMPARE(QString::fromStdString(e.what()), QString("0001 签字笔 数量不能小于或等于0！"));
        }
        QCOMPARE(ledgerRows(t.db()), before);
        QCOMPARE(t.db().scalar("select theCount from UOut_LY_Bill").toDouble(), 4.0);
        QVERIFY(StockLedgerCheck::lineProblems(t.db()).isEmpty());
        t.db().exec("update UOut_LY_Bill set theCount=0");
        QCOMPARE(StockLedgerCheck::lineProblems(t.db()),
                 QStringList{QString("领用出库单 2404180001 的明细（ID %1）数量为 0，不大于 0")
                                 .arg(line.id)});
    }

    void correctionLedgerRowsReverseThenBook_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("purchase-in 10->7")
            << "cg" << QStringList{"采购入库 10 0 110", "采购调整 0 10 100", "采购调整 7 0 107"};
        QTest::newRow("requisition 10->7")
            << "ly" << QStringList{"领用出库 0 10 90", "领用调整 10 0 100", "领用调整 0 7 93"};
    }
    void correctionLedgerRowsReverseThenBook() {
        QFETCH(QString, code);
        QFETCH(QStringList, rows);
        TestDatabase t;
        const Stores s = stores(t.db());
        const DC::Line line = document(t.db(), *DocumentKind::byCode(code), s, "2404180001", 10);
        DC::changeCount(*DocumentKind::byCode(code), line, 7);
        QCOMPARE(ledger(t.db(), "2404180001"), rows);
    }

    void unchangedQuantityWritesNothing() {
        TestDatabase t;
        const Stores s = stores(t.db());
        const DC::Line line = document(t.db(), kind("cg"), s, "2404180001", 8);
        const qint64 before = ledgerRows(t.db());
        DC::changeCount(kind("cg"), line, 8);
        QCOMPARE(ledgerRows(t.db()), before);
    }

    // Of a borrow or requisition line of 10, 4 came back: 4 or more may
    // stay, less is refused and writes nothing.
    void countNotBelowReturned_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("to");
        QTest::addColumn<bool>("refused");
        QTest::newRow("borrow to 3") << "jy" << 3.0 << true;
        QTest::newRow("borrow to 4") << "jy" << 4.0 << false;
        QTest::newRow("requisition to 1") << "ly" << 1.0 << true;
        QTest::newRow("requisition to 6") << "ly" << 6.0 << false;
    }
    void countNotBelowReturned() {
        QFETCH(QString, code);
        QFETCH(double, to);
        QFETCH(bool, refused);
        TestDatabase t;
        Database& db = t.db();
        const DocumentKind& k = *DocumentKind::byCode(code);
        const Stores s = stores(db);
        const DC::Line line = document(db, k, s, "2404180001", 10);
        db.exec("update " + k.lines() + " set GHCount=4");
        const qint64 before = ledgerRows(db);
        if (refused) {
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DC::changeCount(k, line, to));
            QCOMPARE(ledgerRows(db), before);
            QCOMPARE(db.scalar("select theCount from " + k.lines()).toDouble(), 10.0);
            QCOMPARE(db.transactionDepth(), 0);
        } else {
            DC::changeCount(k, line, to);
            QCOMPARE(db.scalar("select theCount from " + k.lines()).toDouble(), to);
        }
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void stockCorrectionWritesTheDifference_data() {
        QTest::addColumn<double>("to");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("8 -> 8") << 8.0 << QStringList{};
        QTest::newRow("8 -> 5") << 5.0 << QStringList{"库存调整 0 3 5"};
        QTest::newRow("8 -> 10.5") << 10.5 << QStringList{"库存调整 2.5 0 10.5"};
    }
    void stockCorrectionWritesTheDifference() {
        QFETCH(double, to);
        QFETCH(QStringList, rows);
        TestDatabase t;
        const Stores s = stores(t.db(), 8);
        const qint64 wareId =
            t.db().scalar("select ID from UWare where SID=?", {s.main}).toLongLong();
        t.db().exec("delete from UWList");
        DC::setStock(wareId, s.item, s.main, to);
        QCOMPARE(ledger(t.db(), QString()), rows);
        QCOMPARE(stock(t.db(), s.item, s.main), to);
    }

    // The quantity dialog as the stock list opens it.
    void quantityDialogOverwritesStock() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        const Stores s = stores(t.db(), 8);
        TfrmMCount d("签字笔 修改数量");
        d.target.aid = s.item;
        d.target.sid = s.main;
        d.target.table = "UWare";
        d.target.rowId = t.db().scalar("select ID from UWare where SID=?", {s.main}).toLongLong();
        QStringList refreshed;
        d.onSaved = [&](const QString& n) { refreshed << n; };
        d.setText("");
        QVERIFY(!d.BitBtn1Click());
        QCOMPARE(prompt->lastText(), QString("数量 不能为空！"));
        QCOMPARE(stock(t.db(), s.item, s.main), 8.0);
        d.setText("5");
        QVERIFY(d.BitBtn1Click());
        QCOMPARE(stock(t.db(), s.item, s.main), 5.0);
        QCOMPARE(refreshed, QStringList{QString()});
        QVERIFY(StockLedgerCheck::run(t.db()).isEmpty());
    }

    void transferLineDeleteTouchesBothWarehouses() {
        TestDatabase t;
        const Stores s = stores(t.db());
        const DC::Line line = document(t.db(), kind("db"), s, "2404180001", 3);
        DC::deleteLine(kind("db"), line);
        QCOMPARE(ledger(t.db(), "2404180001"),
                 (QStringList{"调拨出库 0 3 97", "调拨入库 3 0 103", "调拨删除 0 3 100",
                              "调拨删除 3 0 100"}));
    }

    // A borrow of 10, 4 of them returned: the borrow cannot be deleted while
    // its return stands (the 4 are in stock again through the return);
    // deleting the return lowers the returned quantity, then the borrow
    // gives back all it took out.
    void returnAndBorrowDeletion() {
        TestDatabase t;
        Database& db = t.db();
        const Stores s = stores(db);
        const DC::Line borrow = document(db, kind("jy"), s, "2404180001", 10);
        const DC::Line back = document(db, kind("gh"), s, "2404180002", 4);
        db.exec("update UOut_JC_Bill set GHCount=4");
        db.exec("update UIn_GH_Bill set JYID=?, JYT='UOut_JC_Bill'", {borrow.id});
        QCOMPARE(stock(db, s.item, s.main), 94.0);
        const qint64 rows = ledgerRows(db);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DC::deleteLine(kind("jy"), borrow));
        QCOMPARE(stock(db, s.item, s.main), 94.0);
        QCOMPARE(ledgerRows(db), rows);
        QCOMPARE(db.scalar("select theDel from UOut_JC_Bill").toInt(), 0);

        // A corrected return moves what came back of the borrow line with
        // it, but never past what was lent.
        DC::changeCount(kind("gh"), back, 6);
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 6.0);
        QCOMPARE(stock(db, s.item, s.main), 96.0);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DC::changeCount(kind("gh"), back, 11));
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 6.0);
        DC::deleteLine(kind("gh"), back);
        QCOMPARE(db.scalar("select GHCount from UOut_JC_Bill").toDouble(), 0.0);
        QCOMPARE(stock(db, s.item, s.main), 90.0);
        DC::deleteLine(kind("jy"), borrow);
        QCOMPARE(stock(db, s.item, s.main), 100.0);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void headerWithLinesIsRefused() {
        TestDatabase t;
        const Stores s = stores(t.db());
        const DC::Line line = document(t.db(), kind("cg"), s, "2404180001", 5);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DC::deleteHeader(kind("cg"), line.number));
        QCOMPARE(t.db().scalar("select theDel from UIn_CG").toInt(), 0);
        DC::deleteLine(kind("cg"), line);
        DC::deleteHeader(kind("cg"), line.number);
        QCOMPARE(t.db().scalar("select theDel from UIn_CG").toInt(), 1);
    }

    void badInputWritesNothing_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("two dots") << "1.2.3";
    }
    void badInputWritesNothing() {
        QFETCH(QString, typed);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DC::parseQuantity(typed));
        QCOMPARE(DC::parseQuantity("2.5"), 2.5);
    }

    // The new booking fails after the old one was reversed: all of it is
    // undone, so stock, ledger and the line keep the old quantity.
    void failedCorrectionLeavesNothingHalfDone() {
        TestDatabase t;
        Database& db = t.db();
        const Stores s = stores(db);
        const DC::Line line = document(db, kind("cg"), s, "2404180001", 10);
        const qint64 before = ledgerRows(db);
        TestDatabase::refuseInserts(db, "failing", "UWList", "NEW.theIn = 7", "disk full");
        QVERIFY_THROWS_EXCEPTION(DatabaseError, DC::changeCount(kind("cg"), line, 7));
        QCOMPARE(stock(db, s.item, s.main), 110.0);
        QCOMPARE(ledgerRows(db), before);
        QCOMPARE(db.scalar("select theCount from UIn_CG_Bill").toDouble(), 10.0);
    }

    // The returned line's table comes from the row: only the two returnable
    // line tables are accepted, and a refusal writes nothing.
    void returnPointingElsewhereIsRefused() {
        TestDatabase t;
        const Stores s = stores(t.db());
        const DC::Line back = document(t.db(), kind("gh"), s, "2404180001", 2);
        t.db().exec("update UIn_GH_Bill set JYID=1, JYT='UWare; --'");
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DC::deleteLine(kind("gh"), back));
        QCOMPARE(stock(t.db(), s.item, s.main), 102.0);
        QCOMPARE(t.db().scalar("select theDel from UIn_GH_Bill").toInt(), 0);
    }

    void priceRemarkAndDays() {
        TestDatabase t;
        Database& db = t.db();
        const Stores s = stores(db);
        const DC::Line cg = document(db, kind("cg"), s, "2404180001", 1);
        const DC::Line jy = document(db, kind("jy"), s, "2404180002", 1);
        db.exec("update UOut_JC_Bill set theGH=30");
        DC::changePrice(kind("cg"), cg.id, 3.25);
        DC::changeRemark(kind("cg"), cg.id, "O'Neil 的笔");
        DC::addBorrowDays(jy.id, 5);
        QCOMPARE(db.scalar("select APrice from UIn_CG_Bill").toDouble(), 3.25);
        QCOMPARE(db.scalar("select Remark from UIn_CG_Bill").toString(), QString("O'Neil 的笔"));
        QCOMPARE(db.scalar("select theGH from UOut_JC_Bill").toInt(), 35);
    }
};

QTEST_MAIN(TestDocumentCorrection)
#include "tst_documentcorrection.moc"
