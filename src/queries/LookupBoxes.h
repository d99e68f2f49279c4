#pragma once

#include <QList>
#include <QPair>

class QComboBox;
class QWidget;

// What a list window's filter is typed or chosen in.
enum class FilterInput {
    Text,        // a text box: "contains"
    Dates,       // two date pickers: the range, both ends included
    AllPersons,  // every person
    DeptPersons, // the persons of the department chosen in the Departments box
    Departments,
    Storages, // the warehouses (only the user's when they have any)
    Users,
    Categories, // the item categories
};

// The choice boxes of a list window's filters: filled from the lookup
// lists when the window is first shown (never while it is built), and a
// department chosen lists its persons in the department-persons box.
class LookupBoxes {
public:
    // A box of a choice input (not Text or Dates).
    void add(QComboBox* box, FilterInput input);
    // After the boxes are added: the department box drives the persons box.
    void connectDepartments(QWidget* window);
    // Reads the lookup lists into the boxes, none chosen.
    void fill();

private:
    QList<QPair<QComboBox*, FilterInput>> boxes_;
    QComboBox* departments_ = nullptr;
    QComboBox* deptPersons_ = nullptr;
};
