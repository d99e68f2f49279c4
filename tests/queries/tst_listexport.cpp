/*
 * Checks that exporting a list to a spreadsheet obeys the login's export right. Each data row sets
 * the right, exports a one-column, one-row list and checks three things: whether the file is
 * written, whether it is handed to the desktop opener, and that no prompt appears. When the file
 * is written, the test also checks that the title row puts the unit name before the layout title.
 */
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "data/LoginContext.h"
#include "platform/Desktop.h"
#include "platform/sheet/SheetReader.h"
#include "widgets/ListExport.h"

#include <QFile>
#include <QtTest>

class TestListExport : public QObject {
    Q_OBJECT
private slots:
    void rightGuardsTheExport_data() {
        QTest::addColumn<QString>("right");
        QTest::addColumn<bool>("written");
        QTest::newRow("refused") << "否" << false;
        QTest::newRow("granted") << "是" << true;
        // Only "否" refuses. An empty right is expected to let the export through, just like "是".
        QTest::newRow("empty grants") << "" << true;
    }
    void rightGuardsTheExport() {
        QFETCH(QString, right);
        QFETCH(bool, written);
        TestDatabase t;
        auto* prompt = ScriptedPrompt::install();
        QStringList opened;
        // Paths are recorded instead of opened. The lambda captures opened by reference, so the
        // opener must be reset to null before opened goes out of scope.
        Desktop::setOpener([&](const QUrl& u) {
            opened << u.toLocalFile();
            return true;
        });
        LoginContext::current().RightExport = right;
        RunDefaults::current().UnitName = QStringLiteral("岚穗软件");
        SheetLayout layout;
        layout.title = QStringLiteral("部门列表");
        layout.columns = {{QStringLiteral("部门名称"), 20, true, false}};
        const QString file = ListExport::run(nullptr, layout, QList<QVariantList>{{"财务部"}},
                                             t.dir() + "/out.xlsx");
        QCOMPARE(!file.isEmpty(), written);
        QCOMPARE(QFile::exists(t.dir() + "/out.xlsx"), written);
        QCOMPARE(opened.size(), written ? 1 : 0);
        QVERIFY(prompt->shown.isEmpty()); // a refusal says nothing
        if (written) {
            // The title row carries the organisation's name before the list's.
            SheetReader reader;
            QVERIFY(reader.open(file));
            QCOMPARE(reader.headers().value(0), QStringLiteral("岚穗软件部门列表"));
        }
        Desktop::setOpener(nullptr);
    }
};

QTEST_MAIN(TestListExport)
#include "tst_listexport.moc"
