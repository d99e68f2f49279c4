/*
 * Copies shared lookup models into combo boxes and widens each box to its longest entry, measuring
 * only the few texts that could be the widest.
 */
#include "widgets/ChoiceList.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOptionComboBox>

void setChoices(QComboBox* box, const QStandardItemModel* list) {
    // The box owns its copy; setModel deletes the copy it had before.
    auto* own = new QStandardItemModel(box);
    if (list) {
        // Each row is cloned, so later rereads of the shared list leave this box alone. A null
        // list gives an empty box.
        for (int r = 0; r < list->rowCount(); ++r)
            own->appendRow(list->item(r)->clone());
    }
    box->setModel(own);
    box->setCurrentIndex(-1);
    fitToChoices(box);
}

namespace {
// A text's width in half-width characters: wide (CJK) ones count twice.
int roughWidth(const QString& text) {
    int width = 0;
    for (const QChar ch : text)
        width += ch.unicode() >= 0x1100 ? 2 : 1;
    return width;
}
} // namespace

void fitToChoices(QComboBox* box) {
    const QAbstractItemModel* model = box->model();
    QStringList texts;
    int widest = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        texts << model->index(r, box->modelColumn()).data().toString();
        widest = qMax(widest, roughWidth(texts.last()));
    }
    const QFontMetrics metrics(box->font());
    int width = 0;
    for (const QString& text : std::as_const(texts))
        if (roughWidth(text) >= widest - 2)
            width = qMax(width, metrics.horizontalAdvance(text));
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.editable = box->isEditable();
    // The style adds the box's frame and arrow to the text size.
    const QSize wanted = box->style()->sizeFromContents(
        QStyle::CT_ComboBox, &option, QSize(width, metrics.height()), box);
    box->setMinimumWidth(wanted.width());
}
