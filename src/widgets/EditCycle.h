#pragma once

#include "data/RowSet.h"
#include "widgets/EditDescriptor.h"

#include <QObject>

class Database;
class QWidget;
class RowSetModel;

// The master-data editing cycle, without any window: the list, the current
// row, the values of the bound boxes, and the states
//   browse -> (新增) appending -> (save or 取消) -> browse
//   browse -> (修改) editing   -> (save or 取消) -> browse
// Checks run before anything is written; every save and delete is one
// transaction.  Messages and the delete question go through prompt, with the
// window set by setPromptParent.
class EditCycle : public QObject {
    Q_OBJECT
public:
    enum class State { Browse, Appending, Editing };
    Q_ENUM(State)

    EditCycle(EditDescriptor descriptor, Database& db, QObject* parent = nullptr);
    ~EditCycle() override;

    const EditDescriptor& descriptor() const { return d_; }
    RowSetModel* model() const { return model_; }
    void setPromptParent(QWidget* parent) { promptParent_ = parent; }

    State state() const { return state_; }
    bool browsing() const { return state_ == State::Browse; }
    // Row of the list the boxes show; the blank row while appending; -1 when
    // the list is empty.
    int currentRow() const { return current_; }
    int rowCount() const;

    // Reads the list again; the first row becomes current; browse state.
    void myRef();

    // Reads one record's list row again (its key in the key column) and
    // makes it current; the other rows and the sort stay as they are.
    void myRefRow(qint64 key);

    // Moves the current row (browse state only).
    void setCurrentRow(int row);
    void first() { setCurrentRow(0); }
    void prior() { setCurrentRow(current_ - 1); }
    void next() { setCurrentRow(current_ + 1); }
    void last() { setCurrentRow(rowCount() - 1); }

    // The bound boxes.  Outside appending and editing they show the current
    // row and cannot be changed.
    QString value(const QString& alias) const { return values_.value(alias); }
    void setValue(const QString& alias, const QString& text);

    // 新增: an empty row to type into (with its proposed values).
    void append();
    // 修改: false, silently, without a named current row or without the
    // modify right.
    bool modify();
    // 保存: runs the checks (the first failing one shows its message and
    // keeps the row as typed), then writes in one transaction.  False when
    // refused or when the engine failed (nothing is written then).  A list
    // read again afterwards keeps the saved row current.
    bool save();
    // 取消: drops what was typed.
    void cancel();
    // 删除: silently nothing without a name or the delete right; otherwise
    // the guard, the question (No by default), then the delete.
    bool remove();

    // The current row's value of a list column (any column, hidden ones too).
    QString rowValue(const QString& column) const;

signals:
    void stateChanged(EditCycle::State state);
    void currentRowChanged(int row);
    // The values changed as a whole: bound boxes show value() again.
    void valuesReset();
    void focusRequested(const QString& alias);

private:
    void setState(State s);
    void loadValues();
    EditRecord record() const;
    bool runChecks(bool isNew);
    qint64 writeNew(); // the new row's key
    RowSet listRow(qint64 key);
    QHash<QString, QVariant> writeModified(); // what the list row shows afterwards
    QVariant boundValue(const EditField& f) const;
    void refuse(const QString& message, const QString& focusAlias);

    EditDescriptor d_;
    Database& db_;
    RowSetModel* model_;
    QWidget* promptParent_ = nullptr; // the window owning this cycle
    State state_ = State::Browse;
    int current_ = -1;
    int beforeAppend_ = -1;
    QHash<QString, QString> values_;
    int rowBeforeSort_ = -1;
};
