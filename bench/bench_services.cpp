// Stock and ledger services in bulk: 10,000 SaveWare + mySaveUWList pairs in
// one transaction, as a large document save or an import does.
#include "data/Database.h"
#include "data/LoginContext.h"
#include "data/Schema.h"
#include "data/TfrmDM.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    LoginContext& ctx = LoginContext::current();
    ctx.WorkDate = QStringLiteral("2024-04-19");
    ctx.UserName = QStringLiteral("系统管理员");
    Database& db = DM().db();
    db.create(dir.path() + QStringLiteral("/bench.edb"), QStringLiteral("bench"));
    Schema::create(db);

    const int pairs = 10000;
    QElapsedTimer timer;
    timer.start();
    {
        Transaction tx(db);
        for (int i = 0; i < pairs; ++i) {
            const QString aid = QString::number(i % 2000 + 1);
            DM().SaveWare(aid, QStringLiteral("3"), QStringLiteral("1"));
            DM().mySaveUWList(QStringLiteral("采购入库"), QStringLiteral("2404190001"),
                              QStringLiteral("1"), aid, QStringLiteral("3"), QStringLiteral("0"));
        }
        tx.commit();
    }
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    std::printf("SaveWare+mySaveUWList: %d pairs in %.1f ms (%.1f us per pair)\n", pairs, ms,
                ms * 1000.0 / pairs);
    std::printf("stock rows %lld, ledger rows %lld\n",
                db.scalar(QStringLiteral("select count(*) from UWare")).toLongLong(),
                db.scalar(QStringLiteral("select count(*) from UWList")).toLongLong());
    return 0;
}
