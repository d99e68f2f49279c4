#include "../queries/CorrectionFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "admin/MasterTables.h"
#include "admin/UserAccounts.h"
#include "admin/UserRights.h"
#include "app/LoginService.h"
#include "app/StartupAlerts.h"
#include "data/DataClearing.h"
#include "data/LoginContext.h"
#include "data/PasswordHash.h"
#include "data/TfrmDM.h"
#include "queries/DocumentQueryWindow.h"
#include "queries/LineListKind.h"
#include "queries/LineListWindow.h"
#include "queries/QueryKind.h"
#include "reports/StatisticsKind.h"
#include "reports/StatisticsWindow.h"
#include "reports/TfrmWare_Q.h"
#include "widgets/EditCycle.h"
#include "widgets/ListModel.h"

#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

using namespace corrfixture;

// Who sees what: warehouse rights go by the warehouse's key, so renames
// change nothing; a restricted user stays restricted; names stay unique
// where the program tells rows apart by them; every count and total is made
// of exactly the rows the user is shown.
namespace {

const QString inMain = QStringLiteral("2404100001");  // 总库
const QString inOther = QStringLiteral("2404100002"); // 分库

qint64 addUser(Database& db, const QString& name) {
    db.exec("INSERT INTO SUser(UName, UPass, theM, theD, theE) VALUES(?, ?, '是', '是', '是')",
            {name, PasswordHash::hash(QStringLiteral("pw"))});
    return db.scalar("SELECT MAX(ID) FROM SUser").toLongLong();
}

// Every warehouse-bound kind with a document of 2 in 总库 and one of 5 in
// 分库, dated 2024-04-10; the borrowed lines are overdue on 2024-04-19.
// The clerk 仓管员 is granted 总库 only.
struct Scene {
    Stores s;
    qint64 clerk = 0;
    explicit Scene(Database& db) : s(stores(db)) {
        for (const DocumentKind& k : DocumentKind::all()) {
            if (k.lineWarehouseIds != QStringList{QStringLiteral("SID")})
                continue;
            document(db, k, s, inMain, 2, QStringLiteral("2024-04-10"));
            document(db, k, s, inOther, 5, QStringLiteral("2024-04-10"));
            if (k.headerWarehouseNames.contains(QStringLiteral("SName")))
                db.exec(QStringLiteral("UPDATE %1 SET SName='分库', SID=? WHERE theNum=?")
                            .arg(k.header),
                        {s.other, inOther});
            db.exec(QStringLiteral("UPDATE %1 SET SID=? WHERE theNum=?").arg(k.lines()),
                    {s.other, inOther});
        }
        db.exec("UPDATE UOut_JC_Bill SET theGH=3");
        clerk = addUser(db, QStringLiteral("仓管员"));
        UserRights::saveStorageRights(db, clerk, {s.main});
    }
};

ListModel* fetched(ListWindow& w) {
    w.model()->fetchRest();
    return w.model();
}

// A list's rows by their first column, its count and its totals; a total
// that is not the sum of the rows listed is marked "!=".
QString summary(ListWindow& w) {
    const RowSet& rows = fetched(w)->rowSet();
    QStringList first;
    for (int r = 0; r < rows.count(); ++r)
        first << rows.text(r, 0);
    QStringList totals;
    const RowSet& t = w.list().totals();
    for (int c = 0; c < t.columns().size() && !t.isEmpty(); ++c) {
        const QString& name = t.columns()[c];
        QString total = name + QLatin1Char('=') + t.text(0, c);
        if (rows.columnIndex(name) >= 0) {
            double sum = 0;
            for (int r = 0; r < rows.count(); ++r)
                sum += rows.number(r, name);
            if (!qFuzzyCompare(1 + sum, 1 + t.number(0, name)))
                total += QStringLiteral("!=%1").arg(sum);
        }
        totals << total;
    }
    return QStringLiteral("%1 | %2 | %3")
        .arg(first.join(QLatin1Char(',')))
        .arg(w.list().count())
        .arg(totals.join(QLatin1Char(',')));
}

template <typename Window, typename Kind>
QString queried(const Kind& kind) {
    Window w(kind);
    w.show();
    w.queryButton()->click();
    return kind.windowClass + QStringLiteral(": ") + summary(w);
}

// What the logged-in user is shown by every warehouse-bound window.
QStringList seen() {
    QStringList out;
    for (const QueryKind& q : QueryKind::all())
        if (q.storageRestriction)
            out << queried<DocumentQueryWindow>(q);
    for (const LineListKind& k : LineListKind::all())
        if (k.storageRestriction)
            out << queried<LineListWindow>(k);
    for (const StatisticsKind& k : StatisticsKind::all())
        out << queried<StatisticsWindow>(k);
    TfrmWare_Q stock;
    stock.show();
    stock.queryButton()->click();
    out << QStringLiteral("stock: ") + summary(stock);
    out << QStringLiteral("overdue alert: %1").arg(StartupAlerts::overdueBorrowCount());
    out << QStringLiteral("warehouses: %1").arg(DM().DBComStorage()->rowCount());
    return out;
}

EditCycle& rowNamed(EditCycle& c, const QString& alias, const QString& name) {
    c.myRef();
    for (int r = 0; r < c.rowCount(); ++r) {
        c.setCurrentRow(r);
        if (c.value(alias) == name)
            return c;
    }
    qFatal("no row named %s", qPrintable(name));
}

} // namespace

class TestRights : public QObject {
    Q_OBJECT
private slots:
    // A renamed warehouse or user: the clerk is shown what he was shown.
    void renameChangesNothingSeen_data() {
        QTest::addColumn<QString>("renamed");
        QTest::newRow("warehouse") << "warehouse";
        QTest::newRow("user") << "user";
    }
    void renameChangesNothingSeen() {
        QFETCH(QString, renamed);
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        Scene scene(db);
        t.loginAs(scene.clerk);
        const QStringList before = seen();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        // Only 总库's documents, and 总库 alone to choose.
        for (const QString& line : before)
            QVERIFY2(!line.contains(inOther), qPrintable(line));
        QVERIFY(before.contains(QStringLiteral("warehouses: 1")));
        QVERIFY(before.contains(QStringLiteral("overdue alert: 1")));

        t.loginAs(1);
        if (renamed == "warehouse") {
            EditCycle c(MasterTables::storage(), db);
            rowNamed(c, "仓库名称", "总库");
            QVERIFY(c.modify());
            c.setValue("仓库名称", "总仓");
            QVERIFY(c.save());
        } else {
            EditCycle c(UserAccounts::descriptor(), db);
            rowNamed(c, "用户名", "仓管员");
            QVERIFY(c.modify());
            c.setValue("用户名", "库管员");
            QVERIFY(c.save());
            QCOMPARE(LoginService::login("库管员", "402913"), LoginService::Result::Ok);
        }
        t.loginAs(scene.clerk);
        QCOMPARE(seen(), before);
        // The documents keep the name they were made with.
        QCOMPARE(db.scalar("SELECT SName FROM UIn_CG WHERE theNum=?", {inMain}).toString(),
                 QStringLiteral("总库"));
    }

    // Every list's count and totals are those of exactly the rows it shows
    // the restricted clerk: one row each (the 总库 document, its item in
    // 总库), never 分库's.
    void totalsDescribeTheRowsShown() {
        TestDatabase t;
        ScriptedPrompt::install();
        Scene scene(t.db());
        t.loginAs(scene.clerk);
        int lists = 0;
        for (const QString& line : seen()) {
            if (!line.contains(QLatin1Char('|')))
                continue;
            ++lists;
            const QStringList parts = line.split(QStringLiteral(" | "));
            QCOMPARE(parts.size(), 3);
            QVERIFY2(parts[1] == QLatin1String("1"), qPrintable(line));
            QVERIFY2(!parts[2].contains(QStringLiteral("!=")), qPrintable(line));
        }
        QVERIFY(lists >= 20);
    }

    // Clearing the warehouses: a restricted user keeps no grant and works
    // with no warehouse (also not with one made afterwards); a user never
    // restricted still works with every one.
    void clearingKeepsRestriction_data() {
        QTest::addColumn<bool>("restricted");
        QTest::addColumn<int>("warehouses");
        QTest::newRow("restricted clerk") << true << 0;
        QTest::newRow("never restricted") << false << 1;
    }
    void clearingKeepsRestriction() {
        QFETCH(bool, restricted);
        QFETCH(int, warehouses);
        TestDatabase t;
        Database& db = t.db();
        ScriptedPrompt::install();
        Scene scene(db);
        const qint64 user = restricted ? scene.clerk : addUser(db, QStringLiteral("会计"));
        DataClearing::clear(db, {QStringLiteral("库存")});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM SLW").toInt(), 0);
        EditCycle c(MasterTables::storage(), db);
        c.myRef();
        c.append();
        c.setValue("仓库名称", "新库");
        QVERIFY(c.save());
        t.loginAs(user);
        QCOMPARE(LoginContext::current().AllStorages, !restricted);
        QCOMPARE(DM().DBComStorage()->rowCount(), warehouses);
        // Its documents are held to the same.
        DocumentQueryWindow w(*QueryKind::byCode("cg"));
        w.show();
        w.queryButton()->click();
        QCOMPARE(w.model()->dataRowCount(), restricted ? 0 : 2);
    }

    // The overdue alert counts what the list it opens lists, for every kind
    // of user.
    void alertAgreesWithItsList_data() {
        QTest::addColumn<QString>("grants");
        QTest::addColumn<int>("overdue");
        QTest::newRow("never restricted") << "all" << 2;
        QTest::newRow("总库") << "main" << 1;
        QTest::newRow("no warehouse") << "none" << 0;
    }
    void alertAgreesWithItsList() {
        QFETCH(QString, grants);
        QFETCH(int, overdue);
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        Scene scene(db);
        const qint64 user = addUser(db, QStringLiteral("借用员"));
        if (grants == "main")
            UserRights::saveStorageRights(db, user, {scene.s.main});
        else if (grants == "none")
            UserRights::saveStorageRights(db, user, {});
        t.loginAs(user);
        QCOMPARE(StartupAlerts::overdueBorrowCount(), overdue);
        QCOMPARE(StartupAlerts::anyOverdueBorrow(), overdue > 0);
        LineListWindow list(*LineListKind::byCode("jy"), LineListWindow::overdue);
        list.show();
        QVERIFY2(prompt->shown.isEmpty(), qPrintable(prompt->lastText()));
        QCOMPARE(fetched(list)->dataRowCount(), overdue);
    }

    // A department's new name reaches its persons in the same save, so the
    // persons stay in it and keep guarding its delete; a name another
    // department has is refused (the persons would be merged for good).
    void departmentRenameCarriesToPersons() {
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        db.exec("INSERT INTO SDepartment(DName, Remark, thePY) VALUES('财务部', '', ''), "
                "('行政部', '', '')");
        db.exec("INSERT INTO SPerson(theNum, DName, PName, thePY) VALUES('001', '财务部', "
                "'张三', ''), ('002', '行政部', '李四', '')");
        EditCycle c(MasterTables::department(), db);
        rowNamed(c, "部门名称", "财务部");
        QVERIFY(c.modify());
        c.setValue("部门名称", "行政部");
        QVERIFY(!c.save());
        QCOMPARE(prompt->lastText(), QStringLiteral("部门名称 添加重复！"));
        c.setValue("部门名称", "财会部");
        QVERIFY(c.save());
        QCOMPARE(db.scalar("SELECT DName FROM SPerson WHERE theNum='001'").toString(),
                 QStringLiteral("财会部"));
        QCOMPARE(db.scalar("SELECT DName FROM SPerson WHERE theNum='002'").toString(),
                 QStringLiteral("行政部"));
        QCOMPARE(DM().DBComPerson(QStringLiteral("财会部"))->rowCount(), 1);
        prompt->shown.clear();
        rowNamed(c, "部门名称", "财会部");
        QVERIFY(!c.remove());
        QCOMPARE(prompt->texts(), QStringList{"该 部门 下有 人员 记录，不能删除！"});
    }

    // User names: one user per name, as typed (trimmed, case counts).
    void userNamesStayUnique_data() {
        QTest::addColumn<bool>("isNew");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("saved");
        QTest::newRow("new, taken") << true << "张三" << false;
        QTest::newRow("new, taken with blanks") << true << " 张三 " << false;
        QTest::newRow("new, other case") << true << "zhang" << true;
        QTest::newRow("renamed, taken") << false << "张三" << false;
        QTest::newRow("renamed, taken with blanks") << false << "张三 " << false;
        QTest::newRow("renamed, other case") << false << "zhang" << true;
        QTest::newRow("renamed, own name") << false << "Zhang" << true;
    }
    void userNamesStayUnique() {
        QFETCH(bool, isNew);
        QFETCH(QString, name);
        QFETCH(bool, saved);
        TestDatabase t;
        Database& db = t.db();
        auto* prompt = ScriptedPrompt::install();
        addUser(db, QStringLiteral("张三"));
        addUser(db, QStringLiteral("Zhang"));
        const int users = db.scalar("SELECT COUNT(*) FROM SUser").toInt();
        EditCycle c(UserAccounts::descriptor(), db);
        if (isNew) {
            c.myRef();
            c.append();
        } else {
            rowNamed(c, "用户名", "Zhang");
            QVERIFY(c.modify());
        }
        c.setValue("用户名", name);
        QCOMPARE(c.save(), saved);
        QCOMPARE(prompt->texts(),
                 saved ? QStringList() : QStringList{QStringLiteral("用户名 添加重复！")});
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM SUser").toInt(), users + (isNew && saved ? 1 : 0));
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM SUser WHERE UName='张三'").toInt(), 1);
    }
};

QTEST_MAIN(TestRights)
#include "tst_rights.moc"
