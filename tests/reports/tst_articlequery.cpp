#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "reports/TfrmArticle_Q.h"
#include "widgets/ListModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

namespace {

void addItem(Database& db, const QString& code, const QString& type, const QString& name,
             const QString& py, double stock) {
    db.exec("insert into UArticle(theNum, AType, AName, AStandard, AUnit, APrice, FJCount, "
            "Remark, YJMin, YJMax, theYJ, thePY, theDate) "
            "values(?, ?, ?, '', '个', 2.5, 0, '', 9, 99, '否', ?, '2024-04-01')",
            {code, type, name, py});
    db.exec("insert into UWare(AID, SID, WCount) values(?, 1, ?)", {db.lastInsertId(), stock});
}

QStringList listed(const TfrmArticle_Q& w) {
    QStringList out;
    for (int i = 0; i < w.model()->dataRowCount(); ++i)
        out << w.model()->text(i, "物品编码");
    return out;
}

QAction* action(const TfrmArticle_Q& w, const char* name) {
    return w.listMenu()->findChild<QAction*>(QLatin1String(name));
}

} // namespace

class tst_articlequery : public QObject {
    Q_OBJECT
private slots:
    void queryAndDeleteAll();
};

void tst_articlequery::queryAndDeleteAll() {
    TestDatabase t;
    Database& db = t.db();
    auto* prompt = ScriptedPrompt::install();
    for (const char* type : {"工具", "文具"})
        db.exec("insert into UAType(theName) values(?)", {QString::fromUtf8(type)});
    addItem(db, "WJ-1", "文具", "中性笔", "ZXB", 4);
    addItem(db, "GJ-1", "工具", "扳手", "BS", 0);
    addItem(db, "GJ-2", "工具", "笔式电钻", "BSDZ", 4);

    TfrmArticle_Q w;
    w.list().spec().pageSize = 1; // the grid holds only what it has been shown
    w.resize(1000, 600);
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.typeBox()->count(), 2); // the categories, none chosen
    QVERIFY(w.typeBox()->currentText().isEmpty());
    for (QPushButton* b : {w.excelButton(), w.barcodeButton(), w.qrButton()})
        QVERIFY(!b->isEnabled());
    QCOMPARE(w.grid()->contextMenuPolicy(), Qt::DefaultContextMenu);

    // Nothing typed: every item, by category and name.
    w.queryButton()->click();
    w.model()->fetchRest();
    QCOMPARE(listed(w), (QStringList{"GJ-1", "GJ-2", "WJ-1"}));
    QCOMPARE(w.countLabel()->text(), QStringLiteral("物品数量：3"));
    for (QPushButton* b : {w.excelButton(), w.barcodeButton(), w.qrButton()})
        QVERIFY(b->isEnabled());
    QCOMPARE(w.grid()->contextMenuPolicy(), Qt::CustomContextMenu);
    QVERIFY(w.grid()->isColumnHidden(w.grid()->columnOf("ID")));

    // A category narrows the list.
    w.typeBox()->setCurrentIndex(w.typeBox()->findText("文具"));
    w.queryButton()->click();
    QCOMPARE(listed(w), QStringList{"WJ-1"});
    w.typeBox()->setEditText(QString());

    // Enter in the name box queries; the name box finds pinyin codes too.
    // (Hidden, the grid asks for no further page of its own.)
    w.hide();
    QTest::keyClicks(w.nameBox(), "bs");
    QTest::keyClick(w.nameBox(), Qt::Key_Return);
    QCOMPARE(w.countLabel()->text(), QStringLiteral("物品数量：2"));
    QCOMPARE(listed(w), (QStringList{"GJ-1"}));
    w.model()->fetchRest();
    QCOMPARE(listed(w), (QStringList{"GJ-1", "GJ-2"}));
    QCOMPARE(w.condition().params, QVariantList({"%bs%", "%BS%"}));

    // Without the right, 全部删除 does nothing and asks nothing.
    LoginContext::current().RightDelete = "否";
    action(w, "N_DelAll")->trigger();
    QVERIFY(prompt->shown.isEmpty());
    QCOMPARE(db.scalar("select count(*) from UArticle").toInt(), 3);
    LoginContext::current().RightDelete = "是";

    // An item with stock holds them all: 全部删除 names it and deletes none.
    w.queryButton()->click();
    QCOMPARE(listed(w), (QStringList{"GJ-1"}));
    prompt->answers = {true};
    action(w, "N_DelAll")->trigger();
    QCOMPARE(prompt->texts().mid(prompt->texts().size() - 2),
             (QStringList{"确认要删除吗？该删除将不可恢复！", "笔式电钻 有库存，不能删除！"}));
    QCOMPARE(db.scalar("select count(*) from UArticle").toInt(), 3);

    // 全部删除: every listed item (also those not fetched yet) and its empty
    // stock rows; queried again with the same inputs.
    db.exec("update UWare set WCount = 0");
    prompt->answers = {true};
    action(w, "N_DelAll")->trigger();
    QCOMPARE(prompt->shown.last().text, QStringLiteral("确认要删除吗？该删除将不可恢复！"));
    QCOMPARE(prompt->shown.last().caption, QStringLiteral("删除"));
    QCOMPARE(listed(w), QStringList{});
    QCOMPARE(w.countLabel()->text(), QStringLiteral("物品数量：0"));
    QCOMPARE(db.scalar("select count(*) from UArticle").toInt(), 1);
    QCOMPARE(db.scalar("select count(*) from UWare").toInt(), 1);

    // An empty list: the entries do nothing.
    const qsizetype asked = prompt->shown.size();
    for (QAction* a : w.listMenu()->actions())
        a->trigger();
    QCOMPARE(prompt->shown.size(), asked);
}

QTEST_MAIN(tst_articlequery)
#include "tst_articlequery.moc"
