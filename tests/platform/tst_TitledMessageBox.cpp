#include "platform/Prompt.h"
#include "platform/TitledMessageBox.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

// A message box is wide enough for its title: the box that fitted only its
// text showed "岚穗物…理软件".
class TestTitledMessageBox : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { prompt::setHandler(nullptr); }

    // Every kind of box the prompt seam shows, answered once it is up.
    void promptBoxesFitTheirTitle_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("message") << "message";
        QTest::newRow("question") << "question";
        QTest::newRow("unsaved") << "unsaved";
    }
    void promptBoxesFitTheirTitle() {
        QFETCH(QString, kind);
        prompt::setHandler(nullptr);
        const QString title = QStringLiteral("岚穗物品管理软件");
        prompt::setDefaultCaption(title);
        bool ran = false;
        int width = 0, needed = 0;
        QString shownTitle;
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<TitledMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            ran = true;
            width = box->width();
            needed = box->titleWidth();
            shownTitle = box->windowTitle();
            box->reject();
        });
        if (kind == "message")
            prompt::info(nullptr, QStringLiteral("好"));
        else if (kind == "question")
            prompt::question(nullptr, QStringLiteral("好？"), title);
        else
            prompt::unsaved(nullptr, QStringLiteral("好？"), QString());
        QTRY_VERIFY(ran);
        QCOMPARE(shownTitle, title);
        // The title in bold and room for the title bar's icon and buttons.
        QFont bold = QApplication::font();
        bold.setBold(true);
        QVERIFY(needed >= QFontMetrics(bold).horizontalAdvance(title) + 100);
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }
};

QTEST_MAIN(TestTitledMessageBox)
#include "tst_TitledMessageBox.moc"
