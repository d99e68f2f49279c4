#include "CatalogueFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "catalogue/ArticleMaster.h"
#include "catalogue/TfrmAPY.h"
#include "catalogue/TfrmA_FJ.h"
#include "catalogue/TfrmA_In.h"
#include "catalogue/TfrmA_M.h"
#include "catalogue/TfrmA_YJ.h"
#include "data/GetPY.h"
#include "widgets/EditCycle.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace fixture;

namespace {
QString column(Database& db, const char* columns, qint64 id) {
    return db
        .scalar(QStringLiteral("select %1 from UArticle where ID=?").arg(QLatin1String(columns)),
                {id})
        .toString();
}
} // namespace

class TestArticleDialogs : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    void accessoriesKeepTheCount() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 id = addItem(db, "0001", "O'Neil 笔");
        const qint64 other = addItem(db, "0002", "尺");
        // Imported items may come without a count.
        db.exec("update UArticle set FJCount = NULL where ID=?", {id});
        db.exec("insert into UAccessory(AID, theName, theCount) values(?, '刻度贴', 4)", {other});

        TfrmA_FJ d;
        d.theAID = QString::number(id);
        d.theFrom = "Article_M";
        QSignalSpy closed(&d, &TfrmA_FJ::closed);
        showActive(&d);
        QCOMPARE(d.windowTitle(), QStringLiteral("0001 O'Neil 笔 附件管理"));
        QCOMPARE(d.grid()->toolTip(), QStringLiteral("亲，鼠标右键 有惊喜哟！"));
        QVERIFY(d.grid()->columnWidth(d.grid()->columnOf("备注")) >= 300); // and the rest
        QVERIFY(d.grid()->isColumnHidden(d.grid()->columnOf("ID")));
        QVERIFY(d.grid()->isColumnHidden(d.grid()->columnOf("AID")));
        QCOMPARE(d.countBox()->text(), QStringLiteral("1"));
        QCOMPARE(focusName(), QStringLiteral("theNameBox"));

        // Refusals, each with its box focused.
        d.countBox()->clear();
        d.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("附件名称 不能为空！"));
        QCOMPARE(focusName(), QStringLiteral("theNameBox"));
        type(d.nameBox(), "笔帽");
        d.saveButton()->click();
        QCOMPARE(prompt->lastText(), QStringLiteral("数量 不能为空！"));
        QCOMPARE(focusName(), QStringLiteral("theCountBox"));

        // Digits only; Enter walks on and saves from the remark.
        type(d.countBox(), "3x.");
        QCOMPARE(d.countBox()->text(), QStringLiteral("3"));
        QTest::keyClick(d.countBox(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("RemarkBox"));
        type(d.remarkBox(), "红'蓝");
        QTest::keyClick(d.remarkBox(), Qt::Key_Return);
        QCOMPARE(prompt->lastText(), QStringLiteral("0001 O'Neil 笔 附件管理 附件保存成功！"));
        QCOMPARE(column(db, "FJCount", id), QStringLiteral("3"));
        QCOMPARE(d.grid()->rowSetModel()->dataRowCount(), 1);
        QCOMPARE(d.grid()->rowSetModel()->text(0, "备注"), QStringLiteral("红'蓝"));
        QCOMPARE(d.nameBox()->text(), QString());
        QCOMPARE(d.remarkBox()->text(), QString());
        QCOMPARE(d.countBox()->text(), QStringLiteral("1"));
        QCOMPARE(focusName(), QStringLiteral("theNameBox"));

        type(d.nameBox(), "备芯");
        d.countBox()->setText("12");
        d.saveButton()->click();
        QCOMPARE(column(db, "FJCount", id), QStringLiteral("15"));

        // Deleting the current accessory (the first): No keeps it, Yes takes its count off.
        const int shown = prompt->shown.size();
        prompt->answers = {false, true};
        d.deleteAction()->trigger();
        QCOMPARE(prompt->shown.size(), shown + 1);
        QCOMPARE(prompt->lastText(), QStringLiteral("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(prompt->shown.last().caption, QStringLiteral("删除"));
        QCOMPARE(column(db, "FJCount", id), QStringLiteral("15"));
        d.grid()->setFocus();
        QTest::keyClick(d.grid(), Qt::Key_Delete);
        QCOMPARE(column(db, "FJCount", id), QStringLiteral("12"));
        QCOMPARE(d.grid()->rowSetModel()->text(0, "附件名称"), QStringLiteral("备芯"));
        QCOMPARE(db.scalar("select count(*) from UAccessory").toInt(), 2);
        QCOMPARE(column(db, "FJCount", other), QStringLiteral("0"));

        QTest::keyClick(&d, Qt::Key_Escape);
        QCOMPARE(closed.size(), 1);
        QCOMPARE(closed[0][0].toLongLong(), id);
    }

    void thresholds_data() {
        QTest::addColumn<QString>("min");
        QTest::addColumn<QString>("max");
        QTest::addColumn<bool>("alert");
        QTest::addColumn<QString>("stored");
        QTest::newRow("empty boxes store 0") << ""
                                             << "" << false << "0|0|否";
        QTest::newRow("digits only, switched on") << "5a"
                                                  << "1200.5" << true << "5|1200|是";
    }
    void thresholds() {
        QFETCH(QString, min);
        QFETCH(QString, max);
        QFETCH(bool, alert);
        QFETCH(QString, stored);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 id = addItem(db, "0001", "O'Neil 笔");
        const QString before = item(db, id);
        TfrmA_YJ d;
        d.theAID = QString::number(id);
        QSignalSpy saved(&d, &TfrmA_YJ::saved);
        showActive(&d);
        QCOMPARE(d.windowTitle(), QStringLiteral("0001 O'Neil 笔 预警设置"));
        QVERIFY(!d.boxes()->isEnabled());
        QCOMPARE(d.boxes()->edit("AName")->text(), QStringLiteral("O'Neil 笔"));
        QCOMPARE(d.minBox()->text(), QStringLiteral("9"));
        QCOMPARE(d.maxBox()->text(), QStringLiteral("99"));
        QVERIFY(!d.alertBox()->isChecked());
        QCOMPARE(focusName(), QStringLiteral("YJMinBox"));

        d.minBox()->clear();
        type(d.minBox(), min);
        QTest::keyClick(d.minBox(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("YJMaxBox"));
        d.maxBox()->clear();
        type(d.maxBox(), max);
        QTest::keyClick(d.maxBox(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("theYJBox"));
        if (alert)
            QTest::keyClick(d.alertBox(), Qt::Key_Space);
        QTest::keyClick(d.alertBox(), Qt::Key_Return);
        QCOMPARE(prompt->texts(), QStringList{"0001 O'Neil 笔 预警设置 预警设置 保存成功！"});
        QCOMPARE(column(db, "YJMin || '|' || YJMax || '|' || theYJ", id), stored);
        QCOMPARE(saved.size(), 1);
        QVERIFY(!d.isVisible());
        // Nothing else of the item changes.
        QCOMPARE(item(db, id).section('|', 0, 7), before.section('|', 0, 7));
    }

    void pinyinByHandUntilRenamed() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 id = addItem(db, "0001", "铅笔");
        const QString aid = QString::number(id);
        {
            TfrmAPY d;
            d.theAID = aid;
            d.theFrom = "2";
            QSignalSpy saved(&d, &TfrmAPY::saved);
            showActive(&d);
            QCOMPARE(d.windowTitle(), QStringLiteral("修改物品拼音码"));
            QVERIFY(!d.boxes()->isEnabled());
            QCOMPARE(d.boxes()->boxesInOrder().first()->objectName(), QStringLiteral("theNumBox"));
            QCOMPARE(d.boxes()->edit("theNum")->text(), QStringLiteral("0001"));
            QCOMPARE(d.pinyinBox()->text(), QStringLiteral("X"));
            QCOMPARE(focusName(), QStringLiteral("thePYBox"));
            d.pinyinBox()->clear();
            QTest::keyClick(d.pinyinBox(), Qt::Key_Return);
            QCOMPARE(prompt->texts(), QStringList{"拼音码 不能为空！"});
            QCOMPARE(focusName(), QStringLiteral("thePYBox"));
            type(d.pinyinBox(), "qb'2");
            QTest::keyClick(d.pinyinBox(), Qt::Key_Return);
            QCOMPARE(column(db, "thePY", id), QStringLiteral("qb'2"));
            QCOMPARE(saved.size(), 1);
            QCOMPARE(saved[0][0].toLongLong(), id);
            QVERIFY(!d.isVisible());
        }

        // A modification in the item master computes it from the name again.
        EditCycle c(ArticleMaster::descriptor(), db);
        c.myRef();
        QVERIFY(c.modify());
        c.setValue("物品名称", "红铅笔");
        QVERIFY(c.save());
        QCOMPARE(column(db, "thePY", id), QStringLiteral("HQB"));

        // And so does 物品信息.
        db.exec("update UArticle set thePY='qb2' where ID=?", {id});
        TfrmA_M d;
        d.theAID = aid;
        d.theFrom = "2";
        QSignalSpy saved(&d, &TfrmA_M::saved);
        showActive(&d);
        QCOMPARE(d.windowTitle(), QStringLiteral("物品信息"));
        QCOMPARE(focusName(), QStringLiteral("ATypeBox"));
        // A category no longer in the list stays the item's.
        QCOMPARE(d.boxes()->category()->placeholderText(), QStringLiteral("文具"));
        QCOMPARE(d.boxes()->edit("APrice")->text(), QStringLiteral("12.5"));
        QLineEdit* name = d.boxes()->edit("AName");
        name->selectAll();
        type(name, "蓝铅笔");
        d.saveButton()->click();
        QVERIFY(prompt->shown.size() == 1);
        QCOMPARE(column(db, "AType || AName || thePY", id), QStringLiteral("文具蓝铅笔LQB"));
        QCOMPARE(saved.size(), 1);
        QVERIFY(!d.isVisible());
    }

    void modifyDialogChecks_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: saved
        QTest::newRow("no code") << "theNum"
                                 << ""
                                 << "物品编码 不能为空！";
        QTest::newRow("no name") << "AName"
                                 << " "
                                 << "物品名称 不能为空！";
        QTest::newRow("no unit") << "AUnit"
                                 << ""
                                 << "单位 不能为空！";
        QTest::newRow("no price") << "APrice"
                                  << ""
                                  << "单价 不能为空！";
        QTest::newRow("price a lone dot") << "APrice"
                                          << "."
                                          << "单价 必须是数字！";
        QTest::newRow("another item's code") << "theNum"
                                             << "O'2"
                                             << "物品编码 添加重复！";
        QTest::newRow("own code kept") << "theNum"
                                       << "0001"
                                       << "";
    }
    void modifyDialogChecks() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        const qint64 id = addItem(db, "0001", "铅笔");
        addItem(db, "O'2", "尺");
        const QString before = item(db, id);
        TfrmA_M d;
        d.theAID = QString::number(id);
        showActive(&d);
        d.boxes()->edit(box)->setText(text);
        d.saveButton()->click();
        if (message.isEmpty()) {
            QVERIFY(prompt->shown.isEmpty());
            QCOMPARE(column(db, "theNum", id), text);
            QVERIFY(!d.isVisible());
        } else {
            QCOMPARE(prompt->texts(), QStringList{message});
            QCOMPARE(focusName(), box + "Box");
            QCOMPARE(item(db, id), before);
            QVERIFY(d.isVisible());
        }
    }

    void missingItem() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        TfrmA_M d;
        d.theAID = "999";
        QSignalSpy saved(&d, &TfrmA_M::saved);
        showActive(&d);
        const QStringList typed = {"0001", "笔", "支", "1"};
        const QStringList boxes = {"theNum", "AName", "AUnit", "APrice"};
        for (int i = 0; i < boxes.size(); ++i) {
            QCOMPARE(d.boxes()->edit(boxes[i])->text(), QString());
            d.boxes()->edit(boxes[i])->setText(typed[i]);
        }
        d.saveButton()->click();
        QCOMPARE(prompt->texts(), QStringList{"该物品已不存在，没有保存！"});
        QVERIFY(saved.isEmpty());
        QCOMPARE(t.db().scalar("select count(*) from UArticle").toInt(), 0);
    }

    void quickCreateHandsItemToOpener() {
        TestDatabase t; // working date 2024-04-19
        auto* prompt = ScriptedPrompt::install();
        Database& db = t.db();
        db.exec("insert into UAType(theName) values('办公用品')");
        addItem(db, "2404190001", "笔", "2024-04-19");
        TfrmA_In d;
        d.theFrom = "CG";
        QList<Article> created;
        connect(&d, &TfrmA_In::created, this, [&](const Article& a) { created << a; });
        showActive(&d);
        QCOMPARE(d.windowTitle(), QStringLiteral("物品录入"));
        auto* code = d.boxes()->edit("theNum");
        QCOMPARE(code->text(), QStringLiteral("2404190002"));
        QCOMPARE(focusName(), QStringLiteral("ATypeBox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(focusName(), QStringLiteral("theNumBox"));
        code->selectAll();
        type(code, "2404190001"); // the item of this morning
        for (const QString& text :
             {QStringLiteral("O'Neil 订书机"), QStringLiteral("HD-10"), QStringLiteral("个"),
              QStringLiteral("8.50"), QStringLiteral("蓝")}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            type(QApplication::focusWidget(), text);
        }
        QCOMPARE(focusName(), QStringLiteral("RemarkBox"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prompt->texts(), QStringList{"物品编码 添加重复！"});
        QCOMPARE(focusName(), QStringLiteral("theNumBox"));
        QVERIFY(created.isEmpty());
        QCOMPARE(db.scalar("select count(*) from UArticle").toInt(), 1);

        type(code, "9"); // the code was selected by the refusal
        d.saveButton()->click();
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(created.size(), 1);
        const Article& a = created[0];
        QVERIFY(a.ID > 0);
        QCOMPARE(a.lineCells(), (QStringList{"9", "O'Neil 订书机", "HD-10", "个", "8.5", "1", "8.5",
                                             "蓝", QString::number(a.ID)}));
        QCOMPARE(item(db, a.ID), "9|办公用品|O'Neil 订书机|HD-10|个|8.5|0|蓝|9|99|否|" +
                                     GetPY("O'Neil 订书机") + "|2024-04-19");
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestArticleDialogs)
#include "tst_articledialogs.moc"
