#include "DocumentFixture.h"
#include "SheetFiles.h"
#include "TestDatabase.h"
#include "data/GetPY.h"
#include "data/StockLedgerCheck.h"
#include "documents/PurchaseImport.h"
#include "documents/PurchaseInPlan.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace docfixture;

namespace {

PurchaseInPlan purchase(const QString& supplier = "晨光文具") {
    PurchaseInPlan plan;
    plan.supplier.name = supplier;
    plan.supplier.phone = "0571-1234";
    plan.purchaser = "张三";
    plan.handler = "李四";
    plan.warehouseId = "1";
    plan.warehouseName = "物品仓库";
    plan.documentDate = "2024-04-18";
    plan.remark = "四月采购";
    return plan;
}

void putLine(EntryLines& lines, int row, const QString& code, const QString& name,
             const QString& price, const QString& count, const QString& aid = QString(),
             const QString& requestLine = QString()) {
    lines.fill(row, {{1, code},
                     {2, name},
                     {3, "24/6"},
                     {4, "盒"},
                     {5, price},
                     {6, count},
                     {9, aid},
                     {10, requestLine}});
}

// Every table a purchase writes, as one text.
QString written(Database& db) {
    QStringList out;
    for (const char* table : {"UIn_CG", "UIn_CG_Bill", "UWList", "UMerchant", "UArticle"})
        out << QString::number(count(db, table));
    out << TestDatabase::columnValues(db, "UWare", "WCount")
        << TestDatabase::columnValues(db, "UArticle", "APrice")
        << TestDatabase::columnValues(db, "USQ_Bill", "theCG");
    return out.join(' ');
}

// The rows as an .xls file (through xlwt) or an .xlsx file (libxlsxwriter):
// texts stay texts, numbers numbers.
bool writeSheet(const QString& path, const fixtures::Rows& rows) {
    return path.endsWith(".xlsx") ? fixtures::writeXlsx(path, {{"Sheet1", rows}})
                                  : fixtures::writeXls(path, "Sheet1", rows);
}

const QVariantList headerRow = {"备注",     "数量", "多余列", "物品名称", "单价",
                                "物品编码", "金额", "单位",   "规格型号"};

} // namespace

class TestPurchaseIn : public QObject {
    Q_OBJECT
private slots:
    // Stock up with a ledger row per line holding the stock after it, the
    // catalogue price from the last line, the request link, a new code made
    // an item, and a typed supplier created once over two saves.
    void save() {
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB", 9);
        setStock(db, pen, 1, 4);
        db.exec("insert into UWList(theType, theNum, SID, AID, theIn, theOut, theDate, UName, "
                "KCCount) values('采购入库', '2404010001', 1, ?, 4, 0, '2024-04-01', 'x', 4)",
                {pen});
        db.exec("insert into USQ_Bill(theNum, AID, APrice, theCount, myID, theDel, theCG, theLY, "
                "theJY) values('2404100001', ?, 9, 5, 1, 0, 1, 0, 0)",
                {pen});
        const QString requestLine = QString::number(db.lastInsertId());

        EntryLines lines(EntryKind::of("cg"));
        putLine(lines, 1, "0001", "钢笔", "3.5", "2", QString::number(pen), requestLine);
        putLine(lines, 2, "X-9", "订书钉", "4", "5");
        putLine(lines, 4, "0001", "钢笔", "3", "1.5", QString::number(pen));
        PurchaseInPlan plan = purchase();
        SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(r.number, QStringLiteral("2404190001"));

        QCOMPARE(stock(db, pen, 1), 7.5);
        const RowSet ledger = db.query(
            "select theType, theNum, theIn, theOut, KCCount from UWList where AID=? order by ID",
            {pen});
        QCOMPARE(ledger.count(), 3);
        QCOMPARE(ledger.text(1, "theType"), QStringLiteral("采购入库"));
        QCOMPARE(ledger.text(1, "theNum"), r.number);
        QCOMPARE(ledger.text(1, "KCCount"), QStringLiteral("6"));
        QCOMPARE(ledger.text(2, "theIn"), QStringLiteral("1.5"));
        QCOMPARE(ledger.text(2, "theOut"), QStringLiteral("0"));
        QCOMPARE(ledger.text(2, "KCCount"), QStringLiteral("7.5"));
        QCOMPARE(db.scalar("select APrice from UArticle where ID=?", {pen}).toDouble(), 3.0);
        QCOMPARE(db.scalar("select theCG from USQ_Bill").toDouble(), 3.0);

        const RowSet item = db.query("select * from UArticle where theNum='X-9'");
        QCOMPARE(item.count(), 1);
        QCOMPARE(item.text(0, "AName"), QStringLiteral("订书钉"));
        QCOMPARE(item.text(0, "thePY"), QStringLiteral("DSD"));
        QCOMPARE(item.text(0, "theDate"), QStringLiteral("2024-04-19"));
        QCOMPARE(item.text(0, "AStandard"), QStringLiteral("24/6"));
        QCOMPARE(item.text(0, "APrice"), QStringLiteral("4"));
        QCOMPARE(stock(db, item.text(0, "ID").toLongLong(), 1), 5.0);

        const RowSet bill =
            db.query("select AID, APrice, theCount, SID, myID from UIn_CG_Bill order by myID");
        QCOMPARE(bill.count(), 3);
        QCOMPARE(bill.text(1, "AID"), item.text(0, "ID"));
        QCOMPARE(bill.text(2, "myID"), QStringLiteral("3"));
        QCOMPARE(bill.text(2, "SID"), QStringLiteral("1"));

        const RowSet merchant = db.query("select ID, thePY, MPhone from UMerchant");
        QCOMPARE(merchant.count(), 1);
        QCOMPARE(merchant.text(0, "thePY"), GetPY("晨光文具"));
        QCOMPARE(merchant.text(0, "MPhone"), QStringLiteral("0571-1234"));
        const RowSet header = db.query("select * from UIn_CG");
        QCOMPARE(header.text(0, "MID"), merchant.text(0, "ID"));
        QCOMPARE(header.text(0, "theCGPro"), QStringLiteral("张三"));
        QCOMPARE(header.text(0, "SName"), QStringLiteral("物品仓库"));
        QCOMPARE(header.text(0, "myDate"), QStringLiteral("2024-04-18"));

        // The same typed name again: found, not created.
        EntryLines again(EntryKind::of("cg"));
        putLine(again, 1, "X-9", "订书钉", "4.2", "1");
        r = DocumentSave::run(db, again, plan, false);
        QCOMPARE(r.status, SaveResult::Saved);
        QCOMPARE(count(db, "UMerchant"), 1);
        QCOMPARE(count(db, "UArticle"), 2);
        QCOMPARE(db.scalar("select count(distinct MID) from UIn_CG").toInt(), 1);
        QVERIFY(StockLedgerCheck::run(db).isEmpty());
    }

    void refusals_data() {
        QTest::addColumn<int>("kase");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("row");
        QTest::newRow("supplier") << 0 << "商家名称 不能为空！请录入 商家名称！"
                                  << "MName" << -1;
        QTest::newRow("purchaser") << 1 << "采购人 不能为空！请选择 采购人！"
                                   << "purchaser" << -1;
        QTest::newRow("handler") << 2 << "经办人 不能为空！请选择 经办人！"
                                 << "handler" << -1;
        QTest::newRow("warehouse") << 3 << "入库仓库 不能为空！请选择 入库仓库！"
                                   << "warehouse" << -1;
        QTest::newRow("no line") << 4 << "采购入库明细 不能为空！"
                                 << "grid" << -1;
        QTest::newRow("price before count of a later line") << 5 << "N-1 单价 不能为空！"
                                                            << "grid" << 2;
        QTest::newRow("empty count") << 6 << "N-1 数量 不能为空！"
                                     << "grid" << 2;
        QTest::newRow("count 0") << 7 << "N-1 新物品 数量不能小于或等于0！"
                                 << "grid" << 2;
    }

    // In order, each refusal before anything is written: no supplier, no
    // item, no stock.
    void refusals() {
        QFETCH(int, kase);
        QFETCH(QString, message);
        QFETCH(QString, field);
        QFETCH(int, row);
        TestDatabase t;
        Database& db = t.db();
        const qint64 pen = addItem(db, "0001", "钢笔", "GB", 9);
        EntryLines lines(EntryKind::of("cg"));
        putLine(lines, 2, "N-1", "新物品", kase == 5 ? "" : "1", kase == 6 ? "" : "2");
        putLine(lines, 3, "0001", "钢笔", "", "", QString::number(pen));
        if (kase == 7)
            lines.setCell(2, EntryLines::Count, "0");
        if (kase == 4)
            lines.reset();
        PurchaseInPlan plan = purchase(kase == 0 ? "" : "新商家");
        if (kase == 1)
            plan.purchaser.clear();
        if (kase == 2)
            plan.handler = "  ";
        if (kase == 3)
            plan.warehouseId.clear();
        const QString before = written(db);
        const SaveResult r = DocumentSave::run(db, lines, plan, false);
        QCOMPARE(r.status, SaveResult::Refused);
        QCOMPARE(r.refusal.message, message);
        QCOMPARE(r.refusal.field, field);
        QCOMPARE(r.row, row);
        QCOMPARE(written(db), before);
    }

    void import_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "lines.xlsx";
        QTest::newRow("xls") << "lines.xls";
    }

    // Columns in another order, an extra column, Chinese text, numbers
    // stored as text; a line whose code changed loses its references.
    void import() {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QVERIFY(writeSheet(
            path, {headerRow,
                   {"加急", "3", "x", "铅笔（HB）", 1.5, "0012", "4.5", "支", "HB"},
                   {QVariant(), 2, "y", "订书机", "12.25", "A-07", 24.5, "台", QVariant()}}));
        const PurchaseImport::Result r = PurchaseImport::read(path);
        QCOMPARE(r.error, QString());
        QCOMPARE(r.rows.size(), 2);

        EntryLines lines(EntryKind::of("cg"));
        putLine(lines, 1, "OLD", "旧", "1", "1", "55", "66");
        putLine(lines, 2, "A-07", "订书机", "1", "1", "77", "88");
        putLine(lines, 3, "0003", "留下", "1", "1", "99");
        PurchaseImport::apply(lines, r.rows);
        QStringList first, second;
        for (int c = 1; c <= 10; ++c) {
            first << lines.cell(1, c);
            second << lines.cell(2, c);
        }
        QCOMPARE(first, QStringList(
                            {"0012", "铅笔（HB）", "HB", "支", "1.5", "3", "4.5", "加急", "", ""}));
        QCOMPARE(second,
                 QStringList({"A-07", "订书机", "", "台", "12.25", "2", "24.5", "", "77", "88"}));
        QCOMPARE(lines.cell(3, 9), QStringLiteral("99"));
    }

    void importRefused_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("xlsx") << "bad.xlsx";
        QTest::newRow("xls") << "bad.xls";
    }

    // A missing column is named; 100 rows are refused with their number.
    void importRefused() {
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QVariantList noAmount = headerRow;
        noAmount.removeAt(noAmount.indexOf("金额"));
        QVERIFY(writeSheet(path, {noAmount, {"", 1, "", "笔", 1, "01", "", ""}}));
        PurchaseImport::Result r = PurchaseImport::read(path);
        QVERIFY2(r.error.contains("金额"), qPrintable(r.error));
        QVERIFY(r.rows.isEmpty());

        fixtures::Rows rows = {headerRow};
        for (int i = 1; i <= 100; ++i)
            rows << QVariantList{"", 1, "", "笔", 1, QString::number(i), 1, "支", ""};
        QVERIFY(writeSheet(path, rows));
        r = PurchaseImport::read(path);
        QVERIFY2(r.error.contains("100"), qPrintable(r.error));
        QVERIFY(r.rows.isEmpty());
        rows.removeLast();
        QVERIFY(writeSheet(path, rows));
        QCOMPARE(PurchaseImport::read(path).rows.size(), 99);
    }
};

QTEST_GUILESS_MAIN(TestPurchaseIn)
#include "tst_purchasein.moc"
