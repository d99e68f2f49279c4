#include "DocumentFixture.h"
#include "TestDatabase.h"
#include "documents/EntryLines.h"
#include "documents/RequestLoad.h"

#include <QtTest>

using namespace docfixture;

namespace {

// A request "2404190001" by 张三 with the given line counts (item, count);
// returns the IDs of its lines.
QList<qint64> request(Database& db, const QList<QPair<qint64, double>>& lines) {
    db.exec("insert into USQ(theNum, theUser, myDate, theSQPro, theBGPro, Remark, theDate, "
            "DName, theDel) values('2404190001', '系统管理员', '2024-04-19', '张三', '李四', "
            "'下月用', '2024-04-19', '行政部', 0)");
    QList<qint64> ids;
    int n = 0;
    for (const auto& l : lines) {
        db.exec("insert into USQ_Bill(theNum, AID, APrice, theCount, Remark, myID, theDel, theCG, "
                "theLY, theJY) values('2404190001', ?, 1.5, ?, '急用', ?, 0, 0, 0, 0)",
                {l.first, l.second, ++n});
        ids << db.lastInsertId();
    }
    return ids;
}

} // namespace

class TestRequestLoad : public QObject {
    Q_OBJECT
private slots:
    // People, remark and the valid lines with their links, into the columns
    // of the kind; a deleted line stays out.
    void readsAndFills() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        const qint64 ink = addItem(db, "0002", "墨水", "MS");
        const QList<qint64> ids = request(db, {{pen, 2}, {ink, 0.2}, {ink, 9}});
        db.exec("update USQ_Bill set theDel=1 where ID=?", {ids[2]});

        const RequestLoad::Request r = RequestLoad::read(db, "2404190001");
        QVERIFY(r.found);
        QCOMPARE(r.requester, QStringLiteral("张三"));
        QCOMPARE(r.handler, QStringLiteral("李四"));
        QCOMPARE(r.department, QStringLiteral("行政部"));
        QCOMPARE(r.remark, QStringLiteral("下月用"));
        QCOMPARE(r.lines.size(), 2);

        EntryLines lines(EntryKind::of("cg"));
        lines.setCurrent(2, EntryLines::Code);
        QCOMPARE(
            RequestLoad::fill(lines, r,
                              [](const RequestLoad::Line& l) {
                                  return QHash<int, QString>{{EntryLines::Remark, l.remark + "!"}};
                              }),
            0);
        QStringList second;
        for (int c = 1; c <= 10; ++c)
            second << lines.cell(3, c);
        QCOMPARE(second, QStringList({"0002", "墨水", "A4", "个", "1.5", "0.2", "0.3", "急用!",
                                      QString::number(ink), QString::number(ids[1])}));
        QCOMPARE(lines.cell(2, 10), QString::number(ids[0]));
        QVERIFY(lines.cell(1, 1).isEmpty());
        QCOMPARE(lines.row(), 4);

        QVERIFY(!RequestLoad::read(db, "2404190009").found);
    }

    // A conversion loads what is still outstanding for its own counter; a
    // line with nothing left stays out and is counted.
    void loadsWhatIsOutstanding_data() {
        QTest::addColumn<QString>("converted");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<int>("done");
        QTest::newRow("purchase") << "theCG" << QStringList{"3"} << 1;
        QTest::newRow("requisition") << "theLY" << QStringList{"4.9", "0.3"} << 0;
        QTest::newRow("borrow: nothing left") << "theJY" << QStringList{} << 2;
        QTest::newRow("as asked") << "" << QStringList{"5", "0.3"} << 0;
    }
    void loadsWhatIsOutstanding() {
        QFETCH(QString, converted);
        QFETCH(QStringList, counts);
        QFETCH(int, done);
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        const QList<qint64> ids = request(db, {{pen, 5}, {pen, 0.3}});
        db.exec("update USQ_Bill set theCG=2, theLY=0.1, theJY=5 where ID=?", {ids[0]});
        db.exec("update USQ_Bill set theCG=0.1+0.2, theJY=0.3 where ID=?", {ids[1]});
        const RequestLoad::Request r = RequestLoad::read(db, "2404190001", converted);
        QStringList read;
        for (const RequestLoad::Line& l : r.lines)
            read << l.count;
        QCOMPARE(read, counts);
        QCOMPARE(r.doneLines, done);
        if (converted == "theCG")
            QCOMPARE(r.lines[0].amount, QString("4.5")); // 1.5 each
        if (converted == "theJY")
            QCOMPARE(RequestLoad::nothingOutstandingText("2404190001", converted),
                     QStringLiteral("申请单 2404190001 的物品已全部借用，没有需要载入的物品！"));
    }

    // The grid ends at line 99: what finds no room is counted, not lost silently.
    void fullGrid() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB");
        request(db, {{pen, 1}, {pen, 2}, {pen, 3}});
        EntryLines lines(EntryKind::of("ly"));
        lines.setCurrent(98, EntryLines::Code);
        QCOMPARE(RequestLoad::fill(lines, RequestLoad::read(db, "2404190001")), 1);
        QCOMPARE(lines.cell(99, EntryLines::Count), QStringLiteral("2"));
        QVERIFY(!lines.cell(99, 11).isEmpty()); // requisition's request column
    }
};

QTEST_GUILESS_MAIN(TestRequestLoad)
#include "tst_requestload.moc"
