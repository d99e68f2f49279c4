#include "platform/TitledMessageBox.h"

#include <QGridLayout>
#include <QScreen>
#include <QSpacerItem>

namespace {
// The title bar's own icon, its close (and perhaps minimise and maximise)
// buttons and the padding between them.
constexpr int DecorationWidth = 160;
} // namespace

TitledMessageBox::TitledMessageBox(Icon icon, const QString& title, const QString& text,
                                   StandardButtons buttons, QWidget* parent)
    : QMessageBox(icon, title, text, buttons, parent) {}

int TitledMessageBox::titleWidth() const {
    QFont bold = font();
    bold.setBold(true);
    int width = QFontMetrics(bold).horizontalAdvance(windowTitle()) + DecorationWidth;
    if (const QScreen* s = screen())
        width = std::min(width, s->availableGeometry().width());
    return width;
}

void TitledMessageBox::showEvent(QShowEvent* event) {
    // The box fixes its size from its layout when shown, so the title's
    // width goes in as a spacer across the layout's bottom row.  The layout
    // may have been rebuilt since an earlier showing (it owns the spacer).
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int inner =
            titleWidth() - grid->contentsMargins().left() - grid->contentsMargins().right();
        if (spacer_ && grid->indexOf(spacer_) >= 0) {
            spacer_->changeSize(inner, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->invalidate();
        } else {
            spacer_ = new QSpacerItem(inner, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
            grid->addItem(spacer_, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    QMessageBox::showEvent(event);
}
