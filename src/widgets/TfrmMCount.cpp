#include "widgets/TfrmMCount.h"

#include "data/DocumentCorrection.h"
#include "data/DocumentKind.h"
#include "widgets/SlotGuard.h"

#include <stdexcept>

TfrmMCount::TfrmMCount(const QString& caption, QWidget* parent)
    : ValueDialog(caption, QStringLiteral("数量："), parent) {
    setObjectName(QStringLiteral("TfrmMCount"));
    setAllowed(QStringLiteral("0-9."));
    setSave([this](const QString& text) { apply(text); });
    // The opener refreshes after the dialog has closed on a saved change.
    connect(this, &QDialog::accepted, this, [this] {
        SlotGuard::run(parentWidget(), [this] {
            if (onSaved)
                onSaved(target.number);
        });
    });
}

void TfrmMCount::apply(const QString& text) {
    const double n = DocumentCorrection::parseQuantity(text);
    if (target.table == QLatin1String("UWare")) {
        DocumentCorrection::setStock(target.rowId, target.aid, target.sid, n);
    } else {
        const DocumentKind* kind = nullptr;
        for (const DocumentKind& k : DocumentKind::all())
            if (k.lines() == target.table)
                kind = &k;
        if (!kind)
            throw std::invalid_argument("no such line table: " + target.table.toStdString());
        DocumentCorrection::Line line;
        line.id = target.rowId;
        line.aid = target.aid;
        line.sid = target.sid;
        line.number = target.number;
        DocumentCorrection::changeCount(*kind, line, n);
    }
}
