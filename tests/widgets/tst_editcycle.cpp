#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/LoginContext.h"
#include "widgets/EditCycle.h"
#include "widgets/RowSetModel.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
const QString nameAlias = QStringLiteral("名称");

// A small editor over the department table.
EditDescriptor descriptor() {
    EditDescriptor d;
    d.table = "SDepartment";
    d.listSql = "select DName as 名称, Remark as 备注, thePY, ID from SDepartment order by ID";
    EditField name;
    name.column = "DName";
    name.alias = nameAlias;
    name.caption = "名称：";
    name.maxLength = 8;
    EditField remark;
    remark.column = "Remark";
    remark.alias = "备注";
    remark.caption = "备注：";
    d.fields = {name, remark};
    d.nameAlias = nameAlias;
    d.pinyinColumn = "thePY";
    d.checks = {EditCheck::notEmpty(nameAlias, "名称 不能为空！"),
                EditCheck::unique(nameAlias, "名称 添加重复！")};
    return d;
}

void seed(Database& db, const QStringList& names) {
    for (const QString& n : names)
        db.exec("insert into SDepartment(DName, Remark, thePY) values(?, '', '')", {n});
}

QStringList stored(Database& db) {
    QStringList out;
    const RowSet rs = db.query("select DName, Remark, thePY from SDepartment order by ID");
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, "DName") + "|" + rs.text(i, "Remark") + "|" + rs.text(i, "thePY");
    return out;
}
} // namespace

class TestEditCycle : public QObject {
    Q_OBJECT
private slots:
    void newSaveBrowse() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        seed(t.db(), {"行政部"});
        EditCycle c(descriptor(), t.db());
        c.myRef();
        QSignalSpy focus(&c, &EditCycle::focusRequested);

        c.append();
        QCOMPARE(c.state(), EditCycle::State::Appending);
        QCOMPARE(c.model()->rowCount(), 2); // the blank row being typed
        QCOMPARE(c.currentRow(), 1);
        QCOMPARE(c.value(nameAlias), QString());
        QCOMPARE(focus.size(), 1);
        QCOMPARE(focus.at(0).at(0).toString(), nameAlias);

        c.setValue(nameAlias, "  财务部  ");
        c.setValue("备注", "二楼");
        QVERIFY(c.save());
        QCOMPARE(c.state(), EditCycle::State::Browse);
        QVERIFY(prompt->shown.isEmpty());
        // Written trimmed, with its pinyin; the list is read again and the
        // new record stays current.
        QCOMPARE(stored(t.db()), (QStringList{"行政部||", "财务部|二楼|CWB"}));
        QCOMPARE(c.model()->rowCount(), 2);
        QCOMPARE(c.currentRow(), 1);
        QCOMPARE(c.value(nameAlias), QStringLiteral("财务部"));
        // In browse the boxes cannot change the row.
        c.setValue(nameAlias, "x");
        QCOMPARE(c.value(nameAlias), QStringLiteral("财务部"));
    }

    void editCancelRestores() {
        TestDatabase t;
        ScriptedPrompt::install();
        seed(t.db(), {"行政部", "财务部"});
        EditCycle c(descriptor(), t.db());
        c.myRef();
        c.next();
        QVERIFY(c.modify());
        QCOMPARE(c.state(), EditCycle::State::Editing);
        c.setValue(nameAlias, "改了");
        c.cancel();
        QCOMPARE(c.state(), EditCycle::State::Browse);
        QCOMPARE(c.value(nameAlias), QStringLiteral("财务部"));
        QCOMPARE(c.currentRow(), 1);

        // Cancelling a new row drops the blank row and returns to the row before.
        c.append();
        c.setValue(nameAlias, "新部门");
        c.cancel();
        QCOMPARE(c.model()->rowCount(), 2);
        QCOMPARE(c.currentRow(), 1);
        QCOMPARE(stored(t.db()), (QStringList{"行政部||", "财务部||"}));
    }

    void modifySavesInPlace() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        seed(t.db(), {"行政部", "财务部", "后勤部"});
        EditCycle c(descriptor(), t.db());
        c.myRef();
        c.model()->toggleSort(0); // 财务部 后勤部 行政部 (pinyin order)
        c.last();
        QCOMPARE(c.value(nameAlias), QStringLiteral("行政部"));
        QVERIFY(c.modify());
        c.setValue(nameAlias, "财务部"); // a modified name may repeat an existing one
        c.setValue("备注", "O'Neil \"总\"，（二）");
        QVERIFY(c.save());
        QVERIFY(prompt->shown.isEmpty());
        // Not read again: the row keeps its place in the sorted list.
        QCOMPARE(c.currentRow(), 2);
        QCOMPARE(c.model()->text(2, nameAlias), QStringLiteral("财务部"));
        QCOMPARE(c.model()->text(2, "备注"), QStringLiteral("O'Neil \"总\"，（二）"));
        QCOMPARE(c.model()->text(2, "thePY"), QStringLiteral("CWB"));
        QCOMPARE(c.model()->sortSpec(), QStringLiteral("名称 ASC"));
        QCOMPARE(stored(t.db()).first(), QStringLiteral("财务部|O'Neil \"总\"，（二）|CWB"));
    }

    void refusedSaveWritesNothing_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "名称 不能为空！";
        QTest::newRow("blanks only") << "   "
                                     << "名称 不能为空！";
        QTest::newRow("duplicate") << "财务部"
                                   << "名称 添加重复！";
        QTest::newRow("duplicate with quote") << "O'Neil"
                                              << "名称 添加重复！";
        QTest::newRow("duplicate cut at the limit") << "一二三四五六七八九"
                                                    << "名称 添加重复！";
    }
    void refusedSaveWritesNothing() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        seed(t.db(), {"财务部", "O'Neil", "一二三四五六七八"});
        EditCycle c(descriptor(), t.db());
        c.myRef();
        QSignalSpy focus(&c, &EditCycle::focusRequested);
        c.append();
        c.setValue(nameAlias, name);
        QVERIFY(!c.save());
        QCOMPARE(prompt->texts(), QStringList{message});
        QCOMPARE(focus.last().at(0).toString(), nameAlias);
        // The row stays as typed, still being added.
        QCOMPARE(c.state(), EditCycle::State::Appending);
        QCOMPARE(c.value(nameAlias), name.left(8));
        QCOMPARE(stored(t.db()).size(), 3);
    }

    void numbersMustBeFinite_data() {
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("checked"); // the descriptor has the number check
        QTest::addColumn<bool>("saves");
        QTest::newRow("plain") << "1.5" << true << true;
        QTest::newRow("nan") << "nan" << true << false;
        QTest::newRow("NaN") << "NaN" << true << false;
        QTest::newRow("inf") << "inf" << true << false;
        QTest::newRow("-infinity") << "-infinity" << true << false;
        QTest::newRow("overflow") << "1e999" << true << false;
        QTest::newRow("nan, no check") << "nan" << false << false;
        QTest::newRow("inf, no check") << "inf" << false << false;
    }
    void numbersMustBeFinite() {
        QFETCH(QString, price);
        QFETCH(bool, checked);
        QFETCH(bool, saves);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        EditDescriptor d;
        d.table = "UArticle";
        d.listSql = "select AName as 名称, APrice as 单价, ID from UArticle";
        EditField name;
        name.column = "AName";
        name.alias = nameAlias;
        EditField p;
        p.column = "APrice";
        p.alias = "单价";
        p.kind = EditField::Kind::Number;
        d.fields = {name, p};
        d.nameAlias = nameAlias;
        if (checked)
            d.checks = {EditCheck::number("单价", "单价 必须是数字！请重新录入！")};
        EditCycle c(d, t.db());
        c.myRef();
        c.append();
        c.setValue(nameAlias, "笔");
        c.setValue("单价", price);
        QCOMPARE(c.save(), saves);
        QCOMPARE(t.db().scalar("select count(*) from UArticle").toInt(), saves ? 1 : 0);
        if (saves) {
            QCOMPARE(t.db().scalar("select APrice from UArticle").toDouble(), 1.5);
            QVERIFY(prompt->shown.isEmpty());
        } else {
            QCOMPARE(prompt->shown.size(), 1);
            if (checked)
                QCOMPARE(prompt->lastText(), QStringLiteral("单价 必须是数字！请重新录入！"));
            QCOMPARE(c.state(), EditCycle::State::Appending);
        }
    }

    void engineFailureLeavesNothing() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        EditDescriptor d = descriptor();
        d.afterInsert = [](Database& db, const EditRecord& r) {
            db.exec("insert into SLW(UID, SName) values(9, ?)", {r.value(nameAlias)});
            db.exec("insert into NoSuchTable values(1)");
        };
        EditCycle c(d, t.db());
        c.myRef();
        c.append();
        c.setValue(nameAlias, "财务部");
        QVERIFY(!c.save());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].icon, ScriptedPrompt::Icon::Critical);
        QVERIFY(prompt->lastText().startsWith("保存失败"));
        QVERIFY(stored(t.db()).isEmpty());
        QCOMPARE(t.db().scalar("select count(*) from SLW where UID=9").toInt(), 0);
        QCOMPARE(c.state(), EditCycle::State::Appending);
        QCOMPARE(c.value(nameAlias), QStringLiteral("财务部"));
    }

    void deleteAsksAndHonoursNo() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        seed(t.db(), {"行政部", "财务部", "后勤部"});
        EditCycle c(descriptor(), t.db());
        c.myRef();
        c.next();
        prompt->answers = {false, true};
        QVERIFY(!c.remove());
        QCOMPARE(prompt->shown.size(), 1);
        QCOMPARE(prompt->shown[0].text, QStringLiteral("确认要删除吗？该删除将不可恢复！"));
        QCOMPARE(prompt->shown[0].caption, QStringLiteral("删除"));
        QCOMPARE(prompt->shown[0].icon, ScriptedPrompt::Icon::Question);
        QCOMPARE(stored(t.db()).size(), 3);

        QVERIFY(c.remove());
        QCOMPARE(stored(t.db()), (QStringList{"行政部||", "后勤部||"}));
        QCOMPARE(c.model()->rowCount(), 2);
        QCOMPARE(c.value(nameAlias), QStringLiteral("后勤部"));
    }

    void guardRefusesBeforeAsking() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        seed(t.db(), {"财务部"});
        EditDescriptor d = descriptor();
        d.deleteGuard = EditGuards::refuseWhenFound("select ID from SPerson where DName=?",
                                                    nameAlias, "%1 有人员！", nameAlias);
        t.db().exec("insert into SPerson(theNum, DName, PName) values('1', '财务部', '张三')");
        EditCycle c(d, t.db());
        c.myRef();
        QVERIFY(!c.remove());
        QCOMPARE(prompt->texts(), QStringList{"财务部 有人员！"});
        QCOMPARE(stored(t.db()).size(), 1);
    }

    void rightNoIsSilent_data() {
        QTest::addColumn<QString>("modify");
        QTest::addColumn<QString>("remove");
        QTest::addColumn<bool>("modifies");
        QTest::addColumn<bool>("removes");
        QTest::newRow("both refused") << "否"
                                      << "否" << false << false;
        QTest::newRow("modify only") << "是"
                                     << "否" << true << false;
        QTest::newRow("delete only") << "否"
                                     << "是" << false << true;
        QTest::newRow("empty text grants") << ""
                                           << "" << true << true;
    }
    void rightNoIsSilent() {
        QFETCH(QString, modify);
        QFETCH(QString, remove);
        QFETCH(bool, modifies);
        QFETCH(bool, removes);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        seed(t.db(), {"财务部"});
        LoginContext::current().RightModify = modify;
        LoginContext::current().RightDelete = remove;
        EditCycle c(descriptor(), t.db());
        c.myRef();
        QCOMPARE(c.modify(), modifies);
        QCOMPARE(c.state(), modifies ? EditCycle::State::Editing : EditCycle::State::Browse);
        c.cancel();
        QCOMPARE(c.remove(), removes);
        QCOMPARE(prompt->shown.size(), removes ? 1 : 0); // only the question
        QCOMPARE(stored(t.db()).size(), removes ? 0 : 1);
    }

    void nothingToModifyOrDelete() {
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        EditCycle c(descriptor(), t.db());
        c.myRef();
        QCOMPARE(c.currentRow(), -1);
        QVERIFY(!c.modify());
        QVERIFY(!c.remove());
        QVERIFY(!c.save());
        QVERIFY(prompt->shown.isEmpty());
        // A row without a name cannot be modified or deleted either.
        seed(t.db(), {""});
        c.myRef();
        QVERIFY(!c.modify());
        QVERIFY(!c.remove());
        QVERIFY(prompt->shown.isEmpty());
    }

    void sortKeepsCurrentRecord() {
        TestDatabase t;
        ScriptedPrompt::install();
        seed(t.db(), {"行政部", "财务部", "后勤部"});
        EditCycle c(descriptor(), t.db());
        c.myRef();
        c.first();
        c.model()->toggleSort(0);
        QCOMPARE(c.value(nameAlias), QStringLiteral("行政部"));
        QCOMPARE(c.currentRow(), 2);
        c.model()->toggleSort(0);
        QCOMPARE(c.currentRow(), 0);
        QCOMPARE(c.value(nameAlias), QStringLiteral("行政部"));
    }
};

QTEST_MAIN(TestEditCycle)
#include "tst_editcycle.moc"
