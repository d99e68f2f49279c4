// Every registered descriptor against a new database: its statements run,
// and every column or alias it names exists, so a misspelt name fails here
// instead of showing as an empty cell or a check that never runs.
#include "TestDatabase.h"
#include "admin/MasterTables.h"
#include "catalogue/ArticleMaster.h"
#include "data/Database.h"
#include "data/DatabaseError.h"
#include "queries/PrintFormKind.h"

#include <QRegularExpression>
#include <QtTest>

namespace {
using Maker = EditDescriptor (*)();
const QList<QPair<const char*, Maker>>& registered() {
    static const QList<QPair<const char*, Maker>> all = {
        {"department", MasterTables::department}, {"person", MasterTables::person},
        {"storage", MasterTables::storage},       {"merchant", MasterTables::merchant},
        {"atype", MasterTables::atype},           {"article", ArticleMaster::descriptor},
    };
    return all;
}
} // namespace

class TestDescriptors : public QObject {
    Q_OBJECT

    // The statement's error, or empty when it runs.
    static QString runs(Database& db, const QString& sql, const Params& params = {}) {
        try {
            db.query(sql, params);
            return QString();
        } catch (const DatabaseError& e) {
            return sql + QStringLiteral(": ") + e.message();
        }
    }

private slots:
    void editDescriptors_data() {
        QTest::addColumn<int>("index");
        for (int i = 0; i < registered().size(); ++i)
            QTest::newRow(registered()[i].first) << i;
    }
    void editDescriptors() {
        QFETCH(int, index);
        TestDatabase t;
        Database& db = t.db();
        const EditDescriptor d = registered()[index].second();

        QString error = runs(db, d.listSql);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const RowSet list = db.query(d.listSql);
        auto listColumn = [&](const QString& name) {
            return name.isEmpty() || list.columnIndex(name) >= 0;
        };
        auto tableColumn = [&](const QString& column) {
            return runs(db, QStringLiteral("select %1 from %2 where 0 = 1").arg(column, d.table));
        };

        QVERIFY2(listColumn(d.key), qPrintable(d.key));
        QVERIFY2(tableColumn(d.key).isEmpty(), qPrintable(tableColumn(d.key)));
        for (const EditField& f : d.fields) {
            QVERIFY2(listColumn(f.alias), qPrintable("no list column " + f.alias));
            error = tableColumn(f.column);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        for (const QString& name : d.hiddenColumns)
            QVERIFY2(listColumn(name), qPrintable("no list column " + name));
        for (const auto& w : d.columnWidths)
            QVERIFY2(listColumn(w.first), qPrintable("no list column " + w.first));
        for (const QString& alias : {d.nameAlias, d.focusAlias})
            QVERIFY2(alias.isEmpty() || d.field(alias), qPrintable("no box " + alias));
        for (const EditCheck& c : d.checks)
            QVERIFY2(d.field(c.alias), qPrintable("check of no box " + c.alias));
        QStringList written = {d.pinyinColumn};
        for (const ColumnValue& c : d.onInsert + d.onUpdate)
            written << c.column;
        for (const QString& column : written) {
            error = column.isEmpty() ? QString() : tableColumn(column);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }

        // Deleting statements and guards run too (on a row that is not there).
        Transaction tx(db);
        for (const QString& sql : d.deleteAlso) {
            error = runs(db, sql, {0});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        if (d.deleteGuard) {
            EditRecord r;
            for (const EditField& f : d.fields)
                r.fields.insert(f.alias, QStringLiteral("x"));
            try {
                d.deleteGuard(db, r);
            } catch (const DatabaseError& e) {
                QFAIL(qPrintable(e.message()));
            }
        }
    }

    void printForms() {
        TestDatabase t;
        Database& db = t.db();
        QCOMPARE(PrintFormKind::all().size(), 9);
        static const QRegularExpression headerField(QStringLiteral("\\[header\\.(\\w+)\\]"));
        for (const PrintFormKind& kind : PrintFormKind::all()) {
            QString error = runs(db, kind.headerSql, {"x"}) + runs(db, kind.lineSql, {"x"});
            QVERIFY2(error.isEmpty(), qPrintable(kind.table + ": " + error));
            const RowSet header = db.query(kind.headerSql, {"x"});
            const RowSet lines = db.query(kind.lineSql, {"x"});
            for (const PrintField& f : kind.header + kind.footer)
                for (const auto& m : headerField.globalMatch(f.text))
                    QVERIFY2(header.columnIndex(m.captured(1)) >= 0,
                             qPrintable(kind.table + ": no header column " + m.captured(1)));
            if (!kind.amountPrice.isEmpty())
                QVERIFY2(lines.columnIndex(kind.amountPrice) >= 0,
                         qPrintable(kind.table + ": no line column " + kind.amountPrice));
            for (const PrintColumn& c : kind.columns) {
                const bool computed =
                    c.field == QLatin1String("theSum") && !kind.amountPrice.isEmpty();
                QVERIFY2(computed || lines.columnIndex(c.field) >= 0,
                         qPrintable(kind.table + ": no line column " + c.field));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestDescriptors)
#include "tst_descriptors.moc"
