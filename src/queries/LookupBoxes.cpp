#include "queries/LookupBoxes.h"

#include "data/TfrmDM.h"
#include "widgets/ChoiceList.h"
#include "widgets/SlotGuard.h"

#include <QComboBox>
#include <QHash>
#include <QStandardItemModel>

void LookupBoxes::add(QComboBox* box, FilterInput input) {
    boxes_.append({box, input});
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

void LookupBoxes::fill() {
    // Each list is read once, however many boxes show it.
    QHash<int, QStandardItemModel*> read;
    for (const auto& [box, input] : std::as_const(boxes_)) {
        QStandardItemModel* model = read.value(int(input));
        if (model) {
            setChoices(box, model);
            continue;
        }
        switch (input) {
        case FilterInput::AllPersons:
            model = DM().DBComPersonAll();
            break;
        case FilterInput::Departments:
            model = DM().DBComDepartment();
            break;
        case FilterInput::Storages:
            model = DM().DBComStorage();
            break;
        case FilterInput::Users:
            model = DM().DBComSUser();
            break;
        case FilterInput::Categories:
            model = DM().DBComAType();
            break;
        default:
            break; // the department's persons come with the department
        }
        if (model) {
            read.insert(int(input), model);
            setChoices(box, model);
        }
    }
}
