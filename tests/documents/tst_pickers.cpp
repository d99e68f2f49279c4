/*
 * Tests the pickers for people, items with stock, a returner's open lines and suppliers. Small
 * sinks stand in for the entry window and record what each picker hands over. The person and
 * supplier sinks keep each choice as one "|"-joined string, so a single comparison checks every
 * field. LineSink fills an EntryLines of a given kind at its current row and then moves down, so a
 * multi-row pick lands on consecutive rows.
 */
#include "DocumentFixture.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "documents/EntryLines.h"
#include "documents/ItemLookup.h"
#include "documents/PickReceivers.h"
#include "documents/PickerQueries.h"
#include "documents/TfrmFind.h"
#include "documents/TfrmFindArticle4.h"
#include "documents/TfrmFindArticle7.h"
#include "documents/TfrmFindProson.h"
#include "widgets/RowSetModel.h"
#include "widgets/SortableGrid.h"

#include <QAction>
#include <QRadioButton>
#include <QtTest>

using namespace docfixture;

namespace {

// Receives lines into an EntryLines, as the entry window does.
struct LineSink : LineReceiver {
    // The lines take their column layout from the kind code the picker works for.
    explicit LineSink(const QString& kind) : lines(EntryKind::of(kind)) {}
    // Each line fills the current row; nextLine then moves one row down in the same column, so a
    // pick of several rows fills consecutive rows.
    void putLine(const QHash<int, QString>& cells) override { lines.fill(lines.row(), cells); }
    void nextLine() override { lines.setCurrent(lines.row() + 1, lines.column()); }
    EntryLines lines;
};

struct PersonSink : PersonReceiver {
    void putPerson(const QString& target, const QString& name, const QString& dept) override {
        // Joins the target, name and department, so that section(1, 1) picks out the name.
        taken << target + "|" + name + "|" + dept;
    }
    QStringList taken;
};

struct SupplierSink : SupplierReceiver {
    void putSupplier(const SupplierChoice& s) override {
        taken << QStringList{s.id, s.name, s.phone, s.contact, s.address, s.remark}.join("|");
    }
    QStringList taken;
};

// Collects one named column over every data row of the picker's model.
QStringList column(const RowSetModel* model, const QString& name) {
    QStringList out;
    for (int r = 0; r < model->dataRowCount(); ++r)
        out << model->text(r, name);
    return out;
}

// Four people: two share the initials ZS and a third has a number starting with ZS, so the ZS
// search finds three of them and leaves the fourth out.
void persons(Database& db) {
    db.exec("insert into SPerson(theNum, DName, PName, theJob, thePY) values"
            "('007', '仓储部', '张三', '主管', 'ZS'), ('008', '财务部', '李四', '', 'LS'),"
            "('ZS01', '办公室', '王五', '', 'WW'), ('009', '办公室', '周森', '', 'ZS')");
}

} // namespace

class TestPickers : public QObject {
    Q_OBJECT
private slots:
    void init() { ScriptedPrompt::install(); }

    void personSearch_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("initials, name or number") << "ZS" << QStringList{"张三", "周森", "王五"};
        QTest::newRow("everybody") << "" << QStringList{"张三", "周森", "王五", "李四"};
        // A search containing a quote and a percent sign returns no rows and raises no error.
        QTest::newRow("nobody") << "X'%" << QStringList{};
    }
    void personSearch() {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        TestDatabase t;
        persons(t.db());
        PersonSink sink;
        TfrmFindProson picker(sink);
        picker.theTarget = "frmOut_LY.Edit2.Text";
        picker.theSearch = search;
        picker.myRef();
        QCOMPARE(picker.windowTitle(), QStringLiteral("查找 人员"));
        QCOMPARE(column(picker.model(), "人员姓名"), names);
        picker.show();
        // Typed characters do nothing; Escape leaves without taking.
        QTest::keyClicks(picker.grid(), "ab");
        QTest::keyClick(picker.grid(), Qt::Key_Escape);
        QVERIFY(picker.isHidden());
        QCOMPARE(sink.taken, QStringList());
        // Enter takes the current row (an empty list only closes).
        picker.show();
        // Down then Return takes the second row. With an empty list, Return only closes, and the
        // sink stays empty.
        QTest::keyClick(picker.grid(), Qt::Key_Down);
        QTest::keyClick(picker.grid(), Qt::Key_Return);
        QVERIFY(picker.isHidden());
        if (names.size() > 1)
            QCOMPARE(sink.taken.value(0).section('|', 1, 1), names[1]);
        else
            QCOMPARE(sink.taken.size(), names.size());
    }

    void selectAllFillsConsecutiveLines() {
        TestDatabase t;
        Database& db = t.db();
        // Five items sharing the initials JD, each holding as many units in warehouse 1 as its
        // number (1 to 5).
        for (int i = 1; i <= 5; ++i)
            setStock(db, addItem(db, QStringLiteral("000%1").arg(i), "胶带", "JD"), 1, i);
        LineSink sink("jy");
        // The picked lines must start at row 3, the sink's current row.
        sink.lines.setCurrent(3, 1);
        TfrmFindArticle7 picker("jy", sink);
        picker.borrowDays = "7";
        picker.setRows(ItemLookup::stockRows(db, "JD", "1", {}, false));
        picker.show();
        const QList<QAction*> actions = picker.grid()->actions();
        // The grid carries exactly one action, select-all, which takes every row and closes the
        // picker.
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions[0]->text(), QStringLiteral("全选 &A"));
        actions[0]->trigger();
        QVERIFY(picker.isHidden());
        // Rows 3 to 7 each get a count of 1 in column 6 and the picker's 7 borrow days in column
        // 9.
        for (int row = 3; row <= 7; ++row) {
            QCOMPARE(sink.lines.cell(row, 6), QStringLiteral("1"));
            QCOMPARE(sink.lines.cell(row, 9), QStringLiteral("7")); // borrow days
            QVERIFY(sink.lines.hasItem(row));
        }
        // The last row holds the fifth item, with its 5 units on hand, and the sink's row has
        // moved on to 8.
        QCOMPARE(sink.lines.cell(7, 11), QStringLiteral("5")); // stock on hand
        QVERIFY(!sink.lines.hasItem(8));
        QCOMPARE(sink.lines.row(), 8);
    }

    void openLinesOfTheReturner() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 drill = addItem(db, "0001", "电钻", "DZ", 300);
        const qint64 ladder = addItem(db, "0002", "梯子", "TZ", 120);
        // One person's borrow holds a drill with 3 still out (5 minus 2) and a ladder fully
        // returned; another person's borrow and that first person's requisition of 4 ladders
        // complete the data.
        db.exec("insert into UOut_JC(theNum, theLYPro, myDate, theDel) values"
                "('J1', '张三', '2024-04-01', 0), ('J2', '李四', '2024-04-01', 0)");
        db.exec("insert into UOut_JC_Bill(theNum, AID, SID, theCount, GHCount, theDel) values"
                "('J1', ?, 1, 5, 2, 0), ('J1', ?, 1, 1, 1, 0), ('J2', ?, 1, 3, 0, 0)",
                {drill, ladder, ladder});
        db.exec("insert into UOut_LY(theNum, theLYPro, myDate, theDel) values"
                "('L1', '张三', '2024-04-02', 0)");
        db.exec("insert into UOut_LY_Bill(theNum, AID, SID, theCount, GHCount, theDel) values"
                "('L1', ?, 1, 4, 0, 0)",
                {ladder});
        const qint64 ladderLine = db.lastInsertId();

        LineSink sink("gh");
        TfrmFindArticle4 picker(sink);
        picker.returner = "张三";
        // The opener hands over the first list itself: it is laid out the
        // same as the picker's own.
        picker.setRows(
            PickerQueries::openLines(db, PickerQueries::borrowLines, "张三", QString(), {}));
        for (const char* hidden : {"AID", "SID", "SYCount", "ID"})
            QVERIFY2(picker.grid()->isColumnHidden(picker.grid()->columnOf(hidden)), hidden);
        QCOMPARE(picker.grid()->columnWidth(picker.grid()->columnOf("物品名称")), 170);
        QCOMPARE(picker.grid()->columnWidth(picker.grid()->columnOf("借用数量")), 60);
        picker.myRef();
        // Borrow lines first: the returned ladder and 李四's line are not offered.
        QVERIFY(picker.borrowButton()->isChecked());
        QCOMPARE(column(picker.model(), "物品编码"), QStringList{"0001"});
        QCOMPARE(column(picker.model(), "SYCount"), QStringList{"3"});
        QVERIFY(picker.grid()->isColumnHidden(picker.grid()->columnOf("SYCount")));
        picker.show();
        // Switching to requisition lines offers the ladder. Return takes it: count 4 in column 6,
        // 1 in column 11, and in columns 12 and 13 the source line table and that line's id, which
        // tie the return to the requisition line.
        picker.requisitionButton()->click();
        QCOMPARE(column(picker.model(), "物品编码"), QStringList{"0002"});
        QVERIFY(picker.grid()->columnOf("领用数量") >= 0);
        QTest::keyClick(picker.grid(), Qt::Key_Return);
        QCOMPARE(sink.lines.cell(1, 6), QStringLiteral("4"));
        QCOMPARE(sink.lines.cell(1, 11), QStringLiteral("1"));
        QCOMPARE(sink.lines.cell(1, 12), QStringLiteral("UOut_LY_Bill"));
        QCOMPARE(sink.lines.cell(1, 13), QString::number(ladderLine));
        // Items already on the document are left out.
        picker.theExclude = {QString::number(ladder)};
        picker.myRef();
        QCOMPARE(picker.model()->dataRowCount(), 0);
    }

    void supplierTaken() {
        TestDatabase t;
        Database& db = t.db();
        // The doubled quote stores a single quote in the name, which the later search for O'B must
        // still match.
        db.exec("insert into UMerchant(MName, MPhone, MProson, MAddress, Remark, thePY) values"
                "('O''Brien 五金', '123', '王', '北京', '老客户', 'OBWJ'),"
                "('文具城', '456', '', '', '', 'WJC')");
        SupplierSink sink;
        TfrmFind picker("CG", sink);
        picker.setRows(PickerQueries::suppliers(db, "O'B"));
        QCOMPARE(picker.windowTitle(), QStringLiteral("供应商 查找"));
        // Clicking a column title does not sort the supplier grid.
        QVERIFY(!picker.grid()->titleSort());
        picker.show();
        QTest::keyClick(picker.grid(), Qt::Key_Return);
        // Return takes the first supplier with id 1 and all six fields; the lowercase initials
        // search then finds both suppliers.
        QCOMPARE(sink.taken, QStringList{"1|O'Brien 五金|123|王|北京|老客户"});
        QCOMPARE(PickerQueries::suppliers(db, "wj").count(), 2);
    }

    void rowsAreStriped() {
        TestDatabase t;
        persons(t.db());
        PersonSink sink;
        TfrmFindProson picker(sink);
        picker.myRef();
        picker.show();
        // With the selection and current cell cleared, no highlight covers the row colours being
        // sampled.
        picker.grid()->clearSelection();
        picker.grid()->setCurrentIndex(QModelIndex());
        const QImage image = picker.grid()->viewport()->grab().toImage();
        const auto colourAt = [&](int row) {
            const QRect cell = picker.grid()->visualRect(picker.model()->index(row, 3));
            // Samples a pixel just inside the right edge of column 3, away from the text in the
            // cell.
            return image.pixelColor(cell.right() - 2, cell.center().y());
        };
        // Even rows are painted a fixed green and odd rows in the palette's tooltip base colour.
        QCOMPARE(colourAt(0), QColor(191, 255, 223));
        QCOMPARE(colourAt(1), picker.grid()->palette().color(QPalette::ToolTipBase));
        QCOMPARE(colourAt(2), QColor(191, 255, 223));
    }
};

// Builds the Qt Test main function that runs every private slot of TestPickers.
QTEST_MAIN(TestPickers)
#include "tst_pickers.moc"
