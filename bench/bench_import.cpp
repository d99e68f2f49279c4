// The item import of a 20,000-row sheet with stock: reading the .xlsx and
// importing it (items, categories, stock and ledger rows, one transaction)
// into a new database.  Prints the times against the goal; not a test.
//
//   bench_import [ROWS]   default 20000
#include "catalogue/SheetImport.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/StockLedgerCheck.h"
#include "data/TfrmDM.h"
#include "platform/sheet/SheetReader.h"
#include "platform/sheet/SheetWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Data");

    const QString sheet = dir.filePath("items.xlsx");
    {
        SheetWriter w;
        w.open(sheet);
        const QStringList headers = {"物品编码", "物品分类", "物品名称", "规格型号",
                                     "单位",     "单价",     "库存数量", "备注"};
        for (int c = 0; c < headers.size(); ++c)
            w.writeText(0, c, headers[c], SheetWriter::Style::None);
        const QStringList names = {"订书机", "长尾夹", "打印纸", "中性笔", "洗手液", "插线板"};
        for (int r = 1; r <= rows; ++r) {
            w.writeText(r, 0, QString("IMP%1").arg(r, 6, 10, QLatin1Char('0')),
                        SheetWriter::Style::None);
            w.writeText(r, 1, QString("分类%1").arg(r % 40), SheetWriter::Style::None);
            w.writeText(r, 2, names[r % names.size()] + QString::number(r),
                        SheetWriter::Style::None);
            w.writeText(r, 3, "规格" + QString::number(r % 17), SheetWriter::Style::None);
            w.writeText(r, 4, "个", SheetWriter::Style::None);
            w.writeNumber(r, 5, 1.25 + r % 100, SheetWriter::Style::None);
            w.writeNumber(r, 6, 1 + r % 50, SheetWriter::Style::None);
        }
        if (!w.close()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(sheet));
            return 1;
        }
    }

    LoginContext& ctx = LoginContext::current();
    ctx.WorkDate = QStringLiteral("2026-07-01");
    ctx.UserName = QStringLiteral("系统管理员");
    Database& db = DM().db();
    db.create(dir.path() + "/Data/db.edb", QStringLiteral("bench"));
    Schema::create(db);

    QElapsedTimer t;
    t.start();
    QString error;
    const auto read =
        SheetReader::readAll(sheet, ImportKind::of(ImportKind::Items).headers, &error);
    if (!read) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    const double readMs = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    SheetImport import(db, ImportKind::of(ImportKind::Items));
    import.setStockWarehouse(1);
    const ImportResult r = import.run(*read);
    const double importMs = double(t.nsecsElapsed()) / 1e6;
    std::printf("item import of %d rows with stock: read %.0f ms, import %.0f ms, together %.2f s "
                "(goal < 5 s); %d created, %d booked, %s\n",
                rows, readMs, importMs, (readMs + importMs) / 1000, r.imported, r.booked,
                StockLedgerCheck::run(db).isEmpty() ? "stock equals ledger" : "STOCK DISAGREES");
    db.close();
    return 0;
}
