#include "app/CommandRegistry.h"
#include "app/RegisterWindows.h"
#include "data/DocumentKind.h"
#include "documents/OutgoingWindow.h"

#include <QDialog>
#include <QtTest>
#include <memory>

// The 物品 menu's document entries open their own entry windows, modally.
class TestDocumentWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerWindows(); }

    void opens_data() {
        QTest::addColumn<QString>("code");
        for (const char* code : {"ly", "jy", "th", "bs"})
            QTest::newRow(code) << code;
    }
    void opens() {
        QFETCH(QString, code);
        const DocumentKind& kind = *DocumentKind::byCode(code);
        CommandRegistry& reg = CommandRegistry::instance();
        QVERIFY(reg.has(kind.windowClass));
        QCOMPARE(reg.kind(kind.windowClass), CommandRegistry::Kind::Modal);
        std::unique_ptr<QWidget> w(reg.create(kind.windowClass, nullptr));
        QVERIFY(qobject_cast<QDialog*>(w.get()));
        QCOMPARE(w->metaObject()->className(), kind.windowClass.toLatin1());
        QCOMPARE(w->windowTitle(), kind.caption);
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
