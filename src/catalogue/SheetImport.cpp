#include "catalogue/SheetImport.h"

#include "catalogue/ArticleService.h"
#include "data/Database.h"
#include "data/GbkText.h"
#include "data/GetPY.h"
#include "data/NumberText.h"
#include "data/TfrmDM.h"

#include <QHash>
#include <QSet>
#include <cmath>

namespace {
const QString hintStart = QStringLiteral("打开的EXCEL文件的底部一定是Sheet1，表格头部顺序为");

ImportKind makeKind(ImportKind::Id id, const QString& caption, const QStringList& headers,
                    const QList<int>& widths, QSize size, const QString& doneText) {
    ImportKind k;
    k.id = id;
    k.caption = caption;
    k.hint = hintStart + headers.join(QStringLiteral("、"));
    k.headers = headers;
    k.widths = widths;
    k.size = size;
    k.doneText = doneText;
    return k;
}

QString cell(const SheetRow& row, const QString& header, int maxBytes) {
    return GbkText::cut(row.value(header).trimmed(), maxBytes);
}

// The quantities and prices an import takes: nine digits and the four
// decimals every list shows, which the REAL columns keep exactly, with room
// for the sums of many rows.
constexpr double largestNumber = 999999999.9999;
constexpr int keptDecimals = 4;

// The number under the header, rounded to the four decimals kept; an empty
// cell is 0.  Nothing, with the reason in *why, for a text that is no number,
// a negative one, one beyond the range or one with more decimals than are
// kept (a spreadsheet's binary remainder, 0.30000000000000004, is no
// decimal of its own).
std::optional<double> importNumber(const SheetRow& row, const QString& header, QString* why) {
    const QString text = row.value(header).trimmed();
    if (text.isEmpty())
        return 0.0;
    const std::optional<double> read = NumberText::finiteNumber(text);
    QString fault;
    if (!read)
        fault = QStringLiteral("不是数字");
    else if (NumberText::round4(*read) < 0)
        fault = QStringLiteral("不能为负数");
    else if (*read > largestNumber)
        fault = QStringLiteral("超出范围");
    else if (std::fabs(*read - NumberText::round4(*read)) > 1e-12 + std::fabs(*read) * 1e-15)
        fault = QStringLiteral("小数位太多");
    if (fault.isEmpty())
        return NumberText::round4(*read);
    *why = QStringLiteral("%1%2（可导入 0 至 %3，最多 %4 位小数）：%5")
               .arg(header, fault, NumberText::plain(largestNumber))
               .arg(keptDecimals)
               .arg(text);
    return std::nullopt;
}
} // namespace

const ImportKind& ImportKind::of(Id id) {
    static const QList<ImportKind> kinds = {
        makeKind(
            Items, QStringLiteral("物品导入"),
            {"物品编码", "物品分类", "物品名称", "规格型号", "单位", "单价", "库存数量", "备注"},
            {100, 100, 200, 100, 60, 60, 60, 100}, QSize(900, 415),
            QStringLiteral("成功导入物品数据 %1 条！")),
        makeKind(Persons, QStringLiteral("人员导入"),
                 {"工号", "部门名称", "人员姓名", "职务", "联系方式", "身份证号", "住址", "备注"},
                 {80, 100, 100, 80, 100, 100, 100, 100}, QSize(880, 390),
                 QStringLiteral("成功导入人员数据 %1 条！")),
        makeKind(Suppliers, QStringLiteral("供应商导入"),
                 {"商家名称", "电话号码", "联系人", "地址", "备注"}, {120, 120, 120, 120, 120},
                 QSize(728, 388), QStringLiteral("成功导入供应商数据 %1 条！")),
    };
    return kinds.at(id);
}

QString ImportResult::summary(const ImportKind& kind) const {
    QString text = kind.doneText.arg(imported);
    if (existing > 0)
        text += QStringLiteral("\n已存在而未改动 %1 条。").arg(existing);
    if (!refused.isEmpty()) {
        text += QStringLiteral("\n未导入 %1 条：").arg(refused.size());
        const int shown = std::min<int>(20, int(refused.size()));
        for (int i = 0; i < shown; ++i)
            text += QStringLiteral("\n第 %1 行：%2").arg(refused[i].line).arg(refused[i].reason);
        if (shown < refused.size())
            text += QStringLiteral("\n……另有 %1 条").arg(refused.size() - shown);
    }
    return text;
}

// One import in progress: what exists already is read once into memory, so
// each row costs only its own inserts.
class SheetImport::Run {
public:
    Run(Database& db, qint64 warehouse, ImportResult& result)
        : db_(db), warehouse_(warehouse), result_(result) {}

    void items(const SheetRow& row);
    void persons(const SheetRow& row);
    void suppliers(const SheetRow& row);

private:
    void refuse(const SheetRow& row, const QString& reason) {
        result_.refused.append({row.line(), reason});
    }
    // Keys of a table's column into a set (or key -> ID).
    QHash<QString, qint64> keys(const QString& sql);
    QString newItemCode();

    Database& db_;
    qint64 warehouse_;
    ImportResult& result_;
    bool loaded_ = false;
    QHash<QString, qint64> items_;   // code -> ID
    QHash<QString, qint64> named_;   // categories, departments or suppliers by name
    QHash<QString, qint64> persons_; // staff number, or department + name without one
    QString day_;
    int sequence_ = 0;
};

QHash<QString, qint64> SheetImport::Run::keys(const QString& sql) {
    QHash<QString, qint64> out;
    const RowSet rs = db_.query(sql);
    const QStringList& columns = rs.columns();
    for (int r = 0; r < rs.count(); ++r)
        out.insert(rs.text(r, 0), columns.size() > 1 ? rs.integer(r, columns.at(1)) : 0);
    return out;
}

// The numbers NewNum would give one after another for rows without a code:
// the working date and the next sequence not in use.
QString SheetImport::Run::newItemCode() {
    if (day_.isEmpty()) {
        const QString first = DM().NewNum(QStringLiteral("UArticle"));
        day_ = first.left(6);
        sequence_ = first.mid(6).toInt();
    } else {
        ++sequence_;
    }
    for (;; ++sequence_) {
        const QString code = day_ + QStringLiteral("%1").arg(sequence_, 4, 10, QLatin1Char('0'));
        if (!items_.contains(code))
            return code;
    }
}

void SheetImport::Run::items(const SheetRow& row) {
    if (!loaded_) {
        items_ = keys(QStringLiteral("SELECT theNum, ID FROM UArticle"));
        named_ = keys(QStringLiteral("SELECT theName FROM UAType"));
        loaded_ = true;
    }
    Article a;
    a.AName = cell(row, QStringLiteral("物品名称"), 50);
    a.AName.remove(QLatin1Char(')')).remove(QLatin1Char('?'));
    a.theNum = cell(row, QStringLiteral("物品编码"), 16);
    a.AStandard = cell(row, QStringLiteral("规格型号"), 20);
    a.AUnit = cell(row, QStringLiteral("单位"), 10);
    a.Remark = cell(row, QStringLiteral("备注"), 50);
    a.AType = cell(row, QStringLiteral("物品分类"), 20);
    if (a.AName.isEmpty())
        return refuse(row, QStringLiteral("物品名称为空"));
    QString why;
    const std::optional<double> price = importNumber(row, QStringLiteral("单价"), &why);
    if (!price)
        return refuse(row, why);
    const std::optional<double> count = importNumber(row, QStringLiteral("库存数量"), &why);
    if (!count)
        return refuse(row, why);

    if (a.theNum.isEmpty())
        a.theNum = newItemCode();
    qint64 id = items_.value(a.theNum);
    if (id != 0) {
        ++result_.existing;
    } else {
        if (!a.AType.isEmpty() && !named_.contains(a.AType)) {
            db_.exec(QStringLiteral("INSERT INTO UAType(theName, Remark) VALUES(?, '')"),
                     {a.AType});
            named_.insert(a.AType, 0);
        }
        a.APrice = NumberText::plain(*price);
        id = ArticleService(db_).create(a).ID;
        items_.insert(a.theNum, id);
        ++result_.imported;
    }
    // A quantity of 0 moves nothing: no stock row, no ledger row.
    if (warehouse_ != 0 && *count != 0) {
        DM().SaveWare(id, *count, warehouse_);
        DM().mySaveUWList(QStringLiteral("物品导入"), QString(), warehouse_, id, *count, 0);
        ++result_.booked;
    }
}

void SheetImport::Run::persons(const SheetRow& row) {
    if (!loaded_) {
        // A person without a staff number is known by department and name.
        const RowSet rs = db_.query(QStringLiteral("SELECT theNum, DName, PName FROM SPerson"));
        for (int r = 0; r < rs.count(); ++r) {
            const QString number = rs.text(r, 0);
            persons_.insert(number.isEmpty() ? rs.text(r, 1) + QChar(0) + rs.text(r, 2) : number,
                            0);
        }
        named_ = keys(QStringLiteral("SELECT DName FROM SDepartment"));
        loaded_ = true;
    }
    const QString fullName = row.value(QStringLiteral("人员姓名")).trimmed();
    const QString name = GbkText::cut(fullName, 20);
    const QString number = cell(row, QStringLiteral("工号"), 16);
    const QString department = cell(row, QStringLiteral("部门名称"), 20);
    if (name.isEmpty())
        return refuse(row, QStringLiteral("人员姓名为空"));
    // As in the person editor: every person belongs to a department.
    if (department.isEmpty())
        return refuse(row, QStringLiteral("部门名称为空"));
    const QString key = number.isEmpty() ? department + QChar(0) + name : number;
    if (persons_.contains(key)) {
        ++result_.existing;
        return;
    }
    if (!named_.contains(department)) {
        db_.exec(QStringLiteral("INSERT INTO SDepartment(DName, thePY, Remark) VALUES(?, ?, '')"),
                 {department, GetPY(department)});
        named_.insert(department, 0);
    }
    db_.exec(QStringLiteral("INSERT INTO SPerson(DName, PName, theJob, thePhone, theIDCard, "
                            "theAddress, Remark, thePY, theNum) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {department, name, cell(row, QStringLiteral("职务"), 20),
              cell(row, QStringLiteral("联系方式"), 50), cell(row, QStringLiteral("身份证号"), 18),
              cell(row, QStringLiteral("住址"), 50), cell(row, QStringLiteral("备注"), 50),
              GbkText::cut(GetPY(fullName), 20), number});
    persons_.insert(key, 0);
    ++result_.imported;
}

void SheetImport::Run::suppliers(const SheetRow& row) {
    if (!loaded_) {
        named_ = keys(QStringLiteral("SELECT MName FROM UMerchant"));
        loaded_ = true;
    }
    const QString fullName = row.value(QStringLiteral("商家名称")).trimmed();
    const QString name = GbkText::cut(fullName, 40);
    if (name.isEmpty())
        return refuse(row, QStringLiteral("商家名称为空"));
    if (named_.contains(name)) {
        ++result_.existing;
        return;
    }
    db_.exec(QStringLiteral("INSERT INTO UMerchant(MName, MPhone, MProson, MAddress, Remark, "
                            "thePY) VALUES(?, ?, ?, ?, ?, ?)"),
             {name, cell(row, QStringLiteral("电话号码"), 20),
              cell(row, QStringLiteral("联系人"), 20), cell(row, QStringLiteral("地址"), 30),
              cell(row, QStringLiteral("备注"), 50), GbkText::cut(GetPY(fullName), 40)});
    named_.insert(name, 0);
    ++result_.imported;
}

ImportResult SheetImport::run(const QList<SheetRow>& rows, const Progress& progress) {
    ImportResult result;
    Transaction tx(db_);
    Run run(db_, kind_.id == ImportKind::Items ? warehouse_ : 0, result);
    const int total = int(rows.size());
    for (int i = 0; i < total; ++i) {
        if (progress && i % 100 == 0 && !progress(i, total)) {
            // The guard rolls back everything written so far.
            ImportResult none;
            none.cancelled = true;
            return none;
        }
        switch (kind_.id) {
        case ImportKind::Items:
            run.items(rows.at(i));
            break;
        case ImportKind::Persons:
            run.persons(rows.at(i));
            break;
        case ImportKind::Suppliers:
            run.suppliers(rows.at(i));
            break;
        }
    }
    tx.commit();
    if (progress)
        progress(total, total);
    return result;
}
