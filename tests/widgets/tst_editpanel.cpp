/*
 * Tests the edit panel built over an EditCycle. It checks where each field's box lands in the grid
 * and what happens when addBeside adds a widget. It checks that a new record shows its proposed
 * value and puts focus in the first box, that Return moves focus from box to box, and that Return
 * in the last box asks for a save. It also checks that the number box filters what is typed and
 * that a disabled panel still draws readable text. Each test builds a fresh TestDatabase and
 * descriptor, and calls myRef on the cycle before the panel is made.
 */
#include "TestDatabase.h"
#include "data/Database.h"
#include "widgets/EditCycle.h"
#include "widgets/EditPanel.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Builds a field whose caption is its alias followed by a full-width colon, with a maximum length
// of 10; the kind defaults to text.
EditField field(const QString& column, const QString& alias, int row,
                EditField::Kind kind = EditField::Kind::Text) {
    EditField f;
    f.column = column;
    f.alias = alias;
    f.caption = alias + "：";
    f.row = row;
    f.kind = kind;
    f.maxLength = 10;
    return f;
}

// Grid position of one widget: row, column and column span; the defaulted == lets QCOMPARE compare
// two cells.
struct Cell {
    int row, column, span;
    bool operator==(const Cell&) const = default;
};
// The static_cast assumes the panel's layout is a QGridLayout; the row span is read but dropped.
Cell cellOf(EditPanel& p, QWidget* w) {
    auto* grid = static_cast<QGridLayout*>(p.layout());
    int r, c, rs, cs;
    grid->getItemPosition(grid->indexOf(w), &r, &c, &rs, &cs);
    return {r, c, cs};
}
} // namespace

class TestEditPanel : public QObject {
    Q_OBJECT
private slots:
    void layoutKeysAndBinding() {
        TestDatabase t;
        EditDescriptor d;
        d.table = "UArticle";
        d.listSql = "select AName as 名称, APrice as 单价, Remark as 备注, ID from UArticle";
        d.group = "物品信息";
        d.fields = {field("AName", "名称", 0), field("APrice", "单价", 0, EditField::Kind::Number),
                    field("Remark", "备注", 1)};
        d.fields[0].initialValue = [] { return QStringLiteral("新物品"); };
        EditCycle c(d, t.db());
        c.myRef();
        EditPanel p(&c);
        QWidget* name = p.box("名称");
        QWidget* price = p.box("单价");
        QWidget* remark = p.box("备注");
        QCOMPARE(p.title(), QStringLiteral("物品信息"));
        QCOMPARE(p.boxesInOrder(), (QList<QWidget*>{name, price, remark}));
        // Side by side in a row; the last box of a row takes the rest of it.
        QCOMPARE(cellOf(p, name), (Cell{0, 1, 1}));
        // The row holds name's caption at column 0, its box at 1, price's caption at 2 and its box
        // from 3, so a span of 3 ends the row at column 5, six columns in all.
        QCOMPARE(cellOf(p, price), (Cell{0, 3, 3}));
        // Remark is alone on row 1, so its box runs from column 1 over 5 columns to the same right
        // edge.
        QCOMPARE(cellOf(p, remark), (Cell{1, 1, 5}));
        p.addBeside("备注", new QLabel("说明"));
        // The label added beside remark takes the columns after it, so remark's span shrinks to 1.
        QCOMPARE(cellOf(p, remark), (Cell{1, 1, 1}));

        // The window must be shown and active before the focus checks below can hold.
        p.resize(600, 200);
        p.show();
        p.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        c.append(); // the proposed value shows and the first box has the focus
        QCOMPARE(qobject_cast<QLineEdit*>(name)->text(), QStringLiteral("新物品"));
        QCOMPARE(QApplication::focusWidget(), name);

        // Typing reaches the cycle; the price box takes digits and one point only.
        QTest::keyClick(name, Qt::Key_End);
        QTest::keyClicks(name, "A4");
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), price);
        // Traced key by key: 1 kept, x refused, 2 kept, the point kept, 5 kept, the second point
        // refused, 0 kept, giving 12.50.
        QTest::keyClicks(price, "1x2.5.0");
        // The values are read from the cycle, not the boxes, so each keystroke has reached it
        // before any save.
        QCOMPARE(c.value("名称"), QStringLiteral("新物品A4"));
        QCOMPARE(c.value("单价"), QStringLiteral("12.50"));
        QTest::keyClick(price, Qt::Key_Enter);
        QCOMPARE(QApplication::focusWidget(), remark);
        // The spy is set up before the key press, because Return in the last box emits
        // saveRequested instead of moving focus.
        QSignalSpy save(&p, &EditPanel::saveRequested);
        QTest::keyClick(remark, Qt::Key_Return);
        QCOMPARE(save.size(), 1);

        // After the save the stored price is 12.5, and the box shows it in the shortest form
        // without the typed trailing zero.
        QVERIFY(c.save());
        QCOMPARE(t.db().scalar("select APrice from UArticle").toDouble(), 12.5);
        QCOMPARE(qobject_cast<QLineEdit*>(price)->text(), QStringLiteral("12.5"));
    }

    // Disabled (browse state) the boxes still show the record readably:
    // dark text on a light background, not grey on grey.
    void disabledPanelIsReadable() {
        TestDatabase t;
        // Eight wide letters, so the text reaches into the band of pixel columns sampled below.
        t.db().exec("insert into UArticle(AName) values('WWWWWWWW')");
        EditDescriptor d;
        d.table = "UArticle";
        d.listSql = "select AName as 名称, ID from UArticle";
        d.fields = {field("AName", "名称", 0)};
        EditCycle c(d, t.db());
        c.myRef();
        EditPanel p(&c);
        p.setEnabled(false);
        p.resize(400, 80);
        p.show();
        QVERIFY(QTest::qWaitForWindowExposed(&p));
        auto* box = qobject_cast<QLineEdit*>(p.box("名称"));
        QCOMPARE(box->text(), QStringLiteral("WWWWWWWW"));
        const QImage image = box->grab().toImage();
        // Counts pixels darker than gray level 90 in every row, between a quarter and a half of
        // the box's width.
        int dark = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = image.width() / 4; x < image.width() / 2; ++x)
                dark += qGray(image.pixel(x, y)) < 90;
        // On failure the message shows how many dark pixels were found.
        QVERIFY2(dark > 20, qPrintable(QString::number(dark)));
        // A pixel 6 in from the right edge, at half height, lies past the text and must be near
        // white: a light background.
        QVERIFY(qGray(image.pixel(image.width() - 6, image.height() / 2)) > 230);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestEditPanel)
#include "tst_editpanel.moc"
