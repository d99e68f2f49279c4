#pragma once

#include "widgets/MasterEditor.h"

// 人员管理: Persons, with the department chosen from the department list; titles sort the list.
class TfrmPerson : public MasterEditor {
    Q_OBJECT
public:
    explicit TfrmPerson(QWidget* parent = nullptr);
};
