/*
 * Runs the browse, append, edit, save and delete cycle of a record list described by an
 * EditDescriptor. The list rows live in a RowSetModel, and current_ indexes them. values_ holds
 * each field's edited text, which loadValues reloads from the current row. append() or modify()
 * leave Browse; setValue is ignored while browsing; save() or cancel() return to Browse. A save
 * runs the checks, writes inside a Transaction, then appends, reloads or patches the row in the
 * model. Views follow through the currentRowChanged, valuesReset, stateChanged and focusRequested
 * signals.
 */
#include "widgets/EditCycle.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/GetPY.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"
#include "platform/Prompt.h"
#include "widgets/RowSetModel.h"

#include <cmath>

// An edited value wins. Otherwise the value comes from the row's column of the same name, looked
// up in lower case as record() stores it.
QString EditRecord::value(const QString& name) const {
    const auto f = fields.constFind(name);
    if (f != fields.constEnd())
        return *f;
    return RowSet::toText(row.value(name.toLower()));
}

// Returns the first field with the alias, or null.
const EditField* EditDescriptor::field(const QString& alias) const {
    for (const EditField& f : fields)
        if (f.alias == alias)
            return &f;
    return nullptr;
}

// Builds a delete guard. It runs sql with one bound value and returns the message when any row
// comes back, or an empty string, which lets the delete go on. A %1 in the message is filled with
// the record's nameAlias value.
DeleteGuard EditGuards::refuseWhenFound(const QString& sql, const QString& param,
                                        const QString& message, const QString& nameAlias) {
    return [=](Database& db, const EditRecord& r) {
        // The stored value, as other tables copied it; the typed one for a new row.
        QVariant bound = r.row.value(param.toLower());
        // A row without that column, as for a new record, falls back to the typed field.
        if (!bound.isValid())
            bound = r.fields.value(param);
        if (db.query(sql, {bound}).isEmpty())
            return QString();
        return message.contains(QLatin1String("%1")) ? message.arg(r.value(nameAlias)) : message;
    };
}

EditCycle::EditCycle(EditDescriptor descriptor, Database& db, QObject* parent)
    : QObject(parent), d_(std::move(descriptor)), db_(db), model_(new RowSetModel(this)) {
    // A title sort keeps the same record current.
    connect(model_, &RowSetModel::aboutToSort, this, [this] {
        // The row is remembered only when it is valid.
        rowBeforeSort_ = current_ >= 0 && current_ < model_->dataRowCount() ? current_ : -1;
    });
    connect(model_, &RowSetModel::sorted, this, [this] {
        // After the sort, rowAfterSort gives the remembered row's new place. Without one, the
        // first row becomes current, or -1 when the list is empty.
        current_ = rowBeforeSort_ >= 0 ? model_->rowAfterSort(rowBeforeSort_)
                                       : (model_->dataRowCount() > 0 ? 0 : -1);
        loadValues();
        emit currentRowChanged(current_);
        emit valuesReset();
    });
}

EditCycle::~EditCycle() = default;

int EditCycle::rowCount() const {
    return model_->dataRowCount();
}

// Reads the whole list again and returns to Browse on the first row, or -1 when empty. Any edit in
// progress is dropped with values_.
void EditCycle::myRef() {
    model_->setRowSet(db_.query(d_.listSql));
    current_ = model_->dataRowCount() > 0 ? 0 : -1;
    setState(State::Browse);
    loadValues();
    emit currentRowChanged(current_);
    emit valuesReset();
}

RowSet EditCycle::listRow(qint64 key) {
    // The list statement itself, narrowed to one key, so the row has exactly
    // the list's columns.
    return db_.query(QStringLiteral("select * from (%1) t where t.%2 = ?").arg(d_.listSql, d_.key),
                     {key});
}

// Refreshes one row in place, only while browsing and only if the key is listed. A key no longer
// found in the database leaves the row as it was. The refreshed row becomes current.
void EditCycle::myRefRow(qint64 key) {
    if (!browsing())
        return;
    int row = -1;
    for (int r = 0; r < model_->dataRowCount() && row < 0; ++r)
        if (model_->rowSet().integer(r, d_.key) == key)
            row = r;
    if (row < 0)
        return;
    const RowSet fresh = listRow(key);
    if (fresh.isEmpty())
        return;
    model_->replaceRow(row, fresh);
    current_ = row;
    loadValues();
    emit currentRowChanged(current_);
    emit valuesReset();
}

void EditCycle::setCurrentRow(int row) {
    if (!browsing())
        return;
    const int count = model_->dataRowCount();
    // Clamped into range: with 5 rows, 9 becomes 4 and -3 becomes 0; no rows gives -1. Nothing is
    // emitted when the row does not change.
    row = count == 0 ? -1 : std::clamp(row, 0, count - 1);
    if (row == current_)
        return;
    current_ = row;
    loadValues();
    emit currentRowChanged(current_);
    emit valuesReset();
}

QString EditCycle::rowValue(const QString& column) const {
    if (current_ < 0 || current_ >= model_->dataRowCount())
        return QString();
    return model_->text(current_, column);
}

void EditCycle::setValue(const QString& alias, const QString& text) {
    if (browsing())
        return;
    const EditField* f = d_.field(alias);
    if (!f)
        return;
    // Text is cut only when maxLength is positive: 12 characters with a maxLength of 10 keep the
    // first 10.
    values_.insert(alias, f->maxLength > 0 ? text.left(f->maxLength) : text);
}

void EditCycle::loadValues() {
    values_.clear();
    for (const EditField& f : d_.fields)
        values_.insert(f.alias, rowValue(f.alias));
}

void EditCycle::setState(State s) {
    state_ = s;
    emit stateChanged(s);
}

namespace {
QString focusTarget(const EditDescriptor& d) {
    // The descriptor's focus alias, else the first field, else empty.
    if (!d.focusAlias.isEmpty())
        return d.focusAlias;
    return d.fields.isEmpty() ? QString() : d.fields.first().alias;
}
} // namespace

void EditCycle::append() {
    if (!browsing())
        return;
    // Proposals may read the database: all of them before anything changes.
    QHash<QString, QString> proposed;
    for (const EditField& f : d_.fields)
        proposed.insert(f.alias, f.initialValue ? f.initialValue() : QString());
    // The row current before appending is kept so that cancel can return to it.
    beforeAppend_ = current_;
    model_->setBlankRow(true);
    current_ = model_->dataRowCount();
    values_ = proposed;
    setState(State::Appending);
    emit currentRowChanged(current_);
    emit valuesReset();
    emit focusRequested(focusTarget(d_));
}

// Editing needs a current row with a non-blank name and the modify right. false leaves the state
// as it was.
bool EditCycle::modify() {
    if (!browsing() || current_ < 0 || value(d_.nameAlias).trimmed().isEmpty() ||
        !LoginContext::current().canModify())
        return false;
    setState(State::Editing);
    emit focusRequested(focusTarget(d_));
    return true;
}

void EditCycle::cancel() {
    if (browsing())
        return;
    // Appending is undone by dropping the blank row and going back to the row current before,
    // clamped into range. An edit keeps its row and only reloads the stored values.
    if (state_ == State::Appending) {
        model_->setBlankRow(false);
        const int count = model_->dataRowCount();
        current_ = count == 0 ? -1 : std::clamp(beforeAppend_, 0, count - 1);
    }
    setState(State::Browse);
    loadValues();
    emit currentRowChanged(current_);
    emit valuesReset();
}

// Holds trimmed field values. The stored row, under lower-cased column names, and the key are
// filled in only for an existing row, never while appending.
EditRecord EditCycle::record() const {
    EditRecord r;
    for (const EditField& f : d_.fields)
        r.fields.insert(f.alias, value(f.alias).trimmed());
    if (state_ != State::Appending && current_ >= 0 && current_ < model_->dataRowCount()) {
        const RowSet& rs = model_->rowSet();
        for (int c = 0; c < rs.columns().size(); ++c)
            r.row.insert(rs.columns()[c].toLower(), rs.value(current_, c));
        r.key = rs.integer(current_, d_.key);
    }
    return r;
}

void EditCycle::refuse(const QString& message, const QString& focusAlias) {
    prompt::info(promptParent_, message);
    if (!focusAlias.isEmpty())
        emit focusRequested(focusAlias);
}

// Checks run in descriptor order and stop at the first failure, which is shown and may focus its
// field. NotEmpty fails on a blank value. Number fails only on a non-empty value that is not a
// finite number. Any other kind is a uniqueness test on the table, run for a new row or when
// onModify is set; when modifying, it skips the record's own key.
bool EditCycle::runChecks(bool isNew) {
    const EditRecord r = record();
    for (const EditCheck& c : d_.checks) {
        const QString v = r.fields.value(c.alias);
        bool failed = false;
        if (c.kind == EditCheck::Kind::NotEmpty) {
            failed = v.isEmpty();
        } else if (c.kind == EditCheck::Kind::Number) {
            failed = !v.isEmpty() && !NumberText::finiteNumber(v);
        } else if (isNew || c.onModify) {
            const EditField* f = d_.field(c.alias);
            if (!f)
                continue;
            QString sql =
                QStringLiteral("select %1 from %2 where %3 = ?").arg(d_.key, d_.table, f->column);
            Params params{v};
            if (!isNew) {
                sql += QStringLiteral(" and %1 <> ?").arg(d_.key);
                params << r.key;
            }
            failed = !db_.query(sql, params).isEmpty();
        }
        if (failed) {
            refuse(c.message, c.focus ? c.alias : QString());
            return false;
        }
    }
    return true;
}

// Non-number fields bind their trimmed text. An empty number binds an empty QVariant.
QVariant EditCycle::boundValue(const EditField& f) const {
    const QString text = value(f.alias).trimmed();
    if (f.kind != EditField::Kind::Number)
        return text;
    if (text.isEmpty())
        return QVariant();
    // The checks refuse anything else; a descriptor without a number check
    // must not write an infinite or non-numeric value either.
    const std::optional<double> n = NumberText::finiteNumber(text);
    if (!n)
        throw DatabaseError(QStringLiteral("%1 不是有效的数字：%2").arg(f.alias, text));
    return *n;
}

// The columns are all the fields, then the pinyin column derived from the name, then the onInsert
// values. Each gets one ? mark: three columns give "?, ?, ?". The insert and afterInsert share one
// transaction, and an exception in either leaves commit() unreached.
qint64 EditCycle::writeNew() {
    EditRecord r = record();
    QStringList columns;
    Params params;
    for (const EditField& f : d_.fields) {
        columns << f.column;
        params << boundValue(f);
    }
    if (!d_.pinyinColumn.isEmpty()) {
        columns << d_.pinyinColumn;
        params << GetPY(r.fields.value(d_.nameAlias), PinyinOption::MarkUnknown, 255);
    }
    for (const ColumnValue& c : d_.onInsert) {
        columns << c.column;
        params << c.value(r);
    }
    const QString marks =
        QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "));
    Transaction tx(db_);
    r.key = Dialect::insertReturningId(db_,
                                       QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(d_.table, columns.join(QStringLiteral(", ")), marks),
                                       params, d_.key);
    if (d_.afterInsert)
        d_.afterInsert(db_, r);
    tx.commit();
    return r.key;
}

// Sets every field plus the pinyin and onUpdate columns. The key is appended last to match the
// WHERE ?. shown gathers the same values, under field aliases and column names, so the list row
// can be patched without reading it again.
QHash<QString, QVariant> EditCycle::writeModified() {
    const EditRecord r = record();
    QStringList sets;
    Params params;
    QHash<QString, QVariant> shown; // what the list row shows afterwards
    for (const EditField& f : d_.fields) {
        sets << f.column + QStringLiteral(" = ?");
        params << boundValue(f);
        shown.insert(f.alias, boundValue(f));
    }
    if (!d_.pinyinColumn.isEmpty()) {
        const QString py = GetPY(r.fields.value(d_.nameAlias), PinyinOption::MarkUnknown, 255);
        sets << d_.pinyinColumn + QStringLiteral(" = ?");
        params << py;
        shown.insert(d_.pinyinColumn, py);
    }
    for (const ColumnValue& c : d_.onUpdate) {
        const QVariant v = c.value(r);
        sets << c.column + QStringLiteral(" = ?");
        params << v;
        shown.insert(c.column, v);
    }
    params << r.key;
    Transaction tx(db_);
    db_.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                 .arg(d_.table, sets.join(QStringLiteral(", ")), d_.key),
             params);
    if (d_.afterUpdate)
        d_.afterUpdate(db_, r);
    tx.commit();
    return shown;
}

// There are three endings. A new row is appended from the database when the descriptor asks and
// the list is unsorted. Otherwise there is a full reload that finds the saved key again, or, for a
// modify, the row is patched in place from the written values. A failed check or a DatabaseError
// keeps the state and the typed values.
bool EditCycle::save() {
    if (browsing())
        return false;
    const bool isNew = state_ == State::Appending;
    QHash<QString, QVariant> shown;
    qint64 newKey = 0;
    try {
        if (!runChecks(isNew))
            return false;
        if (isNew)
            newKey = writeNew();
        else
            shown = writeModified();
    } catch (const DatabaseError& e) {
        // The transaction has rolled back; the row stays as typed.
        prompt::error(promptParent_,
                      QStringLiteral("保存失败，没有写入任何内容：\n%1").arg(e.message()));
        return false;
    }
    if (isNew && d_.appendNewRow && model_->sortColumn() < 0) {
        // What reading the list again would show: the same rows with the
        // new one last, and current.
        model_->setBlankRow(false);
        model_->appendRows(listRow(newKey));
        current_ = model_->dataRowCount() - 1;
        setState(State::Browse);
        loadValues();
        emit currentRowChanged(current_);
        emit valuesReset();
        return true;
    }
    // After myRef the state is Browse, so setCurrentRow can move to the saved record. If the key
    // is not found, the first row stays current.
    if (isNew || d_.reloadAfterModify) {
        const qint64 keep = isNew ? newKey : record().key;
        model_->setBlankRow(false);
        myRef();
        // The saved record stays current, wherever the list puts it.
        for (int r = 0; r < model_->dataRowCount(); ++r)
            if (model_->rowSet().integer(r, d_.key) == keep) {
                setCurrentRow(r);
                break;
            }
        return true;
    }
    // The row shows the values bound in the update. currentRowChanged is not emitted because the
    // row did not move.
    model_->replaceValues(current_, shown);
    setState(State::Browse);
    loadValues();
    emit valuesReset();
    return true;
}

// Needs a valid current row, a name when deleteNeedsName is set, and the delete right. The guard
// runs before the confirmation, so a refused delete asks nothing. Each deleteAlso statement runs
// first with the key as its one parameter, then the row's own delete, all in one transaction.
bool EditCycle::remove() {
    if (!browsing() || current_ < 0 || current_ >= model_->dataRowCount())
        return false;
    if (d_.deleteNeedsName && value(d_.nameAlias).trimmed().isEmpty())
        return false;
    if (!LoginContext::current().canDelete())
        return false;
    const EditRecord r = record();
    try {
        if (d_.deleteGuard) {
            const QString refusal = d_.deleteGuard(db_, r);
            if (!refusal.isEmpty()) {
                prompt::info(promptParent_, refusal);
                return false;
            }
        }
        if (!prompt::question(promptParent_, QStringLiteral("确认要删除吗？该删除将不可恢复！"),
                              QStringLiteral("删除"), false))
            return false;
        Transaction tx(db_);
        for (const QString& sql : d_.deleteAlso)
            db_.exec(sql, {r.key});
        db_.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(d_.table, d_.key), {r.key});
        tx.commit();
    } catch (const DatabaseError& e) {
        prompt::error(promptParent_,
                      QStringLiteral("删除失败，没有删除任何内容：\n%1").arg(e.message()));
        return false;
    }
    model_->removeDataRow(current_);
    const int count = model_->dataRowCount();
    // The next row takes the removed one's place. Removing the last of 5 rows, at index 4, leaves
    // index 3; an emptied list gives -1.
    current_ = count == 0 ? -1 : std::min(current_, count - 1);
    loadValues();
    emit currentRowChanged(current_);
    emit valuesReset();
    return true;
}
