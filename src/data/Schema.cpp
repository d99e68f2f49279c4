#include "data/Schema.h"

#include "data/Database.h"
#include "data/DatabaseError.h"
#include "data/Dialect.h"
#include "data/DocumentKind.h"
#include "data/PasswordHash.h"

#include <QStringList>
#include <iterator>

namespace {

struct Table {
    QString name;
    QStringList columns; // "Name TYPE"
};

// Columns every document header and every document line carry.
const QStringList headerColumns = {
    QStringLiteral("theNum VARCHAR(12)"),  QStringLiteral("myDate VARCHAR(10)"),
    QStringLiteral("theDate VARCHAR(10)"), QStringLiteral("theUser VARCHAR(12)"),
    QStringLiteral("Remark VARCHAR(100)"), QStringLiteral("theDel INTEGER DEFAULT 0")};
const QStringList lineColumns = {
    QStringLiteral("theNum VARCHAR(12)"), QStringLiteral("AID INTEGER"),
    QStringLiteral("theCount REAL"),      QStringLiteral("Remark VARCHAR(50)"),
    QStringLiteral("myID INTEGER"),       QStringLiteral("theDel INTEGER DEFAULT 0")};

QList<Table> tables() {
    QList<Table> t = {
        {"SUser",
         {"UName VARCHAR(50)", "UPass VARCHAR(255)", "Remark VARCHAR(100)", "thePY VARCHAR(255)",
          "theM VARCHAR(2)", "theD VARCHAR(2)", "theE VARCHAR(2)"}},
        {"SLevel", {"UID INTEGER", "MNum VARCHAR(3)"}},
        {"SMenu", {"MNum VARCHAR(3)", "MName VARCHAR(50)"}},
        {"SLW", {"UID INTEGER", "SName VARCHAR(20)"}},
        {"SUnit", {"UName VARCHAR(50)"}},
        {"SMRX",
         {"theCK INTEGER", "theJBR VARCHAR(20)", "theCGR VARCHAR(20)", "theFKC BIT",
          "theTX BIT", "theGH INTEGER", "YJMin BIT", "YJMax BIT", "thePZR VARCHAR(20)"}},
        {"SDJ", {"theT VARCHAR(20)", "theName VARCHAR(20)"}},
        {"RUser", {}},
        {"SDepartment", {"DName VARCHAR(50)", "Remark VARCHAR(100)", "thePY VARCHAR(255)"}},
        {"SPerson",
         {"theNum VARCHAR(16)", "DName VARCHAR(50)", "PName VARCHAR(20)", "theJob VARCHAR(50)",
          "thePhone VARCHAR(50)", "theIDCard VARCHAR(30)", "theAddress VARCHAR(100)",
          "Remark VARCHAR(100)", "thePY VARCHAR(255)"}},
        {"SStorage", {"SName VARCHAR(20)", "Remark VARCHAR(100)", "thePY VARCHAR(255)"}},
        {"UMerchant",
         {"MName VARCHAR(100)", "MPhone VARCHAR(50)", "MProson VARCHAR(50)",
          "MAddress VARCHAR(100)", "Remark VARCHAR(100)", "thePY VARCHAR(255)"}},
        {"UAType", {"theName VARCHAR(50)", "Remark VARCHAR(100)"}},
        {"UArticle",
         {"theNum VARCHAR(50)", "AType VARCHAR(50)", "AName VARCHAR(100)",
          "AStandard VARCHAR(100)", "AUnit VARCHAR(20)", "APrice REAL", "FJCount INTEGER",
          "Remark VARCHAR(100)", "YJMin INTEGER", "YJMax INTEGER", "theYJ VARCHAR(2)",
          "thePY VARCHAR(255)", "theDate VARCHAR(10)"}},
        {"UAccessory",
         {"AID INTEGER", "theName VARCHAR(30)", "theCount INTEGER", "Remark VARCHAR(50)"}},
        {"UAFiles", {"AID INTEGER", "FType VARCHAR(10)", "FSize REAL"}},
        {"UWare", {"AID INTEGER", "SID INTEGER", "WCount REAL"}},
        {"UWList",
         {"theType VARCHAR(10)", "theNum VARCHAR(12)", "SID INTEGER", "AID INTEGER",
          "theIn REAL", "theOut REAL", "theDate VARCHAR(10)", "UName VARCHAR(20)",
          "KCCount REAL"}},
    };
    for (const DocumentKind& d : DocumentKind::all()) {
        t.append({d.header, headerColumns + d.headerColumns});
        t.append({d.lines(), lineColumns + d.lineColumns});
    }
    QStringList bb = {"myDate VARCHAR(30)"};
    const QList<QPair<QString, QString>> figures = {
        {"1", "INTEGER"}, {"2", "REAL"}, {"3", "REAL"}}; // count, quantity, amount
    for (const auto& f : figures)
        for (const char* kind : {"SQ", "CG", "LY", "JY", "GH", "BS"})
            bb << QLatin1String(kind) + f.first + QLatin1Char(' ') + f.second;
    t.append({"UBB", bb});
    return t;
}

// Indexes of the initial layout (version 1), for the lists' filters, joins
// and sorts.  Later indexes come with upgrade steps.
QStringList indexes() {
    QStringList ix = {
        "CREATE INDEX IX_SUser_UName ON SUser(UName)",
        "CREATE INDEX IX_SLevel_UID ON SLevel(UID)",
        "CREATE INDEX IX_SLW_UID ON SLW(UID)",
        "CREATE INDEX IX_SPerson_DName ON SPerson(DName)",
        "CREATE INDEX IX_UArticle_theNum ON UArticle(theNum)",
        "CREATE INDEX IX_UArticle_theDate ON UArticle(theDate)",
        "CREATE INDEX IX_UArticle_thePY ON UArticle(thePY)",
        "CREATE INDEX IX_UAccessory_AID ON UAccessory(AID)",
        "CREATE INDEX IX_UAFiles_AID ON UAFiles(AID)",
        "CREATE INDEX IX_UWare_AID_SID ON UWare(AID, SID)",
        "CREATE INDEX IX_UWare_SID ON UWare(SID)",
        "CREATE INDEX IX_UWList_AID_SID ON UWList(AID, SID)",
        "CREATE INDEX IX_UWList_theDate ON UWList(theDate)",
        "CREATE INDEX IX_UWList_theNum ON UWList(theNum)",
    };
    for (const DocumentKind& d : DocumentKind::all()) {
        const QString h = d.header;
        const QString b = d.lines();
        ix << QStringLiteral("CREATE INDEX IX_%1_theNum ON %1(theNum)").arg(h)
           << QStringLiteral("CREATE INDEX IX_%1_theDate ON %1(theDate)").arg(h)
           << QStringLiteral("CREATE INDEX IX_%1_myDate ON %1(myDate)").arg(h)
           << QStringLiteral("CREATE INDEX IX_%1_theNum ON %1(theNum)").arg(b)
           << QStringLiteral("CREATE INDEX IX_%1_AID ON %1(AID)").arg(b);
    }
    return ix;
}

void insertInitialRows(Database& db) {
    db.exec("INSERT INTO SUser(UName, UPass, Remark, thePY, theM, theD, theE) "
            "VALUES(?, ?, ?, ?, ?, ?, ?)",
            {QStringLiteral("系统管理员"), PasswordHash::hash(QString()), QString(""),
             QStringLiteral("XTGLY"),
             QStringLiteral("是"), QStringLiteral("是"), QStringLiteral("是")});
    for (const auto& m : Schema::menuCatalogue()) {
        db.exec("INSERT INTO SMenu(MNum, MName) VALUES(?, ?)", {m.first, m.second});
        db.exec("INSERT INTO SLevel(UID, MNum) VALUES(1, ?)", {m.first});
    }
    db.exec("INSERT INTO SUnit(UName) VALUES(?)", {QStringLiteral("岚穗软件")});
    for (const DocumentKind& d : DocumentKind::all())
        db.exec("INSERT INTO SDJ(theT, theName) VALUES(?, ?)", {d.header, d.title});
    db.exec("INSERT INTO SStorage(SName, Remark, thePY) VALUES(?, ?, ?)",
            {QStringLiteral("物品仓库"), QString(""), QStringLiteral("WPCK")});
    db.exec("INSERT INTO SLW(UID, SName) VALUES(1, ?)", {QStringLiteral("物品仓库")});
    db.exec("INSERT INTO SMRX(ID, theCK, theJBR, theCGR, theFKC, theTX, theGH, YJMin, YJMax, "
            "thePZR) VALUES(1, 1, ?, ?, 0, 1, 7, 0, 0, ?)",
            {QString(""), QString(""), QString("")});
}

// Upgrade steps.  Each brings a file from one version to the next and runs
// in the transaction that also writes the new version number.  A step, once
// released, never changes; a new need is a new step at the end.

// 1 -> 2: declare the uniqueness the data relies on.  A stock row per item
// and warehouse (duplicates are merged by summing into the oldest row), and
// one document number per header table (a later header that repeats a
// number keeps it with "-" and its ID appended, so both stay findable).
void uniqueStockRowsAndNumbers(Database& db) {
    const QString keyed = QStringLiteral("AID IS NOT NULL AND SID IS NOT NULL");
    db.exec(QStringLiteral("UPDATE UWare SET WCount = (SELECT SUM(w.WCount) FROM UWare w "
                           "WHERE w.AID = UWare.AID AND w.SID = UWare.SID) "
                           "WHERE ID IN (SELECT MIN(ID) FROM UWare WHERE %1 "
                           "GROUP BY AID, SID HAVING COUNT(*) > 1)")
                .arg(keyed));
    db.exec(QStringLiteral("DELETE FROM UWare WHERE %1 AND ID NOT IN "
                           "(SELECT MIN(ID) FROM UWare WHERE %1 GROUP BY AID, SID)")
                .arg(keyed));
    db.exec(QStringLiteral("DROP INDEX IX_UWare_AID_SID"));
    db.exec(QStringLiteral("CREATE UNIQUE INDEX UX_UWare_AID_SID ON UWare(AID, SID)"));
    for (const QString& table : Schema::documentTables()) {
        db.exec(QStringLiteral("UPDATE %1 SET theNum = theNum || '-' || CAST(ID AS VARCHAR(20)) "
                               "WHERE theNum IS NOT NULL AND ID NOT IN "
                               "(SELECT MIN(ID) FROM %1 WHERE theNum IS NOT NULL GROUP BY theNum)")
                    .arg(table));
        db.exec(QStringLiteral("DROP INDEX IX_%1_theNum").arg(table));
        db.exec(QStringLiteral("CREATE UNIQUE INDEX UX_%1_theNum ON %1(theNum)").arg(table));
    }
}

// 2 -> 3: the overdue-borrow alert at every login looks only at borrow
// lines not yet fully returned.  A partial index holds just those, so the
// alert's cost follows the open lines, not ten years of closed ones.  It
// covers what the alert reads from the line, so the lines themselves are
// not visited.
void openBorrowLineIndex(Database& db) {
    db.exec(QStringLiteral("CREATE INDEX IX_UOut_JC_Bill_open ON UOut_JC_Bill"
                           "(theNum, AID, theGH, theCount, GHCount, theDel) "
                           "WHERE theDel=0 AND theCount<>GHCount"));
}

// 3 -> 4: the return-in lookup reads a person's open borrow and requisition
// lines; without these it reads every line of the kind.
void openLinesByPerson(Database& db) {
    for (const char* header : {"UOut_JC", "UOut_LY"})
        db.exec(QStringLiteral("CREATE INDEX IX_%1_theLYPro ON %1(theLYPro)")
                    .arg(QLatin1String(header)));
}

// Headers that named their warehouse only by text (the lines carry the key).
const QStringList headersWithoutWarehouseKey = {
    QStringLiteral("UOut_LY"), QStringLiteral("UOut_JC"), QStringLiteral("UOut_BS"),
    QStringLiteral("UIn_BY")};

// 4 -> 5: rights follow the warehouse, not its name.  Grants and the
// headers above get the warehouse's key, filled from what the rows say
// today: a header from its lines (the key stock moved in), else from its
// name; a grant from its name.  A user who holds grants is marked as
// restricted to them, so that losing the last grant (a clearing) no longer
// turns into every warehouse.  Users sharing a name are reported and kept:
// which of them is which is for the administrator to say.
void warehouseRightsByKey(Database& db, QStringList& notes) {
    db.exec(QStringLiteral("ALTER TABLE SLW ADD COLUMN SID INTEGER"));
    db.exec(QStringLiteral("UPDATE SLW SET SID = (SELECT MIN(SStorage.ID) FROM SStorage "
                           "WHERE SStorage.SName = SLW.SName)"));
    db.exec(QStringLiteral("CREATE INDEX IX_SLW_SID ON SLW(SID)"));
    db.exec(QStringLiteral("ALTER TABLE SUser ADD COLUMN StorageGrants INTEGER DEFAULT 0"));
    db.exec(QStringLiteral("UPDATE SUser SET StorageGrants = "
                           "CASE WHEN ID IN (SELECT UID FROM SLW) THEN 1 ELSE 0 END"));
    for (const QString& h : headersWithoutWarehouseKey) {
        db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN SID INTEGER").arg(h));
        db.exec(QStringLiteral("UPDATE %1 SET SID = COALESCE("
                               "(SELECT MIN(b.SID) FROM %1_Bill b WHERE b.theNum = %1.theNum), "
                               "(SELECT MIN(SStorage.ID) FROM SStorage "
                               "WHERE SStorage.SName = %1.SName))")
                    .arg(h));
    }
    for (const QString& name : Schema::duplicateUserNames(db))
        notes << QStringLiteral("有多个用户名为“%1”的用户，登录时无法区分。"
                                "请在 用户管理 中为其中的用户改名。")
                     .arg(name);
}

using UpgradeStep = void (*)(Database&, QStringList& notes);

// Entry i brings version i + 1 to version i + 2.  A new step goes at the end,
// with Schema::currentVersion raised by one.
constexpr UpgradeStep upgradeSteps[] = {
    [](Database& db, QStringList&) { uniqueStockRowsAndNumbers(db); }, // 1 -> 2
    [](Database& db, QStringList&) { openBorrowLineIndex(db); },       // 2 -> 3
    [](Database& db, QStringList&) { openLinesByPerson(db); },         // 3 -> 4
    warehouseRightsByKey,                                              // 4 -> 5
};
static_assert(std::size(upgradeSteps) == Schema::currentVersion - 1,
              "one upgrade step per version after the first");

void createVersion1(Database& db) {
    // Types are read when the tables are made: the engine is known by then.
    for (const Table& t : tables()) {
        QStringList cols = {QStringLiteral("ID ") + Dialect::autoIncrementKey()};
        for (const QString& c : t.columns) {
            const int space = c.indexOf(QLatin1Char(' '));
            cols << c.left(space + 1) + Dialect::columnType(c.mid(space + 1));
        }
        db.exec(
            QStringLiteral("CREATE TABLE %1 (%2)").arg(t.name, cols.join(QStringLiteral(", "))));
    }
    for (const QString& ix : indexes())
        db.exec(ix);
    insertInitialRows(db);
    db.setSchemaVersion(1);
}

QStringList runSteps(Database& db, int from, int to) {
    QStringList notes;
    for (int v = from; v < to; ++v) {
        Transaction tx(db);
        upgradeSteps[std::size_t(v - 1)](db, notes);
        db.setSchemaVersion(v + 1);
        tx.commit();
    }
    return notes;
}

} // namespace

namespace Schema {

const QList<QPair<QString, QString>>& menuCatalogue() {
    static const QList<QPair<QString, QString>> rows = [] {
        // Captions per top-level menu, in menu order; "-" is a separator.
        const QList<QStringList> menus = {
            {"用户管理", "修改密码", "-", "数据备份", "数据恢复", "数据清空", "-", "更换背景",
             "-", "退出"},
            {"物品申请单", "-", "采购入库单", "退货出库单", "-", "领用出库单", "借用出库单", "-",
             "归还入库单", "-", "物品调拨单", "-", "报损出库单", "报溢入库单"},
            {"库存物品一览表", "申请物品一览表", "采购物品一览表", "退货物品一览表",
             "领用物品一览表", "借用物品一览表", "归还物品一览表", "调拨物品一览表",
             "报损物品一览表", "报溢物品一览表", "-", "物品申请查询", "采购入库查询",
             "退货出库查询", "领用出库查询", "借用出库查询", "归还入库查询", "物品调拨查询",
             "报损出库查询", "报溢入库查询"},
            {"日报表", "月报表", "年报表", "-", "采购入库统计", "退货出库统计", "领用出库统计",
             "借用出库统计", "报损出库统计", "报溢入库统计"},
            {"单位设置", "部门设置", "-", "人员管理", "人员查询", "人员导入", "-", "仓库设置",
             "物品分类", "-", "物品管理", "物品查询", "物品导入", "-", "供应商管理",
             "供应商查询", "供应商导入", "-", "默认项设置"},
        };
        QList<QPair<QString, QString>> out;
        for (int p = 0; p < menus.size(); ++p)
            for (int q = 0; q < menus[p].size(); ++q) {
                const QString& c = menus[p][q];
                out.append({QStringLiteral("%1%2").arg(p).arg(q, 2, 10, QLatin1Char('0')),
                            c == QLatin1String("-") ? c : c + QLatin1Char(' ')});
            }
        return out;
    }();
    return rows;
}

QStringList names() {
    QStringList out = {QStringLiteral("ID")};
    for (const Table& t : tables()) {
        out << t.name;
        for (const QString& c : t.columns)
            out << c.section(QLatin1Char(' '), 0, 0);
    }
    out << QStringLiteral("StorageGrants"); // added by an upgrade step
    return out;
}

const QStringList& documentTables() {
    static const QStringList t = DocumentKind::headers();
    return t;
}

void create(Database& db, int version) {
    Q_ASSERT(version >= 1 && version <= currentVersion);
    // A new file is built the way an old one is upgraded, so both end alike;
    // all of it in one transaction, so a failure leaves no half-built file.
    Transaction tx(db);
    createVersion1(db);
    runSteps(db, 1, version);
    tx.commit();
}

QStringList upgrade(Database& db) {
    const int version = db.schemaVersion();
    if (version > currentVersion)
        throw DatabaseError(
            QStringLiteral("数据库文件的版本（%1）比本程序新（%2），请使用新版本的程序打开。")
                .arg(version)
                .arg(currentVersion));
    if (version < 1)
        throw DatabaseError(
            QStringLiteral("数据库文件没有版本号（%1），不是本程序的数据库。").arg(version));
    return runSteps(db, version, currentVersion);
}

QStringList duplicateUserNames(Database& db) {
    const RowSet rs = db.query(QStringLiteral("SELECT UName FROM SUser GROUP BY UName "
                                              "HAVING COUNT(*) > 1 ORDER BY UName"));
    QStringList out;
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, 0);
    return out;
}

} // namespace Schema
