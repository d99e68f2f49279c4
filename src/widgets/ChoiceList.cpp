#include "widgets/ChoiceList.h"

#include <QComboBox>
#include <QStandardItemModel>

void setChoices(QComboBox* box, const QStandardItemModel* list) {
    // The box owns its copy; setModel deletes the copy it had before.
    auto* own = new QStandardItemModel(box);
    if (list) {
        for (int r = 0; r < list->rowCount(); ++r)
            own->appendRow(list->item(r)->clone());
    }
    box->setModel(own);
    box->setCurrentIndex(-1);
}
