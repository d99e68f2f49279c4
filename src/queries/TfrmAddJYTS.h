#pragma once

#include "widgets/ValueDialog.h"

// Days added to a borrow line's days (never set); an empty box adds none.
class TfrmAddJYTS : public ValueDialog {
    Q_OBJECT
public:
    explicit TfrmAddJYTS(qint64 lineId, QWidget* parent = nullptr);
};
