#include "ReportFixtures.h"
#include "ScriptedPrompt.h"
#include "platform/report/ReportPreview.h"

#include <QAction>
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_ReportPreview : public QObject {
    Q_OBJECT
private slots:
    void showsAndExports();
};

void tst_ReportPreview::showsAndExports() {
    ScriptedPrompt* prompt = ScriptedPrompt::install();
    QTemporaryDir dir;
    prompt->files << dir.filePath("导出") << dir.filePath("no/such/folder/x.pdf");

    ReportTable lines = fixtures::lineTable();
    for (int i = 1; i <= 60; ++i)
        lines.addRow({i, "WP", "纸", 1.0, 1.0, 1.0, QVariant()});
    const ReportDesign design = fixtures::documentForm(lines, fixtures::headerRow("商家", "N1"));

    bool seen = false, maximised = false, modal = false;
    int pages = -1;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = dialog->objectName() == "reportPreview";
        maximised = dialog->windowState().testFlag(Qt::WindowMaximized);
        modal = dialog->isModal();
        if (auto* view = dialog->findChild<QPrintPreviewWidget*>())
            pages = view->pageCount();
        if (auto* pdf = dialog->findChild<QAction*>("exportPdf")) {
            pdf->trigger(); // to the first file: ".pdf" is added
            pdf->trigger(); // to a folder that does not exist
        }
        dialog->reject();
    });
    ReportPreview::show(design); // returns when the preview closes

    QVERIFY(seen);
    QVERIFY(maximised);
    QVERIFY(modal);
    QCOMPARE(pages, 2);
    QFile exported(dir.filePath("导出.pdf"));
    QVERIFY(exported.open(QIODevice::ReadOnly));
    QVERIFY(exported.read(5) == "%PDF-");
    QCOMPARE(prompt->shown.size(), 3); // two file choices, one error
    QCOMPARE(prompt->shown.last().icon, PromptHandler::Icon::Critical);
    QVERIFY2(prompt->lastText().contains("no/such/folder"), qPrintable(prompt->lastText()));
}

QTEST_MAIN(tst_ReportPreview)
#include "tst_ReportPreview.moc"
