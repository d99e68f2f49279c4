/*
 * Records each filter choice box with its input, noting the department and department-persons
 * boxes as they are added. connectDepartments must run after the adds and does nothing unless both
 * exist; then activating a department refills the persons box from DM().DBComPerson of its text.
 * fill gives every box its input's lookup list, reading each list once per call.
 */
#include "queries/LookupBoxes.h"

#include "data/TfrmDM.h"
#include "widgets/ChoiceList.h"
#include "widgets/SlotGuard.h"

#include <QComboBox>
#include <QHash>
#include <QStandardItemModel>

void LookupBoxes::add(QComboBox* box, FilterInput input) {
    boxes_.append({box, input});
    // A later box of the same input replaces this one, so only the last department and persons
    // boxes get linked.
    if (input == FilterInput::Departments)
        departments_ = box;
    if (input == FilterInput::DeptPersons)
        deptPersons_ = box;
}

void LookupBoxes::connectDepartments(QWidget* window) {
    if (!departments_ || !deptPersons_)
        return;
    QComboBox* departments = departments_;
    QComboBox* persons = deptPersons_;
    QObject::connect(departments, &QComboBox::activated, window,
                     SlotGuard::slot(window, [departments, persons] {
                         setChoices(persons, DM().DBComPerson(departments->currentText()));
                     }));
}

namespace {
// The lookup list a choice input shows; none for the department's persons
// (they come with the department).
QStandardItemModel* lookupList(FilterInput input) {
    switch (input) {
    case FilterInput::AllPersons:
        return DM().DBComPersonAll();
    case FilterInput::Departments:
        return DM().DBComDepartment();
    case FilterInput::Storages:
        return DM().DBComStorage();
    case FilterInput::Users:
        return DM().DBComSUser();
    case FilterInput::Categories:
        return DM().DBComAType();
    default:
        return nullptr;
    }
}
} // namespace

void LookupBoxes::fill() {
    // Each list is read once, however many boxes show it.
    QHash<int, QStandardItemModel*> read;
    for (const auto& [box, input] : std::as_const(boxes_)) {
        QStandardItemModel*& list = read[int(input)];
        // Inputs with no list (DeptPersons and the default case) keep a null entry, so their boxes
        // are left unfilled.
        if (!list)
            list = lookupList(input);
        if (list)
            setChoices(box, list);
    }
}
