/*
 * Drives a ListWindow as a user would. Typing or choosing in its FilterBox ticks the matching
 * filter, the query button fills the model and the status labels, and export writes a sheet that
 * is then handed to the Desktop opener. A title click on a list read only in part reads the rest
 * and sorts every row. Each test calls ScriptedPrompt::install before building the window.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "Typing.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "platform/sheet/SheetReader.h"
#include "widgets/FilterBox.h"
#include "widgets/ListModel.h"
#include "widgets/ListWindow.h"
#include "widgets/SortableGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QProgressDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

namespace {
// Department names and remarks in ID order, with no where clause of its own.
ListSpec departments() {
    ListSpec s;
    s.select = "SELECT DName AS 部门名称, Remark AS 备注 ";
    s.from = "FROM SDepartment ";
    s.orderBy = "ORDER BY ID";
    return s;
}
} // namespace

class TestListWindow : public QObject {
    Q_OBJECT
private slots:
    void inputsTickTheirFiltersAndQueryFillsTheList() {
        TestDatabase t;
        ScriptedPrompt::install();
        // Three departments, two of which contain 财务.
        for (const char* n : {"财务部", "财务二部", "行政部"})
            t.db().exec("INSERT INTO SDepartment(DName, Remark, thePY) VALUES(?, '', '')",
                        {QString::fromUtf8(n)});
        ListWindow w("部门", departments());
        w.filters().add(ListFilter::contains("nameFilter", "部门名称", {"DName"}));
        w.filters().add(ListFilter::equal("exactFilter", "部门", "DName"));
        QLineEdit* name = w.filterBox()->addText("nameFilter", 0, 0);
        QStandardItemModel choices;
        choices.appendRow(new QStandardItem("行政部"));
        QComboBox* exact = w.filterBox()->addChoice("exactFilter", 0, 1, &choices);
        SheetLayout layout;
        layout.title = "部门表";
        layout.columns = {{"部门名称", 10, true, false}};
        w.setExport(layout, {"部门名称"});
        w.show();

        // Export stays disabled until a query has run.
        QVERIFY(!w.exportButton()->isEnabled());
        // Typing into the name box ticks its filter and leaves the choice filter alone.
        type(name, "财务");
        QVERIFY(w.filterBox()->tick("nameFilter")->isChecked());
        QVERIFY(!w.filterBox()->tick("exactFilter")->isChecked());
        w.queryButton()->click();
        // 财务部 and 财务二部 match; the status label shows the count.
        QCOMPARE(w.model()->rowCount(), 2);
        QCOMPARE(w.statusLabel(0)->text(), QString("记录：2"));
        QVERIFY(w.exportButton()->isEnabled());

        // Choosing an entry ticks too; unticking by hand removes the filter.
        exact->setCurrentIndex(0);
        // setCurrentIndex does not emit activated, which Qt sends only on a user's choice, so the
        // test emits it to stand for one.
        emit exact->activated(0);
        QVERIFY(w.filterBox()->tick("exactFilter")->isChecked());
        // Clicking the tick unchecks the name filter, so only the exact filter applies and one row
        // remains.
        w.filterBox()->tick("nameFilter")->click();
        w.queryButton()->click();
        QCOMPARE(w.model()->rowCount(), 1);
        QCOMPARE(w.model()->text(0, "部门名称"), QString("行政部"));

        QStringList opened;
        // The opener records the file instead of opening it, and it is reset to nullptr right
        // after the export.
        Desktop::setOpener([&](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
        const QString file = w.exportList(t.dir() + "/dept.xlsx");
        Desktop::setOpener(nullptr);
        QVERIFY(!file.isEmpty());
        SheetReader reader;
        // The written file opens as a sheet, and the opener was called exactly once, with that
        // file.
        QVERIFY(reader.open(file));
        QCOMPARE(opened, QStringList{file});
    }

    // A title click on a list not read to the end reads the rest in parts
    // and sorts every row; its progress display and busy cursor go away.
    void titleSortReadsTheRest() {
        TestDatabase t;
        ScriptedPrompt::install();
        // Names 部门01 to 部门30; remarks run from 99 down to 70, so ascending by remark the last
        // department comes first.
        for (int i = 1; i <= 30; ++i)
            t.db().exec("INSERT INTO SDepartment(DName, Remark, thePY) VALUES(?, ?, '')",
                        {QString("部门%1").arg(i, 2, 10, QChar('0')), QString::number(100 - i)});
        ListSpec spec = departments();
        // Pages of 5, so the query loads only 5 of the 30 rows.
        spec.pageSize = 5;
        ListWindow w("部门", spec);
        w.grid()->setTitleSort(true);
        w.show();
        w.queryButton()->click();
        QCOMPARE(w.model()->rowCount(), 5);
        w.model()->setPartRows(10);
        // Emitting sectionClicked stands for a click on the remark title.
        emit w.grid()->horizontalHeader()->sectionClicked(w.model()->columnOf("备注"));
        QCOMPARE(w.model()->rowCount(), 30);
        QCOMPARE(w.model()->text(0, "备注"), QString("70"));
        // After the sort, neither a progress dialog nor an override cursor is left behind.
        QVERIFY(!w.findChild<QProgressDialog*>());
        QVERIFY(!QApplication::overrideCursor());
    }
};

// QTEST_MAIN creates the application and runs each private slot.
QTEST_MAIN(TestListWindow)
#include "tst_listwindow.moc"
