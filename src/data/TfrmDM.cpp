#include "data/TfrmDM.h"

#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"
#include "data/NumberedSave.h"
#include "data/Schema.h"

#include <QDate>
#include <QHash>
#include <QPair>
#include <QStandardItemModel>
#include <cmath>

namespace {

double toNumber(const QString& text, const char* what) {
    const std::optional<double> v = NumberText::finiteNumber(text);
    if (!v)
        throw DatabaseError(QStringLiteral("%1 不是数字：%2").arg(QString::fromUtf8(what), text));
    return *v;
}

void requireFinite(double value, const char* what) {
    if (!std::isfinite(value))
        throw DatabaseError(
            QStringLiteral("%1 不是数字：%2").arg(QString::fromUtf8(what), QString::number(value)));
}

qint64 toId(const QString& text, const char* what) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("%1 不是编号：%2").arg(QString::fromUtf8(what), text));
    return v;
}

} // namespace

TfrmDM& TfrmDM::instance() {
    static TfrmDM dm;
    return dm;
}

TfrmDM::TfrmDM() = default;

TfrmDM::~TfrmDM() {
    for (QStandardItemModel* m : {departments_, persons_, allPersons_, types_, storages_, users_})
        delete m;
}

int TfrmDM::myESQL(const QString& sql, const Params& params) {
    return ADOConnection1.exec(sql, params);
}

int TfrmDM::myRetCount(const QString& sql, const Params& params) {
    return ADOConnection1.query(sql, params).count();
}

QString TfrmDM::NewNum(const QString& table) {
    // The table name becomes part of the statement: only our own tables pass.
    if (!Schema::documentTables().contains(table) && table != QLatin1String("UArticle"))
        throw DatabaseError(QStringLiteral("不能为表 %1 编号。").arg(table));
    const QString workDate = LoginContext::current().WorkDate;
    const qint64 n =
        ADOConnection1
            .scalar(QStringLiteral("select count(*) from %1 Where theDate=?").arg(table), {workDate})
            .toLongLong();
    const QString day = QDate::fromString(workDate, QStringLiteral("yyyy-MM-dd"))
                            .toString(QStringLiteral("yyMMdd"));
    // The count alone repeats a number once a row of the day has gone (an
    // item removed): go on to the first sequence not in use.
    const QString inUse = QStringLiteral("select count(*) from %1 Where theNum=?").arg(table);
    for (qint64 seq = n + 1;; ++seq) {
        const QString number = day + QStringLiteral("%1").arg(seq, 4, 10, QLatin1Char('0'));
        if (ADOConnection1.scalar(inUse, {number}).toLongLong() == 0)
            return number;
    }
}

QString TfrmDM::saveNumbered(const QString& table,
                             const std::function<void(const QString&)>& save) {
    return NumberedSave::withFreshNumber(
        ADOConnection1, table, [&] { return NewNum(table); }, save);
}

void TfrmDM::SaveWare(qint64 aid, double quantity, qint64 sid) {
    requireFinite(quantity, "数量");
    // A stock left empty (NULL) by an earlier fault counts as 0, not as
    // empty for ever.
    const QString update =
        QStringLiteral("update UWare Set WCount=COALESCE(WCount,0)+? Where AID=? AND SID=?");
    if (ADOConnection1.exec(update, {quantity, aid, sid}) > 0)
        return;
    try {
        // In a savepoint: on the server a refused insert would otherwise end
        // the whole save.
        Transaction insert(ADOConnection1);
        ADOConnection1.exec(QStringLiteral("insert into UWare(AID,WCount,SID) Values(?,?,?)"),
                            {aid, quantity, sid});
        insert.commit();
    } catch (const DatabaseError& e) {
        // Another connection created the row in between: add to it instead.
        if (!e.isUniqueViolation())
            throw;
        ADOConnection1.exec(update, {quantity, aid, sid});
    }
}

void TfrmDM::SaveWare(const QString& aid, const QString& quantity, const QString& sid) {
    if (aid.isEmpty() || quantity.isEmpty() || sid.isEmpty())
        return;
    SaveWare(toId(aid, "物品"), toNumber(quantity, "数量"), toId(sid, "仓库"));
}

double TfrmDM::stockOnHand(qint64 sid, qint64 aid) {
    const RowSet rs = ADOConnection1.query(
        QStringLiteral("select WCount from UWare Where sid=? and aid=?"), {sid, aid});
    if (rs.count() != 1)
        return 0.0;
    return rs.number(0, QStringLiteral("WCount"));
}

QString TfrmDM::myRetKCCount(const QString& sid, const QString& aid) {
    return NumberText::plain(stockOnHand(toId(sid, "仓库"), toId(aid, "物品")));
}

void TfrmDM::mySaveUWList(const QString& kind, const QString& number, qint64 sid, qint64 aid,
                          double in, double out) {
    requireFinite(in, "入库数量");
    requireFinite(out, "出库数量");
    const LoginContext& ctx = LoginContext::current();
    // The stock after the movement is read by the insert itself: one
    // statement per ledger row, and no value passes through the client.
    ADOConnection1.exec(
        QStringLiteral("INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, "
                       "UName, KCCount) VALUES(?,?,?,?,?,?,?,?,"
                       "COALESCE((SELECT WCount FROM UWare WHERE SID=? AND AID=?), 0))"),
        {kind, number, sid, aid, in, out, ctx.WorkDate, ctx.UserName, sid, aid});
}

void TfrmDM::mySaveUWList(const QString& kind, const QString& number, const QString& sid,
                          const QString& aid, const QString& in, const QString& out) {
    mySaveUWList(kind, number, toId(sid, "仓库"), toId(aid, "物品"), toNumber(in, "入库数量"),
                 toNumber(out, "出库数量"));
}

QString TfrmDM::myRetAF(const QString& aid) {
    const RowSet rs = ADOConnection1.query(
        QStringLiteral("SELECT AID, FType, FSize FROM UAFiles WHERE (AID = ?)"), {toId(aid, "物品")});
    if (rs.count() != 1)
        return QString();
    return rs.text(0, QStringLiteral("AID")) + QLatin1Char('.') + rs.text(0, QStringLiteral("FType"));
}

QStandardItemModel* TfrmDM::fill(QStandardItemModel*& model, const QString& sql,
                                 const Params& params, const QString& keyField,
                                 const QString& listField) {
    const RowSet rs = ADOConnection1.query(sql, params);
    if (!model)
        model = new QStandardItemModel;
    // Brought up to date in place, never cleared: an entry still in the list
    // stays the same row, so every box showing the list keeps the entry it
    // has chosen.  A cleared list would take the choice from every box bound
    // to it, or give it the first entry, whenever any window reads the list.
    using Entry = QPair<QString, QString>; // shown text, key
    const auto entryAt = [model](int row) {
        const QStandardItem* item = model->item(row);
        return Entry(item->text(), item->data(Qt::UserRole).toString());
    };
    QHash<Entry, int> ahead; // entries of the rows not yet matched
    for (int r = 0; r < model->rowCount(); ++r)
        ++ahead[entryAt(r)];
    int at = 0;
    for (int i = 0; i < rs.count(); ++i) {
        const Entry wanted(rs.text(i, listField), rs.text(i, keyField));
        if (ahead.value(wanted) > 0) {
            // The rows before it are gone, or come later now.
            int found = at;
            while (entryAt(found) != wanted)
                --ahead[entryAt(found++)];
            model->removeRows(at, found - at);
            --ahead[wanted];
        } else {
            auto* item = new QStandardItem(wanted.first);
            item->setData(wanted.second, Qt::UserRole);
            item->setEditable(false);
            model->insertRow(at, item);
        }
        ++at;
    }
    model->removeRows(at, model->rowCount() - at);
    return model;
}

QStandardItemModel* TfrmDM::DBComDepartment() {
    return fill(departments_, QStringLiteral("select DName from SDepartment"), {}, "DName", "DName");
}

QStandardItemModel* TfrmDM::DBComPerson(const QString& department) {
    return fill(persons_, QStringLiteral("select PName from SPerson where DName=?"), {department},
                "PName", "PName");
}

QStandardItemModel* TfrmDM::DBComPersonAll() {
    return fill(allPersons_, QStringLiteral("select PName from SPerson"), {}, "PName", "PName");
}

QStandardItemModel* TfrmDM::DBComAType() {
    return fill(types_, QStringLiteral("select theName from UAType"), {}, "theName", "theName");
}

QStandardItemModel* TfrmDM::DBComStorage() {
    Params params;
    const QString sql = QStringLiteral("select ID, SName from SStorage where (1=1) ") +
                        LoginContext::current().storageCondition(QStringLiteral("ID"), params);
    return fill(storages_, sql, params, "ID", "SName");
}

QStandardItemModel* TfrmDM::DBComSUser() {
    return fill(users_, QStringLiteral("select UName from SUser"), {}, "UName", "UName");
}
