#include "data/TfrmDM.h"

#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/LoginContext.h"
#include "data/NumberText.h"
#include "data/Schema.h"

#include <QDate>
#include <QStandardItemModel>

namespace {

double toNumber(const QString& text, const char* what) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("%1 不是数字：%2").arg(QLatin1String(what), text));
    return v;
}

qint64 toId(const QString& text, const char* what) {
    bool ok = false;
    const qint64 v = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("%1 不是编号：%2").arg(QLatin1String(what), text));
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
    QString seq = QString::number(n + 1);
    if (seq.size() < 4)
        seq = QString(4 - seq.size(), QLatin1Char('0')) + seq;
    const QDate d = QDate::fromString(workDate, QStringLiteral("yyyy-MM-dd"));
    return d.toString(QStringLiteral("yyMMdd")) + seq;
}

void TfrmDM::SaveWare(const QString& aid, const QString& quantity, const QString& sid) {
    if (aid.isEmpty() || quantity.isEmpty() || sid.isEmpty())
        return;
    const qint64 a = toId(aid, "物品");
    const qint64 s = toId(sid, "仓库");
    const double q = toNumber(quantity, "数量");
    const int rows =
        ADOConnection1.query(QStringLiteral("select ID from UWare where AID=? AND SID=?"), {a, s})
            .count();
    if (rows == 1)
        ADOConnection1.exec(
            QStringLiteral("update UWare Set WCount=WCount+? Where AID=? AND SID=?"), {q, a, s});
    else
        ADOConnection1.exec(QStringLiteral("insert into UWare(AID,WCount,SID) Values(?,?,?)"),
                            {a, q, s});
}

QString TfrmDM::myRetKCCount(const QString& sid, const QString& aid) {
    const RowSet rs = ADOConnection1.query(
        QStringLiteral("select WCount from UWare Where sid=? and aid=?"),
        {toId(sid, "仓库"), toId(aid, "物品")});
    if (rs.count() != 1)
        return QStringLiteral("0");
    const QString t = rs.text(0, QStringLiteral("WCount"));
    return t.isEmpty() ? QStringLiteral("0") : t;
}

void TfrmDM::mySaveUWList(const QString& kind, const QString& number, const QString& sid,
                          const QString& aid, const QString& in, const QString& out) {
    const QString stock = myRetKCCount(sid, aid);
    const LoginContext& ctx = LoginContext::current();
    ADOConnection1.exec(
        QStringLiteral("INSERT INTO UWList(theType, theNum, SID, AID, theIn, theOut, theDate, "
                       "UName, KCCount) VALUES(?,?,?,?,?,?,?,?,?)"),
        {kind, number, toId(sid, "仓库"), toId(aid, "物品"), toNumber(in, "入库数量"),
         toNumber(out, "出库数量"), ctx.WorkDate, ctx.UserName, toNumber(stock, "库存数量")});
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
    model->clear();
    for (int i = 0; i < rs.count(); ++i) {
        auto* item = new QStandardItem(rs.text(i, listField));
        item->setData(rs.text(i, keyField), Qt::UserRole);
        item->setEditable(false);
        model->appendRow(item);
    }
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
    QString sql = QStringLiteral("select ID, SName from SStorage");
    const QStringList& storages = LoginContext::current().UserStorages;
    if (!storages.isEmpty()) {
        sql += QStringLiteral(" where SName IN %1 ").arg(Dialect::inList(storages, params));
    }
    return fill(storages_, sql, params, "ID", "SName");
}

QStandardItemModel* TfrmDM::DBComSUser() {
    return fill(users_, QStringLiteral("select UName from SUser"), {}, "UName", "UName");
}
