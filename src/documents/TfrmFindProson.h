#pragma once

#include "documents/PickerDialog.h"

class PersonReceiver;

// 查找 人员: persons for every person box of the entry windows.  theTarget
// names the box, theSearch is its text; the picker reads its own list.
class TfrmFindProson : public PickerDialog {
    Q_OBJECT
public:
    explicit TfrmFindProson(PersonReceiver& receiver, QWidget* parent = nullptr);

    QString theTarget;
    QString theSearch;

    // Reads the list; throws DatabaseError.
    void myRef();

protected:
    void take(int row) override;

private:
    PersonReceiver& receiver_;
};
