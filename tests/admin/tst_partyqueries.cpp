/*
 * Drives the person query window (TfrmP_Q) and the supplier query window (TfrmM_Q) against a fresh
 * TestDatabase in every test. Each test seeds rows with plain SQL, shows the window, fills the
 * filter boxes, runs the query by Enter or the query button, then reads a result column in display
 * order and checks the count in the first status label. The sorting test runs both windows through
 * the same ListWindow steps and compares their reactions to a header click. The export test writes
 * a spreadsheet, reads it back with SheetReader, checks the column layout from PartyLists, and
 * then checks that a user without the export right gets neither a message nor a file.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "admin/PartyLists.h"
#include "admin/TfrmM_Q.h"
#include "admin/TfrmP_Q.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "platform/sheet/SheetReader.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/SortableGrid.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {
// Collects the named column's text for every model row from top to bottom, so a comparison checks
// order as well as content; an empty result gives an empty list.
QStringList column(ListWindow& w, const QString& name) {
    QStringList out;
    for (int r = 0; r < w.model()->rowCount(); ++r)
        out << w.model()->text(r, name);
    return out;
}

// Seeds four persons: the doubled quote in the SQL literal stores O'Neil, the 100% name makes a
// literal percent searchable, and the text numbers such as '007' and '0138' carry leading zeros
// for the export test. 李四 is the only one in 行政部.
void addPersons(Database& db) {
    db.exec("insert into SPerson(theNum, DName, PName, thePhone, theIDCard, thePY) values"
            "('007', '财务部', '张三', '0138', '0101', 'ZS'),"
            "('002', '行政部', '李四', '139', '', 'LS'),"
            "('003', '财务部', 'O''Neil', '', '', 'ONEIL'),"
            "('004', '财务部', '100%', '', '', '100%')");
}
} // namespace

class TestPartyQueries : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test slot; the opener lambda ignores the URL it is given and reports
    // success.
    void init() {
        ScriptedPrompt::install();
        Desktop::setOpener([](const QUrl&) { return true; });
    }

    void personFilters_data() {
        QTest::addColumn<QString>("department");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        // With both boxes empty the whole table comes back, 李四 (行政部) ahead of the three 财务部
        // people.
        QTest::newRow("no input: everybody, by department")
            << ""
            << "" << QStringList{"李四", "张三", "O'Neil", "100%"};
        // "ZS" is 张三's thePY value, so matching goes through the initials column.
        QTest::newRow("pinyin initials") << ""
                                         << "ZS" << QStringList{"张三"};
        QTest::newRow("part of a name") << ""
                                        << "李" << QStringList{"李四"};
        QTest::newRow("quote in the name") << ""
                                           << "O'N" << QStringList{"O'Neil"};
        // Only 100% contains "0%" as written, so the percent sign in the input must match itself
        // and not act as a wildcard.
        QTest::newRow("percent is a character") << ""
                                                << "0%" << QStringList{"100%"};
        QTest::newRow("department") << "行政部"
                                    << "" << QStringList{"李四"};
        // "S" occurs in both ZS and LS, and the department choice leaves only 张三.
        QTest::newRow("department and name") << "财务部"
                                             << "S" << QStringList{"张三"};
    }
    // Besides the filter results, checks that export stays disabled until a query has run.
    void personFilters() {
        QFETCH(QString, department);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        TestDatabase t;
        addPersons(t.db());
        // Seeds the department list so that findText below finds the row's department.
        t.db().exec("insert into SDepartment(DName) values('财务部'), ('行政部')");
        TfrmP_Q w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("人员查询"));
        QVERIFY(!w.exportButton()->isEnabled());
        if (!department.isEmpty()) {
            const int i = w.departmentBox()->findText(department);
            w.departmentBox()->setCurrentIndex(i);
            // setCurrentIndex alone does not emit activated, which Qt only sends for user
            // interaction, so the signal is raised by hand to make the window react as it would to
            // a mouse choice.
            emit w.departmentBox()->activated(i);
        }
        type(w.nameBox(), name);
        QTest::keyClick(w.nameBox(), Qt::Key_Return); // Enter runs the query
        QCOMPARE(column(w, "人员姓名"), found);
        // The status text is the label followed by the row count, e.g. 人员数量：1 for one match.
        QCOMPARE(w.statusLabel(0)->text(), QStringLiteral("人员数量：%1").arg(found.size()));
        QVERIFY(w.exportButton()->isEnabled());
    }

    // A title click sorts the person list; the supplier list keeps its order.
    void personTitlesSort() {
        TestDatabase t;
        addPersons(t.db());
        t.db().exec("insert into UMerchant(MName) values('乙'), ('甲')");
        TfrmP_Q persons;
        TfrmM_Q suppliers;
        // The click lands 5 pixels inside the first header section, halfway down the header, so it
        // hits the first column's title in both windows.
        for (ListWindow* w : std::initializer_list<ListWindow*>{&persons, &suppliers}) {
            w->show();
            w->queryButton()->click();
            QHeaderView* h = w->grid()->horizontalHeader();
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(0) + 5, h->height() / 2));
        }
        // The persons now run by 工号 ascending, although 007 was inserted first; the suppliers stay
        // in their inserted order 乙, 甲.
        QCOMPARE(column(persons, "工号"), (QStringList{"002", "003", "004", "007"}));
        QCOMPARE(column(suppliers, "商家名称"), (QStringList{"乙", "甲"}));
    }

    void supplierFilters_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QStringList>("found");
        // 北方文具 comes first although it was inserted second.
        QTest::newRow("no input") << ""
                                  << "" << QStringList{"北方文具", "南方五金"};
        QTest::newRow("pinyin") << "NFWJ"
                                << "" << QStringList{"南方五金"};
        QTest::newRow("contact") << ""
                                 << "王" << QStringList{"北方文具"};
        // The two filters combine: 南方五金's contact is 李, so no row matches both.
        QTest::newRow("both, no match") << "南方"
                                        << "王" << QStringList{};
    }
    // Runs the query through the query button rather than Enter.
    void supplierFilters() {
        QFETCH(QString, name);
        QFETCH(QString, contact);
        QFETCH(QStringList, found);
        TestDatabase t;
        t.db().exec("insert into UMerchant(MName, MPhone, MProson, thePY) values"
                    "('南方五金', '020', '李', 'NFWJ'), ('北方文具', '010', '王', 'BFWJ')");
        TfrmM_Q w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("供应商查询"));
        type(w.nameBox(), name);
        type(w.contactBox(), contact);
        w.queryButton()->click();
        QCOMPARE(column(w, "商家名称"), found);
        QCOMPARE(w.statusLabel(0)->text(), QStringLiteral("供应商数量：%1").arg(found.size()));
    }

    void personExportKeepsLeadingZeros() {
        TestDatabase t;
        addPersons(t.db());
        // The title row is the unit name followed by 人员信息.
        RunDefaults::current().UnitName = QStringLiteral("岚穗软件");
        TfrmP_Q w;
        w.show();
        type(w.nameBox(), "张三");
        w.queryButton()->click();
        // exportList returns the path of the written file, or an empty string when nothing was
        // written.
        const QString file = w.exportList(t.dir() + "/persons.xlsx");
        QVERIFY(!file.isEmpty());
        SheetReader reader;
        QVERIFY2(reader.open(file), qPrintable(reader.errorText()));
        // Row 1: the title over the columns.
        QCOMPARE(reader.headers().value(0), QStringLiteral("岚穗软件人员信息"));

        // The sheet's columns after 序号, what fills them, and which are
        // written as text so that numbers keep their leading zeros.
        const SheetLayout layout = PartyLists::personLayout();
        // headers gets every layout column in order; asText gets only those whose keepsText() is
        // true.
        QStringList headers, asText;
        for (const SheetColumn& c : layout.columns) {
            headers << c.header;
            if (c.keepsText())
                asText << c.header;
        }
        QCOMPARE(headers, (QStringList{"工号", "部门名称", "人员姓名", "职务", "联系方式",
                                       "身份证号", "住址", "备注"}));
        QCOMPARE(asText, (QStringList{"工号", "联系方式", "身份证号"}));
        QVERIFY(layout.landscape);
        // exportRows yields a callable that fills the row and returns true while rows remain; with
        // only 张三 matched, the second call returns false.
        const auto rows = w.list().exportRows(PartyLists::personColumns());
        QVariantList row;
        QVERIFY(rows(row));
        // 职务 was never inserted, so it comes out as a null QVariant, while 007 and 0138 stay
        // strings with their zeros.
        QCOMPARE(row.mid(0, 6),
                 (QVariantList{"007", "财务部", "张三", QVariant(), "0138", "0101"}));
        QVERIFY(!rows(row));

        // Without the export right: no message and no spreadsheet.
        auto* prompt = ScriptedPrompt::install();
        // A new prompt is installed above so that shown holds only what this refused export shows.
        LoginContext::current().RightExport = QStringLiteral("否");
        QVERIFY(w.exportList(t.dir() + "/refused.xlsx").isEmpty());
        QVERIFY(prompt->shown.isEmpty());
        QVERIFY(!QFile::exists(t.dir() + "/refused.xlsx"));
    }
};

QTEST_MAIN(TestPartyQueries)
#include "tst_partyqueries.moc"
