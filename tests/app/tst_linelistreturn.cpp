/*
 * Drives a return started from a line list against a TestDatabase. Each row stocks one article,
 * writes an out document of the row's kind with a single line of 5 of which some are already back,
 * and triggers the list's G1 action. A ModalAnswer callback fills and saves the TfrmIn_GH window
 * that opens. The test then checks the stored returned count, the stock, the prompt text, that the
 * list read again, and that the stock ledger still balances. init replaces prompts and the printer
 * before each row, so no dialog or print job blocks the run.
 */
#include "../documents/ModalHelper.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/RegisterWindows.h"
#include "data/LoginContext.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"
#include "documents/EntryWindow.h"
#include "documents/TfrmIn_GH.h"
#include "queries/LineListWindow.h"
#include "widgets/ListModel.h"

#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// A return started from a line list: the return-in window opens with the
// line's open count (also of a line partly returned), its save closes the
// line, and the list reads again; a line returned in full says so.
class TestLineListReturn : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWindows(); }
    void init() {
        ScriptedPrompt::install();
        // An empty printer lets the return window's save go through without printing.
        EntryWindow::setPrinter({});
    }

    void returnClosesTheLine_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("back");
        QTest::newRow("borrowed, nothing back") << "jy" << 0.0;
        QTest::newRow("requisitioned, nothing back") << "ly" << 0.0;
        QTest::newRow("borrowed, one back") << "jy" << 1.0;
        QTest::newRow("requisitioned, 2.5 back") << "ly" << 2.5;
        // 5 equals the line's theCount, so nothing is open and no return window is expected.
        QTest::newRow("borrowed, all back") << "jy" << 5.0;
    }
    void returnClosesTheLine() {
        QFETCH(QString, code);
        QFETCH(double, back);
        TestDatabase t;
        // Installed again after the database is built, to keep the pointer whose lastText the
        // checks read.
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        TestDatabase::grantStorages({"物品仓库"});
        const LineListKind& kind = *LineListKind::byCode(code);
        db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, thePY) "
                "values('0001', '文具', '钢笔', 'F', '支', 2, 'GB')");
        const qint64 pen = db.lastInsertId();
        // Stock of 10 in warehouse 1 plus a matching ledger row, so StockLedgerCheck finds stock
        // and ledger in step at the end.
        DM().SaveWare(pen, 10, 1);
        DM().mySaveUWList("库存调整", QString(), 1, pen, 10, 0);
        db.exec(QStringLiteral("insert into %1(theNum, theLYPro, DName, myDate, theDate, theDel, "
                               "SName, SID) values('2404020001', '张三', '办公室', '2024-04-02', "
                               "'2024-04-02', 0, '物品仓库', 1)")
                    .arg(kind.kind().header));
        // theCount is 5 and GHCount is the row's back, so the open count is 5 - back; for back 2.5
        // that is 2.5.
        db.exec(QStringLiteral("insert into %1(theNum, AID, SID, theCount, myID, thePrice, theDel, "
                               "GHCount) values('2404020001', ?, 1, 5, 1, 2, 0, ?)")
                    .arg(kind.kind().lines()),
                {pen, back});
        // The issue of the line: stock goes from 10 to 5, with the ledger-out row to match.
        DM().SaveWare(pen, -5, 1);
        DM().mySaveUWList(kind.kind().ledgerOut, "2404020001", 1, pen, 0, 5);

        LineListWindow w(kind);
        w.show();
        w.queryButton()->click();
        QCOMPARE(w.model()->dataRowCount(), 1);
        QString shownCount;
        // Reads the window before saving, because a successful save closes it.
        ModalAnswer answer([&shownCount](QWidget* modal) {
            auto* gh = qobject_cast<TfrmIn_GH*>(modal);
            // Any other dialog is rejected so it cannot block, and the callback returns false for
            // it.
            if (!gh) {
                if (auto* other = qobject_cast<QDialog*>(modal))
                    other->reject();
                return false;
            }
            shownCount = gh->returner()->text() + " " + gh->lines().cell(1, EntryLines::Count);
            gh->handler()->setText(QStringLiteral("赵六"));
            gh->saveButton()->click();
            // A refused save leaves it open; the test then fails, not hangs.
            const bool closed = !gh->isVisible();
            if (!closed)
                gh->reject();
            return closed;
        });
        // G1 in the line menu starts the return for the list's only row.
        w.lineMenu()->findChild<QAction*>("G1")->trigger();
        QCoreApplication::processEvents(); // the answer's turn, had nothing opened
        const double returned =
            db.scalar(QStringLiteral("select GHCount from %1").arg(kind.kind().lines())).toDouble();
        // Fully returned: no window opens, a message names the document and article, and GHCount
        // stays at 5.
        if (back == 5) {
            QVERIFY(!answer.ran());
            QCOMPARE(prompt->lastText(),
                     QStringLiteral("2404020001 钢笔 已全部归还，没有可归还的数量！"));
            QCOMPARE(returned, back);
        } else {
            // On failure the last prompt text is printed, so a refused save shows its reason.
            QVERIFY2(answer.ran(), qPrintable(prompt->lastText()));
            QCOMPARE(shownCount, "张三 " + QString::number(5 - back));
            QCOMPARE(prompt->lastText(), QStringLiteral("归还入库单 保存成功！"));
            // The save adds the open count to GHCount, so it reaches 5 whatever the row's back
            // was.
            QCOMPARE(returned, 5.0);
            // Stock was 5 after the issue, and the return adds 5 - back; for back 1 that is 5 + 4
            // = 9 = 10 - 1.
            QCOMPARE(db.scalar("select WCount from UWare where AID=? and SID=1", {pen}).toDouble(),
                     10.0 - back);
            // The list has read again: the line is closed.
            QCOMPARE(w.model()->text(0, "未还数量"), QStringLiteral("0"));
        }
        // Checked in both branches: a refused return must leave the ledger balanced too.
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }
};

QTEST_MAIN(TestLineListReturn)
#include "tst_linelistreturn.moc"
