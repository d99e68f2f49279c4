#pragma once

#include <QHash>
#include <QString>

// What a picker writes back to the window that opened it.  The window
// implements the one it needs; a picker never touches the opener's widgets.

// The item pickers: cells of the opener's current line (by grid column).
class LineReceiver {
public:
    virtual ~LineReceiver() = default;
    virtual void putLine(const QHash<int, QString>& cells) = 0;
    // "全选": the cursor moves one line down after each row.
    virtual void nextLine() = 0;
};

struct SupplierChoice {
    QString id;
    QString name;
    QString phone;
    QString contact;
    QString address;
    QString remark;
};

class SupplierReceiver {
public:
    virtual ~SupplierReceiver() = default;
    virtual void putSupplier(const SupplierChoice& supplier) = 0;
};

// target is the theTarget key of the person box that opened the picker.
class PersonReceiver {
public:
    virtual ~PersonReceiver() = default;
    virtual void putPerson(const QString& target, const QString& name,
                           const QString& department) = 0;
};
