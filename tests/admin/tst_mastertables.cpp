/*
 * Exercises MasterTables' descriptors through EditCycle with no window: rows are seeded by SQL,
 * values are set by field alias, save() and remove() are called directly, and then the database
 * and the ScriptedPrompt texts are checked. The data-driven checks list, for each member, the
 * order of its refusals, their messages and the alias that gets the focus, and the same kind of
 * table lists which deletions are guarded. Further slots check what a rename carries over to other
 * tables, that a new warehouse is granted to the user logged in, and that a failing grant leaves
 * no warehouse behind.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "admin/MasterTables.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "widgets/EditCycle.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// Any name not matched above falls through to atype, which is how the "atype" rows reach it.
EditDescriptor member(const QString& name) {
    if (name == "department")
        return MasterTables::department();
    if (name == "person")
        return MasterTables::person();
    if (name == "storage")
        return MasterTables::storage();
    if (name == "merchant")
        return MasterTables::merchant();
    return MasterTables::atype();
}

// Runs the statements in order, so a seed can refer to rows that an earlier statement inserted.
void run(Database& db, const QStringList& statements) {
    for (const QString& s : statements)
        db.exec(s);
}

// A NULL scalar converts to 0 through QVariant::toInt.
int count(Database& db, const QString& sql, const Params& params = {}) {
    return db.scalar(sql, params).toInt();
}

// Fifty characters of one kind: the department name at its length limit.
const QString fifty = QString(50, QChar(0x6587)); // 文 x 50
// Twenty characters: the storage name at its length limit.
const QString twenty = QStringLiteral("仓库名称正好二十个字仓库名称正好二十个字");
} // namespace

class TestMasterTables : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    // Each member's checks, in order, before anything is written.
    void checks_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<bool>("modify");        // the last row instead of a new one
        QTest::addColumn<QStringList>("values"); // alias, value, ...
        QTest::addColumn<QString>("message");    // empty: saved
        QTest::addColumn<QString>("focus");

        // Seeds with %1 go straight into the SQL literal, so a single quote in a seeded name is
        // written doubled.
        const QString dept = "insert into SDepartment(DName) values('%1')";
        const QString person =
            "insert into SPerson(theNum, DName, PName) values('%1', '财务部', '%2')";
        QTest::newRow("department: empty name")
            << "department" << QStringList() << false << QStringList{"备注", "x"}
            << "部门名称 不能为空！请重新录入！"
            << "部门名称";
        QTest::newRow("department: duplicate")
            << "department" << QStringList{dept.arg("财务部")} << false
            << QStringList{"部门名称", "财务部"} << "部门名称 添加重复！"
            << "部门名称";
        // The seed stores O'Neil with one quote, and the duplicate check has to match that name,
        // double quotes and full-width punctuation included.
        QTest::newRow("department: quoted duplicate")
            << "department" << QStringList{dept.arg("O''Neil \"总务\"，（二）、")} << false
            << QStringList{"部门名称", "O'Neil \"总务\"，（二）、"} << "部门名称 添加重复！"
            << "部门名称";
        QTest::newRow("department: quotes and punctuation save")
            << "department" << QStringList() << false
            << QStringList{"部门名称", "O'Neil \"总务\"，（二）、", "备注", "‘单’“双”；：？！"}
            << ""
            << "";
        QTest::newRow("department: at the limit")
            << "department" << QStringList() << false << QStringList{"部门名称", fifty} << ""
            << "";
        // Persons follow a department's name: two may not share one.
        QTest::newRow("department: modified to a duplicate")
            << "department" << QStringList{dept.arg("财务部"), dept.arg("行政部")} << true
            << QStringList{"部门名称", "财务部"} << "部门名称 添加重复！"
            << "部门名称";
        // A single space counts as an empty name.
        QTest::newRow("department: modified to empty")
            << "department" << QStringList{dept.arg("财务部")} << true
            << QStringList{"部门名称", " "} << "部门名称 不能为空！请重新录入！"
            << "部门名称";

        // With every box empty, 工号 is checked first, so its message is the only one shown.
        QTest::newRow("person: all empty, 工号 first")
            << "person" << QStringList() << false << QStringList() << "工号 不能为空！请重新录入！"
            << "工号";
        // A missing department gets the "请选择" wording, which points at the list rather than at
        // typing.
        QTest::newRow("person: no department")
            << "person" << QStringList() << false << QStringList{"工号", "001", "人员姓名", "张三"}
            << "部门名称 不能为空！请选择 部门名称！"
            << "部门名称";
        QTest::newRow("person: no name")
            << "person" << QStringList() << false
            << QStringList{"工号", "001", "部门名称", "财务部"} << "人员姓名 不能为空！请重新录入！"
            << "人员姓名";
        QTest::newRow("person: duplicate 工号")
            << "person" << QStringList{person.arg("001", "李四")} << false
            << QStringList{"工号", "001", "部门名称", "财务部", "人员姓名", "张三"}
            << "工号 添加重复！"
            << "工号";
        // Only 工号 is checked for duplicates; two persons may share a name.
        QTest::newRow("person: same name, other 工号")
            << "person" << QStringList{person.arg("001", "张三")} << false
            << QStringList{"工号", "002", "部门名称", "财务部", "人员姓名", "张三", "住址", "1号"}
            << ""
            << "";
        // Changing the last row (002) to 001 still saves: a modification is not refused for a
        // duplicate 工号.
        QTest::newRow("person: modified to a duplicate 工号")
            << "person" << QStringList{person.arg("001", "张三"), person.arg("002", "李四")} << true
            << QStringList{"工号", "001"} << ""
            << "";

        QTest::newRow("storage: empty name") << "storage" << QStringList() << false << QStringList()
                                             << "仓库名称 不能为空！请重新录入！"
                                             << "仓库名称";
        // A fresh TestDatabase already holds the warehouse 物品仓库.
        QTest::newRow("storage: duplicate of the initial one")
            << "storage" << QStringList() << false << QStringList{"仓库名称", "物品仓库"}
            << "仓库名称 添加重复！"
            << "仓库名称";
        QTest::newRow("storage: at the limit")
            << "storage" << QStringList() << false << QStringList{"仓库名称", twenty} << ""
            << "";
        // Renaming a warehouse to an existing name saves, unlike a department.
        QTest::newRow("storage: modified to a duplicate")
            << "storage" << QStringList{"insert into SStorage(SName) values('二号库')"} << true
            << QStringList{"仓库名称", "物品仓库"} << ""
            << "";

        QTest::newRow("merchant: empty name")
            << "merchant" << QStringList() << false << QStringList{"电话号码", "123"}
            << "商家名称 不能为空！请重新录入！"
            << "商家名称";
        QTest::newRow("merchant: duplicate")
            << "merchant" << QStringList{"insert into UMerchant(MName) values('文具店')"} << false
            << QStringList{"商家名称", "文具店"} << "商家名称 添加重复！"
            << "商家名称";
        QTest::newRow("merchant: full row")
            << "merchant" << QStringList() << false
            << QStringList{"商家名称", "文具店", "电话号码", "010-1234", "联系人",
                           "王五",     "地址",   "北京",     "备注",     "月结"}
            << ""
            << "";

        QTest::newRow("category: empty name") << "atype" << QStringList() << false << QStringList()
                                              << "分类名称 不能为空！请重新录入！"
                                              << "分类名称";
        QTest::newRow("category: duplicate")
            << "atype" << QStringList{"insert into UAType(theName) values('办公用品')"} << false
            << QStringList{"分类名称", "办公用品"} << "分类名称 添加重复！"
            << "分类名称";
        // Renaming a category to an existing name saves.
        QTest::newRow("category: modified to a duplicate")
            << "atype"
            << QStringList{"insert into UAType(theName) values('办公用品')",
                           "insert into UAType(theName) values('工具')"}
            << true << QStringList{"分类名称", "办公用品"} << ""
            << "";
    }
    void checks() {
        QFETCH(QString, table);
        QFETCH(QStringList, seed);
        QFETCH(bool, modify);
        QFETCH(QStringList, values);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        run(t.db(), seed);
        const EditDescriptor d = member(table);
        const QString countSql = "select count(*) from " + d.table;
        const int before = count(t.db(), countSql);
        const QString snapshot = t.db().query("select * from " + d.table).columns().join(",");

        EditCycle c(d, t.db());
        c.myRef();
        // Each focusRequested signal carries the alias of the box to focus; the spy keeps every
        // one.
        QSignalSpy focused(&c, &EditCycle::focusRequested);
        QString key;
        if (modify) {
            c.last();
            // The key of the row being modified is taken before modify(), for the final lookup.
            key = c.rowValue("ID");
            QVERIFY(c.modify());
        } else {
            c.append();
        }
        // Values come in alias/value pairs; a trailing odd entry would be ignored.
        for (int i = 0; i + 1 < values.size(); i += 2)
            c.setValue(values[i], values[i + 1]);
        const bool saved = c.save();

        // A save succeeds exactly when no message is expected.
        QCOMPARE(saved, message.isEmpty());
        QCOMPARE(prompt->texts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!saved) {
            // After a refusal, the last focus request names the alias of the refused field.
            QCOMPARE(focused.last().at(0).toString(), focus);
            QCOMPARE(count(t.db(), countSql), before);
            // A refused save leaves the cycle in its edit mode, so the user can correct the value
            // and save again.
            QVERIFY(!c.browsing());
            return;
        }
        // A modification keeps the count the same; an append adds exactly one row.
        QCOMPARE(count(t.db(), countSql), before + (modify ? 0 : 1));
        if (!modify)
            key = t.db().scalar("select max(ID) from " + d.table).toString();
        // Every typed value is stored in its column of the saved row.
        QString where = "ID = ?";
        Params params{key};
        for (int i = 0; i + 1 < values.size(); i += 2) {
            where += " and " + d.field(values[i])->column + " = ?";
            params << values[i + 1];
        }
        // For tables with a pinyin column, a save must also have filled thePY.
        if (!d.pinyinColumn.isEmpty())
            where += " and thePY <> ''";
        // Exactly one row has to match the key and every typed value together.
        QCOMPARE(count(t.db(), countSql + " where " + where, params), 1);
    }

    void deleteGuards_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("seed");
        QTest::addColumn<QString>("message"); // empty: asked, then deleted
        QTest::newRow("department with a person")
            << "department"
            << QStringList{"insert into SDepartment(DName) values('财务部')",
                           "insert into SPerson(theNum, DName, PName) values('1', '财务部', "
                           "'张三')"}
            << "该 部门 下有 人员 记录，不能删除！";
        // The only person belongs to another department, so nothing refers to 财务部 by name.
        QTest::newRow("department without persons")
            << "department"
            << QStringList{"insert into SDepartment(DName) values('财务部')",
                           "insert into SPerson(theNum, DName, PName) values('1', '行政部', "
                           "'张三')"}
            << "";
        // Any UWare row for the warehouse blocks deletion, even one whose WCount is 0.
        QTest::newRow("storage with a stock row, even of zero")
            << "storage"
            << QStringList{"insert into SStorage(SName) values('二号库')",
                           "insert into UWare(AID, SID, WCount) select 1, ID, 0 from SStorage "
                           "where "
                           "SName = '二号库'"}
            << "二号库 有物品库存信息，不能删除！";
        // The stock row points at SID 1 and not at 二号库, the row that last() makes current.
        QTest::newRow("storage without stock")
            << "storage"
            << QStringList{"insert into SStorage(SName) values('二号库')",
                           "insert into UWare(AID, SID, WCount) values(1, 1, 5)"}
            << "";
        // A person named in an outgoing document can still be deleted.
        QTest::newRow("person named in documents")
            << "person"
            << QStringList{"insert into SPerson(theNum, DName, PName) values('1', '财务部', "
                           "'张三')",
                           "insert into UOut_LY(theNum, theLYPro) values('1', '张三')"}
            << "";
        QTest::newRow("supplier of a document")
            << "merchant"
            << QStringList{"insert into UMerchant(MName) values('文具店')",
                           "insert into UIn_CG(theNum, MID) values('1', 1)"}
            << "";
        QTest::newRow("category of an item")
            << "atype"
            << QStringList{"insert into UAType(theName) values('工具')",
                           "insert into UArticle(AName, AType) values('钳子', '工具')"}
            << "";
        // A category with an empty name can still be deleted.
        QTest::newRow("category without a name")
            << "atype" << QStringList{"insert into UAType(theName) values('')"} << "";
    }
    void deleteGuards() {
        QFETCH(QString, table);
        QFETCH(QStringList, seed);
        QFETCH(QString, message);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        run(t.db(), seed);
        // Whatever refers to the row, by name or key, is counted before and after.
        const EditDescriptor d = member(table);
        // Every table that may refer to a row is counted, so a deletion that cascaded into them
        // would show as a change.
        const QStringList others = {"SPerson", "UWare", "UOut_LY", "UIn_CG", "UArticle"};
        auto otherRows = [&] {
            int n = 0;
            for (const QString& o : others)
                if (o != d.table)
                    n += count(t.db(), "select count(*) from " + o);
            return n;
        };
        const int referring = otherRows();
        const QString countSql = "select count(*) from " + d.table;
        const int before = count(t.db(), countSql);

        EditCycle c(d, t.db());
        c.myRef();
        c.last();
        const bool deleted = c.remove();
        QCOMPARE(deleted, message.isEmpty());
        QCOMPARE(prompt->texts(),
                 QStringList{message.isEmpty() ? QStringLiteral("确认要删除吗？该删除将不可恢复！")
                                               : message});
        // The table loses one row only when remove() reports success.
        QCOMPARE(count(t.db(), countSql), before - (deleted ? 1 : 0));
        // Rows that refer to the deleted one are left untouched.
        QCOMPARE(otherRows(), referring);
    }

    // Documents keep the names they were made with; the persons follow their
    // department, and the grants' copy of a warehouse's name follows it.
    void renameLeavesCopies() {
        TestDatabase t;
        Database& db = t.db();
        run(db, {"insert into SDepartment(DName) values('财务部')",
                 "insert into SPerson(theNum, DName, PName) values('1', '财务部', '张三')",
                 "insert into UIn_CG(theNum, SID, SName) values('1', 1, '物品仓库')",
                 "insert into UOut_LY(theNum, DName, SName) values('1', '财务部', '物品仓库')"});

        // Without last(), modify() acts on the current row: the only department.
        EditCycle departments(MasterTables::department(), db);
        departments.myRef();
        QVERIFY(departments.modify());
        departments.setValue("部门名称", "财务处");
        QVERIFY(departments.save());

        EditCycle storages(MasterTables::storage(), db);
        storages.myRef();
        QVERIFY(storages.modify());
        storages.setValue("仓库名称", "一号库");
        QVERIFY(storages.save());

        QCOMPARE(db.scalar("select DName from SDepartment").toString(), QStringLiteral("财务处"));
        // The rename also recomputes the pinyin initials: 财务处 gives CWC.
        QCOMPARE(db.scalar("select thePY from SDepartment").toString(), QStringLiteral("CWC"));
        QCOMPARE(db.scalar("select SName from SStorage").toString(), QStringLiteral("一号库"));
        // Persons follow their department's new name.
        QCOMPARE(db.scalar("select DName from SPerson").toString(), QStringLiteral("财务处"));
        // Warehouse rights follow the new name; documents keep their copies.
        QCOMPARE(db.scalar("select SName from SLW where UID=1").toString(),
                 QStringLiteral("一号库"));
        QCOMPARE(db.scalar("select SName from UIn_CG").toString(), QStringLiteral("物品仓库"));
        QCOMPARE(db.scalar("select DName || SName from UOut_LY").toString(),
                 QStringLiteral("财务部物品仓库"));
    }

    void newWarehouseGrantedToCreator() {
        TestDatabase t;
        Database& db = t.db();
        db.exec("insert into SUser(UName, theM, theD, theE) values('张三', '是', '是', '是')");
        // User 2 is logged in, so the grant should go to UID 2 and not to UID 1.
        t.loginAs(2);
        // A snapshot of the login context, to show that the save does not refresh it.
        const QList<qint64> storagesAtLogin = LoginContext::current().UserStorageIDs;

        EditCycle c(MasterTables::storage(), db);
        c.myRef();
        c.append();
        c.setValue("仓库名称", "O'Neil 库");
        QVERIFY(c.save());
        // The grant is found by joining SLW to SStorage by ID, and the name is bound as a
        // parameter because it contains a quote.
        QCOMPARE(count(db,
                       "select count(*) from SLW INNER JOIN SStorage ON SLW.SID = SStorage.ID "
                       "where UID=2 and SStorage.SName=?",
                       {"O'Neil 库"}),
                 1);
        QCOMPARE(count(db, "select count(*) from SLW where UID=1 and SName=?", {"O'Neil 库"}), 0);
        // The running program keeps the warehouses read at login.
        QCOMPARE(LoginContext::current().UserStorageIDs, storagesAtLogin);
    }

    void failedGrantLeavesNoWarehouse() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        // The trigger makes every insert into SLW fail with the engine message "disk full".
        db.exec("create trigger refuse_grant before insert on SLW "
                "begin select raise(abort, 'disk full'); end");
        EditCycle c(MasterTables::storage(), db);
        c.myRef();
        c.append();
        c.setValue("仓库名称", "二号库");
        QVERIFY(!c.save());
        QCOMPARE(prompt->shown.size(), 1);
        QVERIFY(prompt->lastText().contains("disk full"));
        // The warehouse insert is undone along with the failed grant.
        QCOMPARE(count(db, "select count(*) from SStorage where SName='二号库'"), 0);
        // Only the grant that the fresh database already held remains.
        QCOMPARE(count(db, "select count(*) from SLW"), 1);
        // The cycle stays in Appending with the typed name, so the same row can be saved again.
        QCOMPARE(c.state(), EditCycle::State::Appending);

        // Once the cause is gone, the same row saves.
        db.exec("drop trigger refuse_grant");
        // The same cycle saves once the trigger is gone, with nothing typed again.
        QVERIFY(c.save());
        QCOMPARE(count(db, "select count(*) from SLW where SName='二号库'"), 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot, the data-driven ones once per
// row.
QTEST_MAIN(TestMasterTables)
#include "tst_mastertables.moc"
