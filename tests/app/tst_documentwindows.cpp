/*
 * Checks through CommandRegistry that each document kind's windows are registered with the right
 * kind and build the right class. The four document codes open modal QDialogs whose class name and
 * title match their DocumentKind. Every kind's line list opens as a child LineListWindow. The two
 * outgoing windows take a request number as their option. initTestCase registers the windows once,
 * so each test reads the same process-wide registry.
 */
#include "app/CommandRegistry.h"
#include "app/RegisterWindows.h"
#include "data/DocumentKind.h"
#include "documents/OutgoingWindow.h"
#include "queries/LineListWindow.h"
#include "TestDatabase.h"

#include <QAbstractButton>
#include <QDialog>
#include <QtTest>
#include <memory>

// The 物品 menu's document entries open their own entry windows, modally.
class TestDocumentWindows : public QObject {
    Q_OBJECT
private slots:
    // registerWindows fills the CommandRegistry singleton; without it every has() check below
    // fails.
    void initTestCase() { registerWindows(); }

    void opens_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"ly", "jy", "th", "bs"})
            QTest::newRow(code) << code;
    }
    void opens() {
        QFETCH(QString, code);
        // byCode is dereferenced at once, so each code in opens_data must name a known kind.
        const DocumentKind& kind = *DocumentKind::byCode(code);
        CommandRegistry& reg = CommandRegistry::instance();
        QVERIFY(reg.has(kind.windowClass));
        QCOMPARE(reg.kind(kind.windowClass), CommandRegistry::Kind::Modal);
        // The window is created with no parent, so the unique_ptr owns it and deletes it at the
        // end of each data row.
        std::unique_ptr<QWidget> w(reg.create(kind.windowClass, nullptr));
        QVERIFY(qobject_cast<QDialog*>(w.get()));
        // The registry key is expected to be the C++ class name itself, as Qt's meta-object
        // reports it.
        QCOMPARE(w->metaObject()->className(), kind.windowClass.toLatin1());
        QCOMPARE(w->windowTitle(), kind.caption);
    }

    // The 查询 menu's line lists open as child windows; the start-up alert's
    // option selects 超出归还天数, which only the borrowing list has.
    void lineListsOpen() {
        TestDatabase t;
        CommandRegistry& reg = CommandRegistry::instance();
        for (const DocumentKind& kind : DocumentKind::all()) {
            QVERIFY(reg.has(kind.lineListWindow));
            QCOMPARE(reg.kind(kind.lineListWindow), CommandRegistry::Kind::Child);
            // The third argument is the window's option; each kind's list gets the overdue option,
            // whether or not it can use it.
            std::unique_ptr<QWidget> w(
                reg.create(kind.lineListWindow, nullptr, LineListWindow::overdue));
            QCOMPARE(w->metaObject()->className(), kind.lineListWindow.toLatin1());
            auto* list = qobject_cast<LineListWindow*>(w.get());
            QVERIFY(list);
            QAbstractButton* late = list->statusButton(LineListWindow::overdue);
            // Only the jy list is expected to check the overdue button. For other kinds the button
            // may be null, and the && turns that into false instead of dereferencing it.
            QCOMPARE(late && late->isChecked(), kind.code == QLatin1String("jy"));
        }
    }

    // Requisition and borrow out are opened with the request to load.
    void fromRequest() {
        for (const char* window : {"TfrmOut_LY", "TfrmOut_JC"}) {
            std::unique_ptr<QWidget> w(
                CommandRegistry::instance().create(window, nullptr, "2404180001"));
            auto* out = qobject_cast<OutgoingWindow*>(w.get());
            QVERIFY(out);
            QCOMPARE(out->theSQNum, QStringLiteral("2404180001"));
        }
    }
};

QTEST_MAIN(TestDocumentWindows)
#include "tst_documentwindows.moc"
