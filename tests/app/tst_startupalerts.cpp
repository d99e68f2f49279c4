#include "app/StartupAlerts.h"
#include "data/Database.h"
#include "data/LoginContext.h"
#include "TestDatabase.h"

#include <QtTest>

// The overdue-borrow alert runs at every login; on ten years of lines it must
// stay bounded by the open lines, through the partial index that holds only
// those.
class TestStartupAlerts : public QObject {
    Q_OBJECT
private slots:
    void overdueBorrowReadsOnlyOpenLines_data() {
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QStringList>("storages");
        QTest::newRow("count, all warehouses") << false << QStringList{};
        QTest::newRow("exists, all warehouses") << true << QStringList{};
        QTest::newRow("exists, two warehouses") << true << QStringList{"物品仓库", "二号库"};
    }
    void overdueBorrowReadsOnlyOpenLines() {
        QFETCH(bool, exists);
        QFETCH(QStringList, storages);
        TestDatabase t;
        if (storages.isEmpty())
            LoginContext::current().allowAllStorages();
        else
            TestDatabase::grantStorages(storages);
        const auto st = StartupAlerts::overdueBorrowStatement(
            exists ? StartupAlerts::Form::Exists : StartupAlerts::Form::Count);
        const RowSet plan = t.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + st.sql, st.params);
        QString text;
        for (int r = 0; r < plan.count(); ++r)
            text += plan.text(r, plan.columns().size() - 1) + QLatin1Char('\n');
        QVERIFY2(text.contains(QLatin1String("IX_UOut_JC_Bill_open")), qPrintable(text));
    }
};

QTEST_MAIN(TestStartupAlerts)
#include "tst_startupalerts.moc"
