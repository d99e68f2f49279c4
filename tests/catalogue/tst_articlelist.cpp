#include "CatalogueFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "catalogue/TfrmArticle_M.h"
#include "widgets/EditCycle.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QtTest>

using namespace fixture;

// How the item list follows the work without reading every item again: a
// title sort moves the rows and keeps the view on the same record; a new
// item is read alone and appended; an item whose accessories changed is
// read again alone.
class TestArticleList : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    void sortKeepsTheCurrentRecord() {
        TestDatabase t;
        for (const char* name : {"铅笔", "报纸", "茶杯", "档案袋", "剪刀"})
            addItem(t.db(), QString::number(t.db().scalar("select count(*) from UArticle").toInt() + 1),
                    QString::fromUtf8(name));
        TfrmArticle_M w;
        showActive(&w);
        EditCycle* c = w.cycle();
        RowSetModel* m = c->model();
        SortableGrid* grid = w.grid();
        c->setCurrentRow(2); // 茶杯
        const int name = m->columnOf("物品名称");
        grid->setColumnWidth(name, 333);

        m->toggleSort(name);
        QStringList names;
        for (int r = 0; r < m->dataRowCount(); ++r)
            names << m->text(r, "物品名称");
        QCOMPARE(names, (QStringList{"报纸", "茶杯", "档案袋", "剪刀", "铅笔"})); // by pinyin
        QCOMPARE(c->currentRow(), 1);
        QCOMPARE(c->value("物品名称"), QStringLiteral("茶杯"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(grid->columnWidth(name), 333); // a sort is no reload

        c->setCurrentRow(0); // 报纸
        m->toggleSort(name);
        QCOMPARE(m->sortSpec(), QStringLiteral("物品名称 DESC"));
        QCOMPARE(m->text(0, "物品名称"), QStringLiteral("铅笔"));
        QCOMPARE(c->currentRow(), 4);
        QCOMPARE(grid->currentIndex().row(), 4);
        QCOMPARE(c->value("物品名称"), QStringLiteral("报纸"));
    }

    void newItemIsAppended() {
        TestDatabase t;
        addItem(t.db(), "1", "铅笔");
        addItem(t.db(), "2", "报纸");
        TfrmArticle_M w;
        showActive(&w);
        EditCycle* c = w.cycle();
        // Changed behind the list's back: a list read again would show it.
        t.db().exec("update UArticle set AName = '改名' where theNum = '2'");

        c->append();
        c->setValue("物品编码", "3");
        c->setValue("物品名称", "茶杯");
        c->setValue("单位", "个");
        c->setValue("单价", "8");
        QVERIFY(c->save());
        RowSetModel* m = c->model();
        QCOMPARE(m->dataRowCount(), 3);
        QCOMPARE(m->text(1, "物品名称"), QStringLiteral("报纸")); // not read again
        // The new row as the list statement gives it, current.
        QCOMPARE(c->currentRow(), 2);
        QCOMPARE(m->text(2, "物品名称"), QStringLiteral("茶杯"));
        QCOMPARE(m->text(2, "thePY"), QStringLiteral("CB"));
        QCOMPARE(m->text(2, "附件数量"), QStringLiteral("0"));
        QCOMPARE(m->text(2, "theYJ"), QStringLiteral("否"));
        QCOMPARE(m->text(2, "ID"), t.db().scalar("select ID from UArticle where theNum='3'").toString());

        // After a title sort the list is read again (the new row's place is
        // the engine's order, not the sort's).
        m->toggleSort(m->columnOf("物品名称"));
        c->append();
        c->setValue("物品编码", "4");
        c->setValue("物品名称", "剪刀");
        c->setValue("单位", "把");
        c->setValue("单价", "5");
        QVERIFY(c->save());
        QCOMPARE(m->sortSpec(), QString());
        QCOMPARE(m->dataRowCount(), 4);
        QCOMPARE(m->text(1, "物品名称"), QStringLiteral("改名"));
        QCOMPARE(c->value("物品名称"), QStringLiteral("剪刀"));
    }

    void accessoriesReadOneRowAgain() {
        TestDatabase t;
        const qint64 pencil = addItem(t.db(), "1", "铅笔");
        addItem(t.db(), "2", "报纸");
        TfrmArticle_M w;
        showActive(&w);
        EditCycle* c = w.cycle();
        RowSetModel* m = c->model();
        m->toggleSort(m->columnOf("物品名称")); // 报纸 铅笔
        t.db().exec("update UArticle set FJCount = 3 where ID = ?", {pencil});
        t.db().exec("update UArticle set AName = '改名' where theNum = '2'");

        w.myRefAt(pencil);
        QCOMPARE(m->sortSpec(), QStringLiteral("物品名称 ASC"));
        QCOMPARE(c->currentRow(), 1);
        QCOMPARE(m->text(1, "附件数量"), QStringLiteral("3"));
        QCOMPARE(m->text(0, "物品名称"), QStringLiteral("报纸")); // only that row was read
    }
};

QTEST_MAIN(TestArticleList)
#include "tst_articlelist.moc"
