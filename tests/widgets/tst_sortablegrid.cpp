#include "TestDatabase.h"
#include "data/Database.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QColor>
#include <QFont>
#include <QHeaderView>
#include <QtTest>

namespace {
QStringList column(const RowSetModel& m, const QString& name) {
    QStringList out;
    const int c = m.columnOf(name);
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, c)).toString();
    return out;
}

void clickTitle(SortableGrid& g, int section) {
    QHeaderView* h = g.horizontalHeader();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2,
                    h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}
} // namespace

class TestSortableGrid : public QObject {
    Q_OBJECT
private slots:
    void titleClickSortsLoadedRows() {
        TestDatabase t;
        Database& db = t.db();
        db.exec("insert into UArticle(AName, APrice) values('钳子', 12), ('扳手', 0.3), "
                "('安全帽', 2.5), ('', NULL)");
        db.exec("update UArticle set APrice = 0.1 + 0.2 where AName = '扳手'");
        RowSetModel m;
        m.setRowSet(
            db.query("select AName as 物品名称, APrice as 单价, ID from UArticle order by ID"));
        SortableGrid g;
        g.setRowSetModel(&m);
        g.setHiddenColumns({"ID"});
        g.setTitleSort(true);
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));

        // Numbers in their shortest form, right-aligned.
        QCOMPARE(column(m, "单价"), (QStringList{"12", "0.3", "2.5", ""}));
        QCOMPARE(m.data(m.index(0, 1), Qt::TextAlignmentRole).toInt(),
                 int(Qt::AlignRight | Qt::AlignVCenter));
        QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ForegroundRole).isValid());

        // The rows change under the grid only: remove them from the table.
        db.exec("delete from UArticle");

        clickTitle(g, 1);
        QCOMPARE(column(m, "单价"), (QStringList{"", "0.3", "2.5", "12"}));
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::red));
        QVERIFY(m.headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());

        clickTitle(g, 1);
        QCOMPARE(column(m, "单价"), (QStringList{"12", "2.5", "0.3", ""}));
        QCOMPARE(m.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::blue));
        QCOMPARE(m.sortSpec(), QStringLiteral("单价 DESC"));

        // Another title: ascending by pinyin, the first title back to regular.
        clickTitle(g, 0);
        QCOMPARE(column(m, "物品名称"), (QStringList{"", "安全帽", "扳手", "钳子"}));
        QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::red));
        QVERIFY(!m.headerData(1, Qt::Horizontal, Qt::ForegroundRole).isValid());
        QVERIFY(!m.headerData(1, Qt::Horizontal, Qt::FontRole).isValid());
        // Hidden columns stay hidden across the reset of a sort.
        QVERIFY(g.isColumnHidden(2));

        // Without title sorting a click changes nothing.
        g.setTitleSort(false);
        clickTitle(g, 0);
        QCOMPARE(m.sortSpec(), QStringLiteral("物品名称 ASC"));
    }

    // Every row is measured, also those far below the view, and a sort that
    // brings the widest value up does not cut it; the last column fills the
    // remaining width.
    void columnsFitAllRowsAndFillTheWidth() {
        QVector<QVector<QVariant>> rows;
        const QString wide = QStringLiteral("WX-2024-000000123456");
        for (int i = 0; i < 3000; ++i)
            rows.append({i == 2500 ? wide : QString::number(i % 10), QStringLiteral("备")});
        RowSetModel m;
        m.setRowSet(RowSet({"物品编码", "备注"}, {}, rows));
        SortableGrid g;
        g.setRowSetModel(&m);
        g.setTitleSort(true);
        g.resize(700, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int needed = g.fontMetrics().horizontalAdvance(wide);
        QVERIFY2(g.columnWidth(0) >= needed + 8,
                 qPrintable(QString("%1 < %2").arg(g.columnWidth(0)).arg(needed)));
        clickTitle(g, 0);
        clickTitle(g, 0); // descending: the wide code comes first
        QCOMPARE(m.text(0, "物品编码"), wide);
        QVERIFY(g.columnWidth(0) >= needed + 8);
        QHeaderView* h = g.horizontalHeader();
        QCOMPARE(h->sectionPosition(1) + h->sectionSize(1), g.viewport()->width());
    }
};

QTEST_MAIN(TestSortableGrid)
#include "tst_sortablegrid.moc"
