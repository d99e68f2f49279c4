#include "catalogue/ArticleDeletion.h"

#include "data/Database.h"
#include "data/DocumentKind.h"
#include "data/NumberText.h"

namespace {

// The valid documents of a kind with a line of the item that matches the
// further condition: "(<caption> <first number>[ 等 N 张])", or empty.
QString holdingDocuments(Database& db, const DocumentKind& kind, qint64 id,
                         const QString& further = QString()) {
    const RowSet rs = db.query(
        QStringLiteral("SELECT COUNT(DISTINCT b.theNum) AS n, MIN(b.theNum) AS firstNum "
                       "FROM %1 b INNER JOIN %2 h ON h.theNum = b.theNum "
                       "WHERE b.AID = ? AND b.theDel = 0 AND h.theDel = 0")
                .arg(kind.lines(), kind.header) +
            further,
        {id});
    const qint64 n = rs.isEmpty() ? 0 : rs.integer(0, QStringLiteral("n"));
    if (n == 0)
        return QString();
    QString text = kind.caption + QLatin1Char(' ') + rs.text(0, QStringLiteral("firstNum"));
    if (n > 1)
        text += QStringLiteral(" 等 %1 张").arg(n);
    return QStringLiteral("（%1）").arg(text);
}

QString itemName(Database& db, qint64 id) {
    const RowSet rs = db.query(QStringLiteral("SELECT AName FROM UArticle WHERE ID = ?"), {id});
    return rs.isEmpty() ? QString::number(id) : rs.text(0, QStringLiteral("AName"));
}

} // namespace

namespace ArticleDeletion {

QString refusal(Database& db, qint64 id, const QString& name) {
    const RowSet stock = db.query(QStringLiteral("SELECT WCount FROM UWare WHERE AID = ?"), {id});
    for (int i = 0; i < stock.count(); ++i)
        // As the lists show it: a remainder of adding decimals is no stock.
        if (NumberText::round4(stock.number(i, QStringLiteral("WCount"))) != 0.0)
            return name + QStringLiteral(" 有库存，不能删除！");
    // An open loan first: it is what the clerk has to settle.
    if (const DocumentKind* loans = DocumentKind::byCode(QStringLiteral("jy"))) {
        const QString open =
            holdingDocuments(db, *loans, id, QStringLiteral(" AND b.theCount <> b.GHCount"));
        if (!open.isEmpty())
            return name + QStringLiteral(" 有未归还的借用") + open + QStringLiteral("，不能删除！");
    }
    for (const DocumentKind& kind : DocumentKind::all()) {
        const QString used = holdingDocuments(db, kind, id);
        if (!used.isEmpty())
            return name + QStringLiteral(" 已用于单据") + used + QStringLiteral("，不能删除！");
    }
    return QString();
}

QString remove(Database& db, const QList<qint64>& ids) {
    constexpr int shown = 20;
    Transaction t(db);
    QStringList refused;
    int more = 0;
    for (qint64 id : ids) {
        const QString why = refusal(db, id, itemName(db, id));
        if (why.isEmpty())
            continue;
        if (refused.size() < shown)
            refused << why;
        else
            ++more;
    }
    if (!refused.isEmpty()) {
        if (more > 0)
            refused << QStringLiteral("……另有 %1 个物品不能删除。").arg(more);
        return refused.join(QLatin1Char('\n')); // the guard rolls back: nothing was written
    }
    for (qint64 id : ids) {
        db.exec(QStringLiteral("DELETE FROM UWare WHERE AID = ?"), {id});
        db.exec(QStringLiteral("DELETE FROM UArticle WHERE ID = ?"), {id});
    }
    t.commit();
    return QString();
}

} // namespace ArticleDeletion
