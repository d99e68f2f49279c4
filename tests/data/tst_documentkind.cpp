/*
 * Checks the fixed list of document kinds against a fresh test database and the program's menu
 * catalogue. Each kind names a header table and a lines table whose columns must exist, and a
 * title, entry caption and list, query and statistics captions that must match the SDJ table and
 * the menu entries. Looking a kind up by header or by code must return the list's own entry.
 */
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/DocumentKind.h"
#include "data/Schema.h"

#include <QtTest>

namespace {

QStringList columnsOf(Database& db, const QString& table) {
    QStringList out;
    const RowSet rs = db.query(QStringLiteral("PRAGMA table_info(%1)").arg(table));
    for (int i = 0; i < rs.count(); ++i)
        out << rs.text(i, QStringLiteral("name"));
    return out;
}

} // namespace

// The table of document kinds agrees with the database and the menus.
class TestDocumentKind : public QObject {
    Q_OBJECT
private slots:
    void namesExistingColumns() {
        TestDatabase t;
        Database& db = t.db();
        QCOMPARE(DocumentKind::all().size(), 9);
        for (const DocumentKind& k : DocumentKind::all()) {
            const QStringList header = columnsOf(db, k.header);
            const QStringList lines = columnsOf(db, k.lines());
            QVERIFY2(!header.isEmpty() && !lines.isEmpty(), qPrintable(k.header));
            for (const QString& c : k.headerWarehouseNames)
                QVERIFY2(header.contains(c), qPrintable(k.header + "." + c));
            for (const QString& c : k.lineWarehouseIds)
                QVERIFY2(lines.contains(c), qPrintable(k.lines() + "." + c));
            if (!k.linePrice.isEmpty())
                QVERIFY2(lines.contains(k.linePrice), qPrintable(k.lines() + "." + k.linePrice));
            // A kind leaves stock untouched exactly when it names neither a ledger-in nor a
            // ledger-out entry.
            QCOMPARE(k.stock == StockEffect::None, k.ledgerIn.isEmpty() && k.ledgerOut.isEmpty());
            // The pointers are compared, so the lookup must hand back the entry held by all()
            // itself, not an equal copy.
            QCOMPARE(DocumentKind::byHeader(k.header), &k);
            QCOMPARE(DocumentKind::byCode(k.code), &k);
        }
        QCOMPARE(DocumentKind::byHeader("UArticle"), nullptr);
    }

    void titlesAndMenuCodes() {
        TestDatabase t;
        Database& db = t.db();
        QList<QPair<QString, QString>> menu = Schema::menuCatalogue();
        // Both lookups trim the menu caption and return an empty string when nothing matches, so
        // the isEmpty checks below fail for a caption absent from the menu.
        const auto captionOf = [&](const QString& code) {
            for (const auto& m : menu)
                if (m.first == code)
                    return m.second.trimmed();
            return QString();
        };
        const auto codeOf = [&](const QString& caption) {
            for (const auto& m : menu)
                if (m.second.trimmed() == caption)
                    return m.first;
            return QString();
        };
        for (const DocumentKind& k : DocumentKind::all()) {
            QCOMPARE(db.scalar("select theName from SDJ where theT=?", {k.header}).toString(),
                     k.title);
            QCOMPARE(captionOf(k.entryMenuCode), k.caption);
            QVERIFY(!codeOf(k.lineListCaption).isEmpty());
            QVERIFY(!codeOf(k.queryCaption).isEmpty());
            if (!k.statisticsCaption.isEmpty())
                QVERIFY(!codeOf(k.statisticsCaption).isEmpty());
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentKind)
#include "tst_documentkind.moc"
