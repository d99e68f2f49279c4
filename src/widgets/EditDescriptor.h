#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class Database;
class QStandardItemModel;

// The row being saved or deleted, as the hooks of a descriptor see it: the
// key, the typed values by alias, and every column of the current list row.
struct EditRecord {
    qint64 key = 0;
    QHash<QString, QString> fields; // alias -> typed text (trimmed)
    QHash<QString, QVariant> row;   // lower-cased list column -> value (empty for a new row)

    // The typed value of an alias, else the list row's value of a column.
    QString value(const QString& name) const;
};

// One box of the edit panel, bound to one aliased column of the list.
struct EditField {
    enum class Kind {
        Text,   // free text
        Number, // digits and "." only; written as a number
        Lookup, // chosen from a list (the key of the list's items is written)
    };
    QString column;    // table column written on save
    QString alias;     // list column the box shows
    QString caption;   // label before the box
    int maxLength = 0; // characters; 0 for no limit
    int row = 0;       // panel row; a box alone in its row takes the whole width
    Kind kind = Kind::Text;
    // Kind::Lookup: the list to choose from (a shared lookup model).
    std::function<QStandardItemModel*()> lookup;
    // Proposed value when a new row starts (for example the next code).
    std::function<QString()> initialValue;
};

// A check run before anything is written.
struct EditCheck {
    enum class Kind {
        NotEmpty, // on every save
        Unique,   // on a new row; on a modified one too when onModify
        Number,   // on every save: a filled box must read as a number ("." alone does not)
    };
    Kind kind = Kind::NotEmpty;
    QString alias;         // the box checked
    QString message;       // shown when the check fails
    bool focus = true;     // focus the box after the message
    bool onModify = false; // Unique: also when a row is modified (the row itself excepted)

    static EditCheck notEmpty(const QString& alias, const QString& message) {
        return {Kind::NotEmpty, alias, message, true, false};
    }
    static EditCheck unique(const QString& alias, const QString& message) {
        return {Kind::Unique, alias, message, true, false};
    }
    static EditCheck number(const QString& alias, const QString& message) {
        return {Kind::Number, alias, message, true, false};
    }
};

// Refusal text when the row may not be deleted, empty when it may.
using DeleteGuard = std::function<QString(Database&, const EditRecord&)>;

// A further column written with a value computed at save time.
struct ColumnValue {
    QString column;
    std::function<QVariant(const EditRecord&)> value;
};

// Everything that makes one master-data editor: its table, list, boxes,
// checks and the few hooks where editors really differ.
struct EditDescriptor {
    QString table;                           // e.g. "SDepartment"
    QString key = QStringLiteral("ID");      // key column, in the table and (hidden) in the list
    QString listSql;                         // the list statement; must include the key
    QStringList hiddenColumns;               // list columns not shown (the key is always hidden)
    QList<QPair<QString, int>> columnWidths; // list column -> pixels
    bool titleSort = false;                  // sort the loaded rows by a click on a title

    QString group;           // caption of the edit panel
    QList<EditField> fields; // in panel and Tab order
    QString nameAlias;    // the name box: 修改 and 删除 need it filled; pinyin is taken from it
    QString focusAlias;   // box focused by 新增 and 修改; the first box when empty
    QString pinyinColumn; // column set to GetPY(name) on every save; empty for none

    QList<EditCheck> checks; // in the order they run

    QList<ColumnValue> onInsert; // further columns of a new row
    QList<ColumnValue> onUpdate; // further columns of a modified row
    // Runs in the insert's transaction, after the row exists (key set).
    std::function<void(Database&, const EditRecord&)> afterInsert;
    // Runs in the update's transaction, after the row is written; the
    // record's row holds the values before the change.
    std::function<void(Database&, const EditRecord&)> afterUpdate;
    bool reloadAfterModify = false;
    // The list is in key order (new keys come last): a saved new row is read
    // on its own and appended instead of reading the whole list again.
    bool appendNewRow = false;

    DeleteGuard deleteGuard;     // none when empty
    bool deleteNeedsName = true; // 删除 does nothing while the name box is empty
    // Statements run before the row is deleted, in the same transaction, each
    // with the key bound to its one "?".
    QStringList deleteAlso;

    const EditField* field(const QString& alias) const;
};

namespace EditGuards {
// Refuses when sql (one "?" bound to the record's value of `param`) returns
// a row; "%1" in the message is replaced by the record's name.
DeleteGuard refuseWhenFound(const QString& sql, const QString& param, const QString& message,
                            const QString& nameAlias = QString());
} // namespace EditGuards
