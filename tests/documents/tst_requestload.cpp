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
