#include "platform/report/ReportPreview.h"

#include "platform/Prompt.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportPainter.h"

#include <QAction>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace ReportPreview {

void show(const ReportDocument& doc, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    ReportPainter::setUpPrinter(printer, doc);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("reportPreview"));
    dialog.setWindowTitle(doc.name.isEmpty() ? QStringLiteral("打印预览")
                                             : QStringLiteral("打印预览 - %1").arg(doc.name));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&doc](QPrinter* p) { ReportPainter::print(doc, *p); });

    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("导出PDF"));
        pdf->setObjectName(QStringLiteral("exportPdf"));
        pdf->setToolTip(QStringLiteral("导出为 PDF 文件"));
        QObject::connect(pdf, &QAction::triggered, &dialog,
                         [&doc, &dialog] { exportPdf(doc, &dialog); });
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

void show(const ReportDesign& design, QWidget* parent) {
    show(ReportLayout::build(design), parent);
}

bool exportPdf(const ReportDocument& doc, QWidget* parent) {
    const QString suggested =
        (doc.name.isEmpty() ? QStringLiteral("report") : doc.name) + QStringLiteral(".pdf");
    QString file = prompt::saveFile(parent, QStringLiteral("导出PDF"), suggested,
                                    QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty())
        return false;
    if (QFileInfo(file).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        file += QStringLiteral(".pdf");
    QString error;
    if (!ReportPainter::exportPdf(doc, file, &error)) {
        prompt::error(parent, error, QStringLiteral("导出PDF"));
        return false;
    }
    return true;
}

} // namespace ReportPreview
